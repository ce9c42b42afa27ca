// The hidden way into the developer panel: four clicks in a row on the about tab's title, each
// within a second of the one before.

export const DEVELOPER_CLICKS = 4;
export const DEVELOPER_CLICK_GAP_MS = 1_000;

export interface ClickCounter {
  /** Counts a click at `now`; true when it opens the panel (the count then starts again). */
  click(now: number): boolean;
}

export function developerClickCounter(): ClickCounter {
  let count = 0;
  let last = -Infinity;
  return {
    click(now) {
      count = now - last > DEVELOPER_CLICK_GAP_MS ? 1 : count + 1;
      last = now;
      if (count < DEVELOPER_CLICKS) return false;
      count = 0;
      return true;
    },
  };
}
