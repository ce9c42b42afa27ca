// The 3-D room face of the focus timer, loaded as its own chunk. Decoration only: any failure
// shows a fallback and leaves the timer alone.
import { InputNumber } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import { acceptsPick, FOCUS_ACTIVITIES, REST_ACTIVITIES, type RoomActivity, type RoomGender } from '../room_walk';
import { createFocusRoomScene, defaultRoomDeps, type FocusRoomScene, type RoomSceneDeps } from './room_scene';
import styles from './room.module.css';

export interface FocusRoomTimerProps {
  activity: RoomActivity;
  running: boolean;
  resting: boolean;
  isDay: boolean;
  gender: RoomGender;
  displayTime: string;
  caption: string | null;
  timeEditable: boolean;
  editingDuration: boolean;
  draftMinutes: number;
  onActivityChange(activity: RoomActivity): void;
  onDayChange(isDay: boolean): void;
  onGenderChange(gender: RoomGender): void;
  onClickTime(): void;
  onDraftMinutes(minutes: number): void;
  onCommitDuration(): void;
  onCancelDuration(): void;
  /** Tests hand in a renderer and a frame source. */
  sceneDeps?: (onContextLost: () => void) => RoomSceneDeps;
}

export default function FocusRoomTimer(props: FocusRoomTimerProps) {
  const { activity, running, resting, isDay, gender, displayTime, caption, timeEditable, editingDuration, draftMinutes } = props;
  const viewport = useRef<HTMLDivElement | null>(null);
  const scene = useRef<FocusRoomScene | null>(null);
  const [failed, setFailed] = useState(false);
  const [attempt, setAttempt] = useState(0);
  const latest = useRef(props);
  latest.current = props;

  const onPick = useCallback((picked: RoomActivity) => {
    const p = latest.current;
    if (acceptsPick(picked, p.resting)) p.onActivityChange(picked);
  }, []);

  useEffect(() => {
    const el = viewport.current;
    if (!el) return;
    setFailed(false);
    // The scene is built once per attempt; later props reach it through the effects below.
    const p = latest.current;
    let built: FocusRoomScene | null = null;
    const lost = () => setFailed(true);
    try {
      built = createFocusRoomScene(el, onPick, p.sceneDeps ? p.sceneDeps(lost) : defaultRoomDeps(lost));
    } catch (error) {
      console.error('Focus room failed to initialize', error);
      setFailed(true);
      return;
    }
    scene.current = built;
    built.setGender(p.gender);
    built.setDay(p.isDay);
    built.setRunning(p.running);
    built.go(p.activity);
    return () => {
      built?.dispose();
      scene.current = null;
    };
  }, [attempt, onPick]);

  useEffect(() => scene.current?.go(activity), [activity]);
  useEffect(() => scene.current?.setRunning(running), [running]);
  useEffect(() => scene.current?.setDay(isDay), [isDay]);
  useEffect(() => scene.current?.setGender(gender), [gender]);

  const offered = resting ? REST_ACTIVITIES : FOCUS_ACTIVITIES;
  return (
    <div className={styles.room} data-face="room">
      <div className={styles.viewport} ref={viewport} />
      {failed ? (
        <div className={styles.fallback} role="status">
          <span>房间暂时无法显示，计时不受影响</span>
          <button type="button" onClick={() => setAttempt((n) => n + 1)}>重新加载</button>
        </div>
      ) : null}
      <div className={styles.toolbar}>
        <button type="button" onClick={() => props.onDayChange(!isDay)}>{isDay ? '切换到黑夜' : '切换到白天'}</button>
        <button type="button" onClick={() => props.onGenderChange(gender === 'male' ? 'female' : 'male')}>
          {gender === 'male' ? '切换到女版角色' : '切换到男版角色'}
        </button>
        <button type="button" onClick={() => scene.current?.resetCamera()}>恢复默认视角</button>
        {offered.map((a) => (
          <button key={a.id} type="button" aria-pressed={activity === a.id} onClick={() => props.onActivityChange(a.id)}>{a.label}</button>
        ))}
      </div>
      <div className={styles.footer}>
        {editingDuration ? (
          <InputNumber autoFocus min={1} max={120} value={draftMinutes} aria-label="专注分钟" suffix="分钟"
            onChange={(v) => typeof v === 'number' && props.onDraftMinutes(v)}
            onPressEnter={props.onCommitDuration} onBlur={props.onCommitDuration}
            onKeyDown={(e) => e.key === 'Escape' && props.onCancelDuration()} />
        ) : (
          <button type="button" className={styles.time} data-editable={timeEditable ? '1' : undefined} title={timeEditable ? '点击修改时长' : undefined}
            onClick={props.onClickTime}>{displayTime}</button>
        )}
        {caption ? <span className={styles.caption}>{caption}</span> : null}
      </div>
    </div>
  );
}
