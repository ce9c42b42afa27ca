// The members tab: counts, "定位到我" and one tile per member with the live focus clock. Rooms
// hold up to 300 members (500 for old ones), so from a few rows on only the rows in view are drawn.
import { Button } from 'antd';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useLayoutEffect, useRef, useState } from 'react';
import { memberClock } from './room_helpers';
import type { FocusGroupMember } from './room_types';
import { shortName } from './room_screens_model';
import { PersonPicture } from './room_parts';
import styles from './Rooms.module.css';

/** Members from which on the tile rows are windowed. */
export const MEMBERS_WINDOWED_FROM = 120;
const TILE_MIN = 132;
const GAP = 10;
const ROW_ESTIMATE = 168;

export interface MembersProps {
  members: FocusGroupMember[];
  currentUserId: string;
  hasFocusSession: boolean;
  now: number;
  onOpen: (member: FocusGroupMember) => void;
  onStartFocus: () => void;
}

function MemberTile({ member, me, showStart, now, onOpen, onStartFocus }: {
  member: FocusGroupMember;
  me: boolean;
  showStart: boolean;
  now: number;
  onOpen: () => void;
  onStartFocus: () => void;
}) {
  const [broken, setBroken] = useState(false);
  const scene = broken ? '/focus-group/focus_image_0.png' : `/focus-group/focus_image_${member.scene ?? 0}.png`;
  return (
    <div
      className={styles.tile}
      data-member-id={member.id}
      data-me={me}
      role="button"
      tabIndex={0}
      aria-label={member.name}
      onClick={onOpen}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && event.target === event.currentTarget) onOpen();
      }}
    >
      <div className={styles.tileScene}>
        <img src={scene} alt="" onError={() => setBroken(true)} />
        {member.focusing ? <span className={styles.live}>正在专注</span> : member.studyMode ? <span className={styles.study}>学</span> : null}
      </div>
      <div className={styles.tileName} title={member.name}>
        <PersonPicture name={member.name} avatar={member.avatar} size={18} />
        {shortName(member.name)}
      </div>
      {showStart ? (
        <Button
          size="small"
          type="primary"
          onClick={(event) => {
            event.stopPropagation();
            onStartFocus();
          }}
        >
          开始专注
        </Button>
      ) : (
        <span className={styles.tileClock} data-clock>
          {memberClock(member, now)}
        </span>
      )}
    </div>
  );
}

export function Members({ members, currentUserId, hasFocusSession, now, onOpen, onStartFocus }: MembersProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const [columns, setColumns] = useState(6);
  useLayoutEffect(() => {
    const el = scroller.current;
    if (!el || typeof ResizeObserver === 'undefined') return undefined;
    const measure = () => {
      const width = el.clientWidth;
      if (width > 0) setColumns(Math.max(1, Math.floor((width + GAP) / (TILE_MIN + GAP))));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, []);

  const rows: FocusGroupMember[][] = [];
  for (let i = 0; i < members.length; i += columns) rows.push(members.slice(i, i + columns));
  const windowed = members.length >= MEMBERS_WINDOWED_FROM;
  const virtualizer = useVirtualizer({
    count: windowed ? rows.length : 0,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_ESTIMATE,
    overscan: 3,
    initialRect: { width: 900, height: 420 },
  });
  const focusing = members.filter((m) => m.focusing).length;

  const locateMe = () => {
    const index = members.findIndex((m) => m.id === currentUserId);
    if (index < 0) return;
    if (windowed) virtualizer.scrollToIndex(Math.floor(index / columns), { align: 'center' });
    const el = scroller.current?.querySelector<HTMLElement>(`[data-member-id="${CSS.escape(currentUserId)}"]`);
    el?.scrollIntoView?.({ block: 'center', behavior: 'smooth' });
    el?.focus({ preventScroll: true });
  };

  const row = (tiles: FocusGroupMember[]) => (
    <div className={styles.memberRow} style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}>
      {tiles.map((m) => {
        const me = m.id === currentUserId;
        return (
          <MemberTile
            key={m.id}
            member={m}
            me={me}
            showStart={me && !m.focusing && !hasFocusSession}
            now={now}
            onOpen={() => onOpen(m)}
            onStartFocus={onStartFocus}
          />
        );
      })}
    </div>
  );

  return (
    <div className={styles.detail}>
      <div className={styles.memberBar}>
        <span>全部人数: {members.length}人</span>
        <span>正在专注: {focusing}人</span>
        <span className={styles.grow} />
        <Button size="small" onClick={locateMe} disabled={!members.some((m) => m.id === currentUserId)}>
          定位到我
        </Button>
      </div>
      <div ref={scroller} className={styles.memberScroller} data-windowed={windowed} aria-label="成员列表">
        {members.length === 0 ? (
          <div className={styles.center}>暂无成员</div>
        ) : windowed ? (
          <div style={{ position: 'relative', height: virtualizer.getTotalSize() }}>
            {virtualizer.getVirtualItems().map((item) => (
              <div
                key={item.key}
                ref={virtualizer.measureElement}
                data-index={item.index}
                style={{ position: 'absolute', top: 0, left: 0, width: '100%', transform: `translateY(${item.start}px)` }}
              >
                {row(rows[item.index])}
              </div>
            ))}
          </div>
        ) : (
          rows.map((tiles) => <div key={tiles[0].id}>{row(tiles)}</div>)
        )}
      </div>
    </div>
  );
}
