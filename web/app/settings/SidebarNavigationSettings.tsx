// The rail tab: which pages the rail shows and in what order. Rows are moved by dragging their
// grip (the list scrolls near its edges) or with the arrow keys on the grip; every change is
// saved at once and said in a polite live region.
import { Button } from 'antd';
import { GripVertical } from 'lucide-react';
import { type CSSProperties, type KeyboardEvent, type PointerEvent, useCallback, useEffect, useRef, useState } from 'react';
import { SettingsPageHeader } from '../../ui';
import {
  defaultSidebarNavigation, moveSidebarItem, NAV_ITEMS, type NavItemId, saveSidebarNavigation, setSidebarItemEnabled,
  type SidebarNavigationEntry, useSidebarNavigation,
} from '../layout/sidebar_navigation';
import { clampOffset, edgeScroll, isDrag, railAnnouncement, rowShift, targetIndex } from './rail_drag';
import styles from './SidebarNavigationSettings.module.css';
import shared from './Settings.module.css';

interface DragView {
  id: NavItemId;
  start: number;
  target: number;
  offset: number;
  step: number;
  gliding: boolean;
  glideMs: number;
}

interface DragSession {
  id: NavItemId;
  start: number;
  pointerId: number;
  grip: HTMLElement;
  tops: number[];
  step: number;
  scroller: HTMLElement | null;
  startScroll: number;
  startY: number;
  latestY: number;
  moved: boolean;
  lastFrame: number;
  frame: number;
  gliding: boolean;
}

function scrollParent(element: HTMLElement): HTMLElement | null {
  for (let el = element.parentElement; el; el = el.parentElement) {
    const overflow = getComputedStyle(el).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return el;
  }
  return null;
}

/** The base animation time of the stylesheet; none when the system asks for less motion. */
function glideDuration(): number {
  if (window.matchMedia?.('(prefers-reduced-motion: reduce)').matches) return 0;
  const raw = getComputedStyle(document.documentElement).getPropertyValue('--duration-base').trim();
  const value = parseFloat(raw);
  if (!Number.isFinite(value)) return 180;
  return raw.endsWith('ms') ? value : value * 1000;
}

const ITEM = new Map(NAV_ITEMS.map((n) => [n.id, n]));
const mask = (url: string, size: number) => ({ '--nav-icon': `url("${url}")`, width: size, height: size }) as CSSProperties;

export function SidebarNavigationSettings() {
  const entries = useSidebarNavigation();
  const [announcement, setAnnouncement] = useState('');
  const [failure, setFailure] = useState('');
  const [drag, setDrag] = useState<DragView | null>(null);
  const session = useRef<DragSession | null>(null);
  const list = useRef<HTMLDivElement>(null);
  const enabled = entries.filter((e) => e.enabled);
  const disabled = entries.filter((e) => !e.enabled);

  const save = useCallback((next: SidebarNavigationEntry[], said: string) => {
    try {
      saveSidebarNavigation({ sidebarNavigation: next });
      setFailure('');
      setAnnouncement(said);
    } catch (error) {
      setFailure(error instanceof Error ? error.message : String(error));
    }
  }, []);

  const toggle = (entry: SidebarNavigationEntry) =>
    save(setSidebarItemEnabled({ sidebarNavigation: entries }, entry.id, !entry.enabled), railAnnouncement.toggled(ITEM.get(entry.id)!.label, !entry.enabled));

  const moveTo = useCallback(
    (id: NavItemId, index: number) => {
      const current = entries.filter((e) => e.enabled);
      const target = current[index];
      if (!target || target.id === id) return;
      save(moveSidebarItem({ sidebarNavigation: entries }, id, target.id), railAnnouncement.moved);
    },
    [entries, save],
  );

  const endSession = useCallback(() => {
    const s = session.current;
    if (!s) return;
    cancelAnimationFrame(s.frame);
    session.current = null;
    if (s.grip.hasPointerCapture?.(s.pointerId)) s.grip.releasePointerCapture(s.pointerId);
  }, []);

  const cancel = useCallback(() => {
    endSession();
    setDrag(null);
  }, [endSession]);

  // Escape, a lost focus of the window: the drag ends without a change.
  useEffect(() => {
    if (!drag) return undefined;
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape' || session.current?.gliding) return;
      event.preventDefault();
      event.stopPropagation();
      cancel();
    };
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('blur', cancel);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('blur', cancel);
    };
  }, [drag, cancel]);
  useEffect(() => endSession, [endSession]);

  const place = (s: DragSession) => {
    const scrolled = s.scroller ? s.scroller.scrollTop - s.startScroll : 0;
    const offset = clampOffset(s.latestY - s.startY + scrolled, s.start, s.tops);
    return { offset, target: targetIndex(offset, s.start, s.tops) };
  };

  const tick = (time: number) => {
    const s = session.current;
    if (!s || s.gliding) return;
    const frameMs = s.lastFrame ? time - s.lastFrame : 16;
    s.lastFrame = time;
    if (!s.moved && isDrag(s.latestY - s.startY)) s.moved = true;
    if (s.moved) {
      if (s.scroller) {
        const box = s.scroller.getBoundingClientRect();
        const by = edgeScroll(s.latestY, box.top, box.bottom, frameMs);
        if (by !== 0) s.scroller.scrollTop += by;
      }
      const { offset, target } = place(s);
      setDrag({ id: s.id, start: s.start, target, offset, step: s.step, gliding: false, glideMs: 0 });
    }
    s.frame = requestAnimationFrame(tick);
  };

  const onPointerDown = (event: PointerEvent<HTMLButtonElement>, id: NavItemId, start: number) => {
    if (event.button !== 0 || session.current || !list.current) return;
    const rows = [...list.current.querySelectorAll<HTMLElement>('[data-rail-row][data-enabled="true"]')];
    const first = rows[0]?.getBoundingClientRect().top ?? 0;
    const tops = rows.map((row) => row.getBoundingClientRect().top - first);
    const scroller = scrollParent(list.current);
    const grip = event.currentTarget;
    grip.setPointerCapture?.(event.pointerId);
    session.current = {
      id, start, pointerId: event.pointerId, grip, tops, step: tops.length > 1 ? tops[1] - tops[0] : 0, scroller,
      startScroll: scroller?.scrollTop ?? 0, startY: event.clientY, latestY: event.clientY, moved: false, lastFrame: 0, frame: 0,
      gliding: false,
    };
    session.current.frame = requestAnimationFrame(tick);
  };

  const onPointerMove = (event: PointerEvent) => {
    const s = session.current;
    if (s && s.pointerId === event.pointerId) s.latestY = event.clientY;
  };

  const onPointerUp = (event: PointerEvent) => {
    const s = session.current;
    if (!s || s.pointerId !== event.pointerId) return;
    s.latestY = event.clientY;
    if (!s.moved && !isDrag(s.latestY - s.startY)) {
      cancel();
      return;
    }
    cancelAnimationFrame(s.frame);
    s.gliding = true;
    const { target } = place(s);
    const glideMs = glideDuration();
    setDrag({ id: s.id, start: s.start, target, offset: s.tops[target] - s.tops[s.start], step: s.step, gliding: true, glideMs });
    const finish = () => {
      endSession();
      setDrag(null);
      if (target !== s.start) moveTo(s.id, target);
    };
    if (glideMs > 0) window.setTimeout(finish, glideMs);
    else finish();
  };

  const onLostCapture = () => {
    if (session.current && !session.current.gliding) cancel();
  };

  const onGripKey = (event: KeyboardEvent, index: number, id: NavItemId) => {
    if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
    event.preventDefault();
    moveTo(id, index + (event.key === 'ArrowUp' ? -1 : 1));
  };

  // Keeps the keyboard focus on the grip of a row that moved.
  const focusAfterMove = useRef<NavItemId | null>(null);
  useEffect(() => {
    const id = focusAfterMove.current;
    if (!id) return;
    focusAfterMove.current = null;
    list.current?.querySelector<HTMLElement>(`[data-rail-grip="${id}"]`)?.focus();
  }, [entries]);

  const row = (entry: SidebarNavigationEntry, index: number) => {
    const item = ITEM.get(entry.id)!;
    const lastEnabled = entry.enabled && enabled.length === 1;
    const dragged = drag?.id === entry.id;
    const shift = drag && !dragged && entry.enabled ? rowShift(index, drag.start, drag.target, drag.step) : 0;
    const offset = dragged ? drag.offset : shift;
    const style: CSSProperties = offset ? { transform: `translateY(${offset}px)` } : {};
    if (drag && (drag.gliding || !dragged)) style.transition = `transform ${drag.gliding ? drag.glideMs : 120}ms var(--ease-out)`;
    return (
      <div
        key={entry.id}
        className={styles.row}
        data-rail-row={entry.id}
        data-enabled={entry.enabled}
        data-dragging={dragged || undefined}
        style={style}
      >
        {entry.enabled ? (
          <button
            type="button"
            className={styles.grip}
            data-rail-grip={entry.id}
            aria-label={`拖动排序${item.label}`}
            title="拖动排序；也可用方向键上下移动"
            onPointerDown={(e) => onPointerDown(e, entry.id, index)}
            onPointerMove={onPointerMove}
            onPointerUp={onPointerUp}
            onPointerCancel={cancel}
            onLostPointerCapture={onLostCapture}
            onKeyDown={(e) => {
              focusAfterMove.current = entry.id;
              onGripKey(e, index, entry.id);
            }}
          >
            <GripVertical size={16} aria-hidden="true" />
          </button>
        ) : (
          <span className={styles.gripSpace} aria-hidden="true" />
        )}
        <span className={styles.icon} style={mask(item.icon, item.size)} aria-hidden="true" />
        <span className={styles.text}>
          <span className={styles.label}>{item.label}</span>
          <span className={styles.meta}>{entry.enabled ? `⌘ / Ctrl + ${index + 1}` : '未显示在侧边栏'}</span>
        </span>
        <Button
          size="small"
          aria-label={`${entry.enabled ? '隐藏' : '显示'}${item.label}`}
          title={lastEnabled ? '至少保留一个导航入口' : undefined}
          disabled={lastEnabled}
          onClick={() => toggle(entry)}
        >
          {entry.enabled ? '隐藏' : '显示'}
        </Button>
      </div>
    );
  };

  return (
    <div className={styles.panel} data-rail-settings="">
      <SettingsPageHeader
        title="侧边栏导航"
        description="选择侧边栏显示的页面，拖动右侧手柄调整顺序。更改立即生效，并保存在本机。"
        actions={<Button onClick={() => save(defaultSidebarNavigation(), railAnnouncement.reset)}>恢复默认</Button>}
      />
      <div ref={list}>
        <h4 className={styles.section}>
          已启用 <span className={styles.count}>{enabled.length} 个入口</span>
        </h4>
        <div className={styles.rows} data-rail-section="enabled">
          {enabled.map(row)}
        </div>
        <p className={styles.note}>至少保留一个入口；同步、设置和账号入口始终显示。数字快捷键跟随这里的顺序。</p>
        <h4 className={styles.section}>
          未启用 <span className={styles.count}>{disabled.length} 个入口</span>
        </h4>
        {disabled.length === 0 ? (
          <p className={styles.empty}>全部导航已启用</p>
        ) : (
          <div className={styles.rows} data-rail-section="disabled">
            {disabled.map((entry, i) => row(entry, enabled.length + i))}
          </div>
        )}
      </div>
      <p className={shared.live} aria-live="polite" data-rail-announcement="">{announcement}</p>
      {failure ? <p className={shared.error} role="alert">{failure}</p> : null}
    </div>
  );
}
