// Opening boxes from a page: the boxes are opened in the store first, and only what was stored is
// shown; a store that cannot be read or written tells the user instead. "再开" opens the next
// unopened boxes the same way.
import { useCallback, useMemo, useRef, useState } from 'react';
import { FruitBoxOpenOverlay } from './FruitBoxOpenOverlay';
import { useUnopenedBoxes } from './FruitBoxVault';
import { type FruitBoxStore, type FruitDrop, fruitBoxStore } from './fruit_store';
import { totalFocusDays } from './fruits';

export const OPEN_FAILED = '水果盲盒开启失败';

type SessionRow = Record<string, unknown>;

export interface FruitBoxOpener {
  shown: { drops: FruitDrop[]; batchSize: number } | null;
  remaining: number;
  /** Opens these boxes with the focus days of the recorded sessions and shows what they held. */
  open(ids: readonly string[], batchSize: number): void;
  /** Shows boxes opened elsewhere (the focus page opens its run's box itself). */
  show(drops: FruitDrop[], batchSize: number): void;
  dismiss(): void;
}

export function useFruitBoxOpener({ sessions, store = fruitBoxStore, now = Date.now, showMessage }: {
  sessions: readonly SessionRow[];
  store?: FruitBoxStore;
  now?: () => number;
  showMessage(text: string): void;
}): FruitBoxOpener {
  const [shown, setShown] = useState<FruitBoxOpener['shown']>(null);
  const remaining = useUnopenedBoxes(store).length;
  const live = useRef({ sessions, now, showMessage });
  live.current = { sessions, now, showMessage };
  const open = useCallback((ids: readonly string[], batchSize: number) => {
    if (ids.length === 0) return;
    const { sessions: rows, now: clock, showMessage: say } = live.current;
    try {
      const drops = store.openFruitBoxes(ids, totalFocusDays(rows), clock());
      setShown(drops.length > 0 ? { drops, batchSize } : null);
    } catch (error) {
      setShown(null);
      say(`${OPEN_FAILED}：${error instanceof Error ? error.message : String(error)}`);
    }
  }, [store]);
  const show = useCallback((drops: FruitDrop[], batchSize: number) => setShown(drops.length > 0 ? { drops, batchSize } : null), []);
  const dismiss = useCallback(() => setShown(null), []);
  return useMemo(() => ({ shown, remaining, open, show, dismiss }), [shown, remaining, open, show, dismiss]);
}

/** The overlay of the opener's current batch; "再开 n" opens the newest n waiting boxes. */
export function FruitBoxHost({ opener, store = fruitBoxStore }: { opener: FruitBoxOpener; store?: FruitBoxStore }) {
  if (!opener.shown) return null;
  const { drops, batchSize } = opener.shown;
  return (
    <FruitBoxOpenOverlay
      key={drops.map((d) => d.id).join(',')}
      fruits={drops}
      batchSize={batchSize}
      remainingCount={opener.remaining}
      onDismiss={opener.dismiss}
      onOpenMore={(n) => {
        let ids: string[] = [];
        try {
          ids = store.listUnopenedBoxes().slice(0, n).map((b) => b.id);
        } catch {
          ids = [];
        }
        opener.open(ids, batchSize);
      }}
    />
  );
}
