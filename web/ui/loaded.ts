// Code that comes from a chunk of its own, drawn once it is in. No suspense boundary waits on it:
// React holds back content that replaces a fallback it has shown for 300 ms, which made a page's
// first visit take a third of a second for a chunk that loads in tens of milliseconds.
import { useEffect, useState } from 'react';

/** Loads once, shares the load between callers and keeps the result; a failed load is tried again next time. */
export interface Loader<T> {
  (): Promise<T>;
  /** The result, once loaded. */
  readonly current: T | null;
}

export function loader<T>(load: () => Promise<T>): Loader<T> {
  let current: T | null = null;
  let pending: Promise<T> | null = null;
  const run = () => {
    pending ??= load().then(
      (value) => (current = value),
      (error: unknown) => {
        pending = null;
        throw error;
      },
    );
    return pending;
  };
  return Object.defineProperty(run, 'current', { get: () => current }) as Loader<T>;
}

/** The loader's result: at once when it is in, else null until it arrives. Loads only while `wanted`. */
export function useLoaded<T>(load: Loader<T>, wanted = true): T | null {
  const [, arrived] = useState(0);
  const current = load.current;
  useEffect(() => {
    if (!wanted || current !== null) return undefined;
    let live = true;
    load().then(
      () => live && arrived((n) => n + 1),
      (error: unknown) => console.error('a chunk of the page failed to load', error),
    );
    return () => {
      live = false;
    };
  }, [load, wanted, current]);
  return current;
}
