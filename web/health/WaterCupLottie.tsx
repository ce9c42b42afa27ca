// The water card's cup: our own vector animation, stopped at the frame of today's progress. A
// rise plays from the frame shown to the new one; a fall jumps there.
import { useEffect, useRef } from 'react';

export const WATER_CUP_PATH = '/lottie/water_cup.json';

interface Player {
  totalFrames: number;
  currentFrame: number;
  goToAndStop(frame: number, isFrame: boolean): void;
  playSegments(segment: [number, number], force: boolean): void;
  destroy(): void;
  addEventListener(name: string, cb: () => void): void;
}

/** The frame of a progress between 0 and 1 in an animation of that many frames. */
export const cupFrame = (progress: number, totalFrames: number) =>
  Math.round(Math.min(1, Math.max(0, Number.isFinite(progress) ? progress : 0)) * Math.max(0, totalFrames - 1));

export function WaterCupLottie({ progress, size = 64 }: { progress: number; size?: number }) {
  const box = useRef<HTMLDivElement>(null);
  const player = useRef<Player | null>(null);
  const shown = useRef<number | null>(null);
  const wanted = useRef(progress);
  wanted.current = progress;

  const seek = (p: Player) => {
    const target = cupFrame(wanted.current, p.totalFrames);
    const from = shown.current;
    if (from !== null && target > from) p.playSegments([from, target], true);
    else p.goToAndStop(target, true);
    shown.current = target;
  };

  useEffect(() => {
    let gone = false;
    const host = box.current;
    // The light SVG player; a test page without SVG geometry keeps the empty box.
    if (!host || typeof window === 'undefined' || !('SVGElement' in window) || /jsdom/i.test(navigator.userAgent)) return;
    void import('lottie-web/build/player/lottie_light').then(({ default: lottie }) => {
      if (gone) return;
      const p = lottie.loadAnimation({ container: host, renderer: 'svg', loop: false, autoplay: false, path: WATER_CUP_PATH }) as unknown as Player;
      player.current = p;
      p.addEventListener('DOMLoaded', () => seek(p));
    });
    return () => {
      gone = true;
      player.current?.destroy();
      player.current = null;
      shown.current = null;
    };
  }, []);

  useEffect(() => {
    const p = player.current;
    if (p && p.totalFrames > 0) seek(p);
  }, [progress]);

  return <div ref={box} data-cup-progress={Math.round(progress * 100)} style={{ width: size, height: size, flexShrink: 0 }} aria-hidden />;
}
