// The attendance tab (a week table or the day's 24-hour tracks) and the ranks tab.
import { Button, Segmented } from 'antd';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useEffect, useState } from 'react';
import { DateField } from '../ui';
import { durationText } from './room_helpers';
import { roomMethods } from './room_rpc';
import type { FocusGroupAttendance, FocusGroupRankEntry } from './room_types';
import {
  attendanceCellText, attendanceEnd, type AttendancePeriod, customRange, defaultCustomRange, intervalPlacement, rangeLabel,
  rankRange, type RankMode, shiftAttendance, shiftRankDate, todayKey, weekdayHead,
} from './room_screens_model';
import { PersonPicture, type RoomSession, sessionNow } from './room_parts';
import styles from './Rooms.module.css';

function PeriodArrows({ label, onBack, onNext, nextDisabled }: { label: string; onBack: () => void; onNext: () => void; nextDisabled: boolean }) {
  return (
    <>
      <button type="button" className="icon-button" aria-label="上一周期" onClick={onBack}>
        <ChevronLeft size={16} />
      </button>
      <span className={styles.rangeLabel}>{label}</span>
      <button type="button" className="icon-button" aria-label="下一周期" disabled={nextDisabled} onClick={onNext}>
        <ChevronRight size={16} />
      </button>
    </>
  );
}

export function Attendance({ session, groupId }: { session: RoomSession; groupId: string }) {
  const today = todayKey(sessionNow(session));
  const [period, setPeriod] = useState<AttendancePeriod>('week');
  const [date, setDate] = useState(today);
  const [data, setData] = useState<FocusGroupAttendance | null>(null);
  const { api, token } = session;
  useEffect(() => {
    let live = true;
    setData(null);
    roomMethods.getAttendanceRange(api, token, groupId, { date, period }).then(
      (d) => live && setData(d && Array.isArray(d.rows) ? d : { dates: [], rows: [] }),
      () => live && setData({ dates: [], rows: [] }),
    );
    return () => {
      live = false;
    };
  }, [api, token, groupId, date, period]);

  const dates = data?.dates ?? [];
  const label = dates.length > 1 ? `${dates[0]} ~ ${dates[dates.length - 1]}` : dates[0] ?? date;
  return (
    <div className={styles.panel}>
      <div className={styles.toolbar}>
        <Segmented
          value={period}
          onChange={(v) => setPeriod(v as AttendancePeriod)}
          options={[
            { value: 'week', label: '周' },
            { value: 'day', label: '时刻表' },
          ]}
        />
        <PeriodArrows
          label={label}
          onBack={() => setDate(shiftAttendance(period, date, -1, today))}
          onNext={() => setDate(shiftAttendance(period, date, 1, today))}
          nextDisabled={attendanceEnd(period, date) >= today}
        />
      </div>
      {data === null ? (
        <div className={styles.center}>加载中…</div>
      ) : data.rows.length === 0 ? (
        <div className={styles.center}>暂无出勤记录</div>
      ) : period === 'week' ? (
        <table className={styles.table} aria-label="出勤记录">
          <thead>
            <tr>
              <th>成员名称</th>
              {dates.map((d) => {
                const head = weekdayHead(d);
                return (
                  <th key={d}>
                    {head.day}
                    <small>{head.date}</small>
                  </th>
                );
              })}
            </tr>
          </thead>
          <tbody>
            {data.rows.map((row) => (
              <tr key={row.id}>
                <td title={row.name}>{row.name}</td>
                {dates.map((d) => {
                  const cell = row.cells.find((c) => c.date === d);
                  return (
                    <td key={d} className={styles.cell} data-status={cell?.status ?? ''}>
                      {attendanceCellText(cell)}
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      ) : (
        <div aria-label="出勤记录">
          {data.rows.map((row) => {
            const cell = row.cells[0];
            return (
              <div key={row.id} className={styles.dayRow}>
                <span className={styles.dayName} title={row.name}>
                  {row.name}
                </span>
                <div className={styles.track}>
                  {(cell?.intervals ?? []).map((iv) => {
                    const at = intervalPlacement(iv.startMinute, iv.endMinute);
                    return <span key={`${iv.startMinute}-${iv.endMinute}`} title={durationText(iv.seconds)} style={{ left: `${at.left}%`, width: `${at.width}%` }} />;
                  })}
                </div>
                <span className={styles.dayTotal}>{durationText(cell?.seconds ?? 0)}</span>
              </div>
            );
          })}
          <div className={styles.axis}>
            {['0:00', '6:00', '12:00', '18:00', '24:00'].map((t) => (
              <span key={t}>{t}</span>
            ))}
          </div>
        </div>
      )}
    </div>
  );
}

export interface RanksProps {
  session: RoomSession;
  groupId: string;
  currentUserId: string;
  onOpenMember: (entry: FocusGroupRankEntry) => void;
}

export function Ranks({ session, groupId, currentUserId, onOpenMember }: RanksProps) {
  const today = todayKey(sessionNow(session));
  const [mode, setMode] = useState<RankMode>('DAY');
  const [date, setDate] = useState(today);
  const [custom, setCustom] = useState(() => defaultCustomRange(today));
  const [entries, setEntries] = useState<FocusGroupRankEntry[] | null>(null);
  const range = rankRange(mode, date, custom.start, custom.end);
  const { api, token } = session;
  useEffect(() => {
    let live = true;
    setEntries(null);
    roomMethods.getRanks(api, token, groupId, range).then(
      (list) => live && setEntries(Array.isArray(list) ? list : []),
      () => live && setEntries([]),
    );
    return () => {
      live = false;
    };
  }, [api, token, groupId, range.start, range.end]); // eslint-disable-line react-hooks/exhaustive-deps

  const mine = entries?.findIndex((e) => e.id === currentUserId) ?? -1;
  return (
    <div className={styles.panel}>
      <div className={styles.toolbar}>
        <Button
          size="small"
          onClick={() => {
            setMode('DAY');
            setDate(today);
          }}
        >
          重置
        </Button>
        <Segmented
          value={mode}
          onChange={(v) => setMode(v as RankMode)}
          options={[
            { value: 'DAY', label: '日' },
            { value: 'WEEK', label: '周' },
            { value: 'MONTH', label: '月' },
            { value: 'CUSTOM', label: '自定义' },
          ]}
        />
        {mode === 'CUSTOM' ? (
          <>
            <DateField aria-label="开始日期" value={custom.start} max={today} onChange={(v) => v && setCustom(customRange(v, custom.end, 'start', today))} />
            <DateField aria-label="结束日期" value={custom.end} max={today} onChange={(v) => v && setCustom(customRange(custom.start, v, 'end', today))} />
          </>
        ) : (
          <PeriodArrows
            label={rangeLabel(range.start, range.end)}
            onBack={() => setDate(shiftRankDate(mode, date, -1))}
            onNext={() => setDate(shiftRankDate(mode, date, 1))}
            nextDisabled={range.end >= today}
          />
        )}
      </div>
      <div className={styles.hint}>按已完成的专注记录统计</div>
      {entries === null ? (
        <div className={styles.center}>加载中…</div>
      ) : entries.length === 0 ? (
        <div className={styles.center}>暂无排行</div>
      ) : (
        <div role="list" aria-label="专注排行">
          {entries.map((e, i) => (
            <button key={e.id} type="button" role="listitem" className={styles.rankRow} data-me={e.id === currentUserId} onClick={() => onOpenMember(e)}>
              <span className={styles.rankNo} data-top={i < 3}>
                {i + 1}
              </span>
              <PersonPicture name={e.name} avatar={e.avatar} size={28} />
              <span className={styles.grow}>{e.name}</span>
              <span className={styles.muted}>{durationText(e.durationSeconds)}</span>
            </button>
          ))}
        </div>
      )}
      {entries && mine >= 0 ? (
        <div className={styles.mine}>
          我的排名：第 {mine + 1} 名 · {durationText(entries[mine].durationSeconds)}
        </div>
      ) : null}
    </div>
  );
}
