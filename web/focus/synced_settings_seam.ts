// Seam: the synced setting "pomodoroCountUp" (the pomodoro clock counting up instead of down)
// belongs to the synced-settings module, which does not exist yet. Until it does, the clock
// counts down, as it does when the setting is absent.
export function pomodoroCountUpSeam(): boolean {
  return false;
}
