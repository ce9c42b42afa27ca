// Sizes the panel window to the monitor it is on, once at mount; a host that cannot tell keeps 580.
import { shellCommand } from '../ui';
import { TRAY_PANEL_WIDTH, trayPanelHeight } from './tray_model';

type ShellCommand = (name: string, args?: object) => Promise<unknown>;

function workAreaHeight(monitor: unknown): number | null {
  const height = (monitor as { workArea?: { size?: { height?: unknown } } } | null)?.workArea?.size?.height;
  return typeof height === 'number' && Number.isFinite(height) ? height : null;
}

export async function resizeTrayPanel(run: ShellCommand = (name, args) => shellCommand(name, args)): Promise<void> {
  try {
    const monitor = await run('plugin:window|current_monitor').catch(() => null);
    const height = trayPanelHeight(workAreaHeight(monitor));
    await run('plugin:window|set_size', { value: { width: TRAY_PANEL_WIDTH, height } });
  } catch {
    // The panel keeps the size it was created with.
  }
}
