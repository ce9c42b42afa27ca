// The main window is made smaller while the login view is shown and given back its own size
// when the view goes. Only inside the desktop host; a refused request is not retried.
import { useEffect } from 'react';
import { shellCommand } from '../../ui';

export interface WindowSize {
  width: number;
  height: number;
}

export const LOGIN_MIN_SIZE: WindowSize = { width: 920, height: 640 };
export const LOGIN_SIZE: WindowSize = { width: 980, height: 680 };
export const MAIN_MIN_SIZE: WindowSize = { width: 1080, height: 720 };
export const MAIN_SIZE: WindowSize = { width: 1280, height: 820 };

type Run = (name: string, args: object) => Promise<unknown>;

/** Minimum size, size, centre, one after the other; stops early when `still()` turns false. */
export async function sizeWindow(run: Run, min: WindowSize, size: WindowSize, still: () => boolean = () => true): Promise<void> {
  try {
    if (!still()) return;
    await run('plugin:window|set_min_size', { value: min });
    if (!still()) return;
    await run('plugin:window|set_size', { value: size });
    if (!still()) return;
    await run('plugin:window|center', {});
  } catch {
    // The view works at any size.
  }
}

/** Shrinks the window while the calling view is shown and restores it when it leaves. */
export function useLoginWindowSize(win: Window = window): void {
  useEffect(() => {
    const run: Run = (name, args) => shellCommand(name, args, win);
    let shown = true;
    void sizeWindow(run, LOGIN_MIN_SIZE, LOGIN_SIZE, () => shown);
    return () => {
      shown = false;
      void sizeWindow(run, MAIN_MIN_SIZE, MAIN_SIZE);
    };
  }, [win]);
}
