// Calls into the desktop host's own shell commands ("plugin:<group>|<command>"),
// which the typed IPC map of the core does not cover. Absent in a plain browser.
import type { KavroIpc } from '../../core/bridge';

export function desktopIpc(win: Window = window): KavroIpc | null {
  return (win as Window & { __KAVRO_IPC__?: KavroIpc }).__KAVRO_IPC__ ?? null;
}

export function isDesktopRuntime(win: Window = window): boolean {
  return desktopIpc(win) !== null;
}

/** Runs a shell command on the calling window; failures are the caller's to ignore. */
export async function shellCommand(name: string, args: object = {}, win: Window = window): Promise<unknown> {
  const ipc = desktopIpc(win);
  if (!ipc) return null;
  return ipc.invoke(name, args);
}
