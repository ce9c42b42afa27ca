// The focus page: pick a target, set the plan, watch and drive the shared timer in one of three
// faces, and record a finished run of this window as a focus session with its fruit box.
import { Button, Input, InputNumber, Modal } from 'antd';
import {
  CardContextMenu, PageHeader, SegmentedControl, EventIcon, shellCommand, applyWindowBackground, WINDOW_BACKGROUND_CHANGE_EVENT,
} from '../../ui';
import { lazy, Suspense, useCallback, useEffect, useEffectEvent, useMemo, useRef, useState } from 'react';
import { useSearchParams } from 'react-router-dom';
import { FocusRecordDetailPopup, FocusRecordEditDialog } from '../../events';
import { pageBridge } from '../../core/bridge';
import { saveUiPrefs } from '../../core/ui_prefs';
import { uuid } from '../../core/model_ids';
import { claimableEffort, earnedEffort, effortAssets, grantFruitBox, isFirstFocus, focusMinutesFromSeconds, openBoxOfRecordedSession, type EffortAssets, type FruitDrop } from '../../rewards';
import { useSharedFocusTimer } from '../FocusTimerProvider';
import { focusButtons, focusRoundCaption, MODE_OPTIONS, readReflectionDraft, writeReflectionDraft, type FocusTimerStyle } from '../focus_faces';
import { focusSessionNotes, type FocusMood, type FocusSession } from '../focus_sessions';
import {
  buildFocusTargets, focusMinutesByTarget, readEventFocusPlan, shownFocusTarget, switchPlanMode, targetFromQuery, targetOfRow,
  type FocusPlan, type FocusTarget,
} from '../focus_targets';
import { readFocusFloatDockPrefs, readFocusRoomPrefs, saveFocusFloatDockPrefs, type FocusRoomPrefs } from '../focus_prefs';
import { completedRunOutcome, effortNote, isRunHandled, markRunHandled, offersFruitBox, runKey } from '../run_recording';
import type { SelectedFocusTarget } from '../selected_target';
import { isRestingStatus } from '../timer_display';
import { listenFloatState, readFloatOpen } from '../tray_channel';
import type { RoomActivity } from '../room_walk';
import { type CompleteChoice, FocusCompleteDialog } from './FocusCompleteDialog';

export const FRUIT_BOX_FAILED = '水果盲盒发放失败';
import { FocusFloatDockDialog, FocusStartPanel, FocusTimerSettingsDialog, FocusTimerStyleDialog, TimerStyleMenu } from './FocusControls';
import { FlipFocusTimer, TimerRing } from './FocusFaces';
import { FocusFloatCard } from './FocusFloatCard';
import { FocusItemPicker } from './FocusItemPicker';
import { FocusOverview, FocusRecordList } from './FocusSidePanel';
import styles from './focus.module.css';

const FocusRoomTimer = lazy(() => import('../room/FocusRoomTimer'));

type Row = Record<string, unknown>;

export interface FocusPageProps {
  events: readonly Row[];
  sessions: readonly Row[];
  rewardSessions: readonly Row[];
  todos: readonly Row[];
  plans: readonly Row[];
  taskLists: readonly Row[];
  planGroups: readonly Row[];
  privacyHidden: boolean;
  privacyRevision: number;
  allowRewards: boolean;
  effort: EffortAssets | null;
  onSaveFocusPreference(target: SelectedFocusTarget, plan: FocusPlan): void;
  onSaveFocusSession(row: FocusSession): void | Promise<void>;
  onUpdateFocusSession?(row: Row): void;
  onDeleteFocusSession?(row: Row): void;
  /** The opening overlay of the fruit box screens. */
  onShowFruitDrops?(drops: FruitDrop[]): void;
  onShowFruitRules?(): void;
  /** A box that could not be granted or opened (the fruit store refused): said to the user. */
  onFruitError?(message: string): void;
}

const QUERY_KEYS = ['eventId', 'todoId', 'planId'] as const;
const QUERY_OF = { event_item: 'eventId', todo: 'todoId', plan: 'planId' } as const;

/** Toggles the host's floating window; its new state, or null when that is unavailable or failed. */
async function toggleNativeFloat(): Promise<boolean | null> {
  const bridge = pageBridge();
  if (!bridge.desktop) return null;
  try {
    return Boolean(await bridge.invoke('focus_float_toggle', {}));
  } catch {
    return null;
  }
}

export function FocusPage(props: FocusPageProps) {
  const { events, sessions, rewardSessions, todos, plans, taskLists, planGroups, privacyHidden, privacyRevision, allowRewards, effort } = props;
  const timer = useSharedFocusTimer();
  const { state, actions, displayTime, progress, selectedEventId, setSelectedEventId, selectedTarget, setSelectedTarget, sessionActive } = timer;
  const idle = state.status === 'idle';
  const [search, setSearch] = useSearchParams();

  const targets = useMemo(() => buildFocusTargets(events, todos, plans, planGroups, taskLists), [events, todos, plans, planGroups, taskLists]);
  const lookup = useCallback(
    (t: SelectedFocusTarget) => {
      const row = (t.entityType === 'todo' ? todos : t.entityType === 'plan' ? plans : events).find((r) => String(r.id) === t.entityId);
      return row ? targetOfRow(t.entityType, row) : null;
    },
    [todos, plans, events],
  );
  const shown = useMemo(
    () => shownFocusTarget(selectedTarget, selectedEventId, targets, sessionActive, lookup),
    [selectedTarget, selectedEventId, targets, sessionActive, lookup],
  );

  // The URL picks the target while the timer is idle.
  const queryText = QUERY_KEYS.map((k) => search.get(k) ?? '').join('|');
  // `search` is a new object on any query change; queryText holds only the target's keys.
  const pickFromQuery = useEffectEvent(() => {
    const chosen = targetFromQuery({ eventId: search.get('eventId'), todoId: search.get('todoId'), planId: search.get('planId') }, targets);
    if (!chosen) return;
    if (chosen.entityType === 'event_item') setSelectedEventId(chosen.entityId);
    else setSelectedTarget(chosen);
  });
  useEffect(() => {
    if (idle) pickFromQuery();
  }, [queryText, idle, targets]);

  const plan: FocusPlan = {
    mode: state.mode, focusMinutes: state.focusDuration, restMinutes: state.restDuration, pomodoroCount: state.pomodoroCount, autoNext: state.autoNext,
  };
  const planRef = useRef(plan);
  planRef.current = plan;

  // A new shown target brings its own plan while idle.
  // The row also changes when the page saves a plan into it; that plan stays (read back, a
  // one-minute plan from the time editor would turn into the 25-minute default).
  const ownPlanFor = useRef<string | null>(null);
  const shownRow = shown?.preference;
  const takeShownPlan = useEffectEvent(() => {
    if (!idle || !shown) return;
    if (ownPlanFor.current === shown.key) return;
    ownPlanFor.current = null;
    actions.setPlan(readEventFocusPlan(shown.preference, planRef.current.autoNext));
  });
  useEffect(() => takeShownPlan(), [idle, shown?.key, shownRow]);

  // Written into the shared record at the start, so the other windows show the same target.
  const runTarget = shown ? { name: shown.name, icon: shown.icon ?? null } : null;

  const changePlan = (next: FocusPlan) => {
    ownPlanFor.current = shown?.key ?? null;
    actions.setPlan(next);
    if (shown) props.onSaveFocusPreference({ entityType: shown.entityType, entityId: shown.entityId }, next);
  };

  // ---- dialogs and prefs ----
  const [pickerOpen, setPickerOpen] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [styleOpen, setStyleOpen] = useState(false);
  const [dockOpen, setDockOpen] = useState(false);
  const [room, setRoom] = useState<FocusRoomPrefs>(() => readFocusRoomPrefs());
  const [dockPrefs, setDockPrefs] = useState(() => readFocusFloatDockPrefs());
  const [editing, setEditing] = useState<number | null>(null);
  const [inPageCard, setInPageCard] = useState<{ x: number; y: number } | null>(null);
  const [nativeFloatOpen, setNativeFloatOpen] = useState(false);
  const [immersive, setImmersive] = useState(false);
  const [reflection, setReflection] = useState(() => readReflectionDraft(pageBridge().storage));
  const [dialogRun, setDialogRun] = useState<string | null>(null);
  const [recordMenu, setRecordMenu] = useState<{ session: Row; x: number; y: number } | null>(null);
  const [deleting, setDeleting] = useState<Row | null>(null);
  const [openSession, setOpenSession] = useState<Row | null>(null);
  const [editSession, setEditSession] = useState<Row | null>(null);

  const firstRevision = useRef(privacyRevision);
  const closeForPrivacy = useEffectEvent(() => {
    if (privacyRevision === firstRevision.current) return;
    firstRevision.current = privacyRevision;
    setPickerOpen(false);
    setSettingsOpen(false);
    setStyleOpen(false);
    setDockOpen(false);
    setInPageCard(null);
    setEditing(null);
    setRecordMenu(null);
    setDeleting(null);
    setOpenSession(null);
    setEditSession(null);
    // Only when there is a target to drop: the change can land while a rail step is taking the
    // window elsewhere, and rewriting the query would put the focus page's path back over it.
    if (QUERY_KEYS.some((k) => search.has(k))) {
      setSearch((s) => {
        const next = new URLSearchParams(s);
        for (const k of QUERY_KEYS) next.delete(k);
        return next;
      }, { replace: true });
    }
  });
  useEffect(() => closeForPrivacy(), [privacyRevision]);

  const saveRoom = (patch: Partial<FocusRoomPrefs>) => {
    const next = { ...room, ...patch };
    setRoom(next);
    saveUiPrefs({
      focusTimerStyle: next.style, focusRoomFocusActivity: next.focusActivity, focusRoomRestActivity: next.restActivity,
      focusRoomIsDay: next.isDay, focusRoomGender: next.gender,
    });
  };
  const applyStyle = (style: FocusTimerStyle) => {
    saveRoom({ style });
    applyWindowBackground();
    window.dispatchEvent(new CustomEvent(WINDOW_BACKGROUND_CHANGE_EVENT));
  };

  // ---- reflection draft: kept while a run goes on, cleared when the timer returns to idle ----
  useEffect(() => {
    if (idle) {
      setReflection('');
      writeReflectionDraft('', pageBridge().storage);
    }
  }, [idle]);
  const changeReflection = (text: string) => {
    setReflection(text);
    writeReflectionDraft(text, pageBridge().storage);
  };

  // ---- recording a finished run ----
  const outcome = completedRunOutcome(state);
  // Once per change of outcome: the state ticks on without a new run to record.
  const recordOutcome = useEffectEvent(() => {
    if (outcome === 'reset') actions.reset();
    else if (outcome === 'dialog') setDialogRun(runKey(state));
  });
  useEffect(() => recordOutcome(), [outcome]);

  const seconds = state.totalFocusTime;
  const earlier = useMemo(() => rewardSessions.filter((s) => s.start_time !== state.sessionStartTime), [rewardSessions, state.sessionStartTime]);
  const first = isFirstFocus(earlier as never[]);
  const boxOffered = offersFruitBox(allowRewards && !privacyHidden, first, seconds);
  const assets = effort ?? effortAssets(null);
  const points = claimableEffort(seconds, false, assets);

  const finishRun = (choice: CompleteChoice, mood: FocusMood, text: string) => {
    // Recorded once per run, whatever re-renders or remounts happen meanwhile.
    const key = runKey(state);
    if (isRunHandled(key)) return;
    markRunHandled(key);
    if (choice === 'discard') {
      setDialogRun(null);
      actions.reset();
      return;
    }
    const now = Date.now();
    if (shown) {
      const session: FocusSession = {
        id: uuid(),
        focus_item_id: shown.entityId,
        focus_item_name: shown.name,
        entity_type: shown.entityType,
        entity_id: shown.entityId,
        start_time: state.sessionStartTime ?? now,
        end_time: state.completionTimestamp ?? now,
        duration: seconds,
        focus_mode: 'relaxed',
        notes: focusSessionNotes(state.mode),
        mood,
        reflection: text.trim() ? text : null,
        status: 'normal',
      };
      // The save is optimistic: the row is in the state at once and the upload reports itself,
      // so the page does not wait for the network before it resets.
      void Promise.resolve()
        .then(() => props.onSaveFocusSession(session))
        .catch(() => undefined);
      if (boxOffered) {
        try {
          if (choice === 'open') {
            const drops = openBoxOfRecordedSession(session, earlier as never[], now);
            if (drops.length > 0) props.onShowFruitDrops?.(drops);
          } else {
            grantFruitBox({ sessionId: session.id, focusMinutes: focusMinutesFromSeconds(seconds), isFirstFocus: first, now });
          }
        } catch (error) {
          props.onFruitError?.(`${FRUIT_BOX_FAILED}：${error instanceof Error ? error.message : String(error)}`);
        }
      }
    }
    setDialogRun(null);
    writeReflectionDraft('', pageBridge().storage);
    actions.reset();
  };

  // ---- floating window ----
  const toggleFloat = async () => {
    const open = await toggleNativeFloat();
    if (open === null) {
      // At the bottom right, clear of the header's "更多" menu.
      setInPageCard((c) => (c ? null : { x: Math.max(0, window.innerWidth - 340 - 24), y: Math.max(0, window.innerHeight - 156 - 24) }));
    } else {
      setNativeFloatOpen(open);
    }
  };
  const floatOpen = nativeFloatOpen || inPageCard !== null;
  // The button follows the real window: asked once, then told when it opens or closes itself.
  useEffect(() => {
    let live = true;
    void readFloatOpen().then((open) => live && setNativeFloatOpen(open));
    const off = listenFloatState(setNativeFloatOpen);
    return () => {
      live = false;
      off();
    };
  }, []);

  // ---- immersive mode ----
  const enteredFullscreen = useRef(false);
  const leaveImmersive = useCallback(() => {
    setImmersive(false);
    delete document.body.dataset.focusImmersive;
    delete document.body.dataset.focusTimerStyle;
    if (document.fullscreenElement) void document.exitFullscreen?.().catch(() => undefined);
    enteredFullscreen.current = false;
    void shellCommand('plugin:window|set_fullscreen', { value: false }).catch(() => undefined);
  }, []);
  const enterImmersive = async () => {
    setImmersive(true);
    document.body.dataset.focusImmersive = '1';
    document.body.dataset.focusTimerStyle = room.style;
    setInPageCard(null);
    if (nativeFloatOpen) {
      const open = await toggleNativeFloat();
      setNativeFloatOpen(open === null ? false : open);
    }
    try {
      await document.documentElement.requestFullscreen?.();
      enteredFullscreen.current = true;
    } catch {
      // Full screen is a nicety.
    }
    void shellCommand('plugin:window|set_fullscreen', { value: true }).catch(() => undefined);
  };
  useEffect(() => {
    if (!immersive) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      const t = e.target as HTMLElement | null;
      if (t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.isContentEditable)) return;
      if (document.querySelector('.ant-modal-wrap:not([style*="display: none"])')) return;
      leaveImmersive();
    };
    const onFs = () => {
      if (!document.fullscreenElement && enteredFullscreen.current) leaveImmersive();
    };
    document.addEventListener('keydown', onKey);
    document.addEventListener('fullscreenchange', onFs);
    return () => {
      document.removeEventListener('keydown', onKey);
      document.removeEventListener('fullscreenchange', onFs);
    };
  }, [immersive, leaveImmersive]);
  useEffect(() => {
    if (idle && immersive) leaveImmersive();
  }, [idle, immersive, leaveImmersive]);
  useEffect(() => () => {
    if (document.body.dataset.focusImmersive) leaveImmersive();
  }, [leaveImmersive]);

  // ---- the face ----
  const resting = isRestingStatus(state.status);
  const caption = focusRoundCaption(state);
  const timeEditable = idle && state.mode === 'pomodoro';
  const openEditor = timeEditable ? () => setEditing(state.focusDuration) : undefined;
  const commitEditing = () => {
    if (editing !== null && Number.isFinite(editing) && editing >= 1) changePlan({ ...plan, focusMinutes: Math.min(120, Math.round(editing)) });
    setEditing(null);
  };
  const durationEditor =
    editing !== null ? (
      <div className={styles.timeEditor}>
        <InputNumber autoFocus min={1} max={120} value={editing} aria-label="专注分钟" suffix="分钟" className={styles.minutesField}
          onChange={(v) => setEditing(typeof v === 'number' ? v : NaN)}
          onPressEnter={commitEditing} onBlur={commitEditing}
          onKeyDown={(e) => e.key === 'Escape' && setEditing(null)} />
      </div>
    ) : null;

  const activity: RoomActivity = resting ? room.restActivity : room.focusActivity;
  const face =
    room.style === 'flip' ? (
      <FlipFocusTimer displayTime={displayTime} isResting={resting} caption={caption} editable={timeEditable} onClick={openEditor} />
    ) : room.style === 'room' ? (
      <Suspense fallback={<span className={styles.time}>{displayTime}</span>}>
        <FocusRoomTimer
          activity={activity}
          running={state.status === 'focusing' || state.status === 'resting'}
          resting={resting}
          isDay={room.isDay}
          gender={room.gender}
          displayTime={displayTime}
          caption={caption}
          timeEditable={timeEditable}
          editingDuration={editing !== null}
          draftMinutes={editing ?? state.focusDuration}
          onActivityChange={(a) => saveRoom(a === 'plant' || a === 'window' ? { restActivity: a } : { focusActivity: a })}
          onDayChange={(isDay) => saveRoom({ isDay })}
          onGenderChange={(gender) => saveRoom({ gender })}
          onClickTime={() => openEditor?.()}
          onDraftMinutes={(m) => setEditing(m)}
          onCommitDuration={commitEditing}
          onCancelDuration={() => setEditing(null)}
        />
      </Suspense>
    ) : (
      <TimerRing progress={progress} displayTime={displayTime} color={shown?.color ?? undefined} isResting={resting} caption={caption} isIdle={idle} onClickTime={openEditor} />
    );

  const targetButton = (
    <button type="button" className={styles.targetButton} disabled={!idle} onClick={() => setPickerOpen(true)}>
      {shown ? <EventIcon icon={shown.icon} fallback="📌" className={styles.targetIcon} /> : null}
      <span>{shown ? shown.name : '选择事项'}</span>
    </button>
  );

  const controls = (
    <div className={styles.controls}>
      {focusButtons(state.status).map((b) => (
        <Button autoInsertSpace={false} key={b.action} size="large" type={b.action === 'stop' ? 'default' : 'primary'} onClick={() => void actions[b.action]()}>
          {b.label}
        </Button>
      ))}
    </div>
  );

  const totals = useMemo(() => focusMinutesByTarget(sessions as Row[]), [sessions]);
  const resolveTarget = useCallback(
    (s: Row) => {
      const type = s.entity_type === 'todo' || s.entity_type === 'plan' ? s.entity_type : 'event_item';
      const id = String(type === 'event_item' ? s.entity_id || s.focus_item_id : s.entity_id);
      const t = lookup({ entityType: type, entityId: id });
      return t ? { name: t.name, icon: t.icon, color: t.color } : null;
    },
    [lookup],
  );

  const desktop = pageBridge().desktop;
  const floatCard = inPageCard ? (
    <FocusFloatCard
      mode={state.mode} status={state.status} displayTime={displayTime} progress={progress} pomodoroCount={state.pomodoroCount}
      completedRounds={state.completedRounds} title={shown?.name ?? null} icon={shown?.icon ?? null}
      timerStyle={room.style === 'flip' ? 'flip' : 'ring'}
      controls={{
        start: () => void actions.start(runTarget), pause: () => void actions.pause(), resume: () => void actions.resume(),
        skipRest: () => void actions.skipRest(), beginRest: () => void actions.beginRest(), beginNextFocus: () => void actions.beginNextFocus(),
        stop: () => void actions.stop(),
      }}
      position={inPageCard} onDrag={setInPageCard} onClose={() => setInPageCard(null)}
    />
  ) : null;

  if (privacyHidden && !idle) {
    return (
      <div className={styles.page} data-page="focus">
        <div className={styles.hidden}>
          <p>专注内容已隐藏</p>
          <span className={styles.time}>{displayTime}</span>
          <div className={styles.controls}>
            {state.status === 'paused' || state.status === 'resting_paused' ? (
              <Button autoInsertSpace={false} onClick={() => void actions.resume()}>继续</Button>
            ) : (
              <Button autoInsertSpace={false} onClick={() => void actions.pause()}>暂停</Button>
            )}
            <Button autoInsertSpace={false} onClick={() => void actions.stop()}>结束专注</Button>
          </div>
        </div>
        {dialogRun ? completeDialog() : null}
      </div>
    );
  }

  function completeDialog() {
    return (
      <FocusCompleteDialog
        key={dialogRun ?? ''}
        name={privacyHidden ? '专注记录' : shown?.name ?? '自由专注'}
        seconds={seconds}
        privacyHidden={privacyHidden}
        effortPoints={points}
        effortNote={effortNote(points, earnedEffort(seconds), assets)}
        allowRewards={allowRewards}
        offersBox={boxOffered}
        firstFocusBox={first && Math.round(seconds / 60) < 25}
        initialReflection={reflection}
        onChoose={(c, m, t) => finishRun(c, m, t)}
        onShowRules={props.onShowFruitRules}
      />
    );
  }

  return (
    <div className={styles.page} data-page="focus" data-immersive={immersive ? '1' : undefined} data-face={room.style}>
      <PageHeader
        title="专注"
        subtitle="选择一个事项，留出一段不被打扰的时间"
        actions={
          <div className={styles.headerActions}>
            {idle ? (
              <SegmentedControl value={state.mode} options={MODE_OPTIONS.map((o) => ({ ...o }))} onChange={(m) => changePlan(switchPlanMode(plan, m))} ariaLabel="计时方式" />
            ) : null}
            <TimerStyleMenu
              value={room.style}
              onOpenStyle={() => setStyleOpen(true)}
              onEnterImmersive={() => void enterImmersive()}
              onOpenSettings={() => setSettingsOpen(true)}
              settingsEnabled={idle}
              floatDockLayout={desktop ? dockPrefs.layout : null}
              onOpenFloatDock={() => setDockOpen(true)}
            />
          </div>
        }
      />
      <div className={styles.body}>
        <div className={styles.main}>
          {idle ? (
            <div className={styles.idleLayout}>
              <div className={styles.faceArea}>
                {face}
                {durationEditor}
              </div>
              <FocusStartPanel selection={targetButton} plan={plan} onChange={changePlan} onStart={() => { setEditing(null); void actions.start(runTarget); }} />
            </div>
          ) : (
            <div className={styles.running}>
              {targetButton}
              <div className={styles.faceArea}>{face}</div>
              {controls}
            </div>
          )}
          {!idle || immersive ? (
            // One row in the corner, so that neither button covers the other.
            <div className={styles.corner}>
              {!idle ? (
                <button type="button" className={styles.floatToggle} onClick={() => void toggleFloat()} aria-pressed={floatOpen}>
                  {floatOpen ? '关闭专注小窗' : '打开专注小窗'}
                </button>
              ) : null}
              {immersive ? (
                <button type="button" className={styles.leaveImmersive} onClick={leaveImmersive}>退出沉浸式</button>
              ) : null}
            </div>
          ) : null}
        </div>
        <aside className={styles.side}>
          {idle ? (
            <>
              <FocusOverview sessions={sessions} />
              <FocusRecordList
                sessions={sessions}
                resolveTarget={resolveTarget}
                onOpen={(s) => setOpenSession(s)}
                onContextMenu={(s, x, y) => setRecordMenu({ session: s, x, y })}
              />
            </>
          ) : (
            <section className={styles.reflection} aria-label="专注感悟">
              <h3 className={styles.sectionTitle}>专注感悟</h3>
              <Input.TextArea value={reflection} placeholder="写下这段专注的感悟" autoSize={{ minRows: 6 }} onChange={(e) => changeReflection(e.target.value)} />
            </section>
          )}
        </aside>
      </div>
      {floatCard}
      {pickerOpen && idle ? (
        <FocusItemPicker
          targets={targets}
          taskLists={taskLists as Row[]}
          totals={totals}
          selectedKey={shown?.key ?? null}
          onClose={() => setPickerOpen(false)}
          onConfirm={(t: FocusTarget) => {
            if (sessionActive) return;
            if (t.entityType === 'event_item') setSelectedEventId(t.entityId);
            else setSelectedTarget({ entityType: t.entityType, entityId: t.entityId });
            setSearch((s) => {
              const next = new URLSearchParams(s);
              for (const k of QUERY_KEYS) next.delete(k);
              next.set(QUERY_OF[t.entityType], t.entityId);
              return next;
            }, { replace: true });
            setPickerOpen(false);
          }}
        />
      ) : null}
      {settingsOpen ? <FocusTimerSettingsDialog plan={plan} onApply={changePlan} onClose={() => setSettingsOpen(false)} /> : null}
      {styleOpen ? <FocusTimerStyleDialog value={room.style} onApply={applyStyle} onClose={() => setStyleOpen(false)} /> : null}
      {dockOpen ? (
        <FocusFloatDockDialog
          value={dockPrefs}
          onApply={(v) => {
            saveFocusFloatDockPrefs(v);
            setDockPrefs(v);
          }}
          onClose={() => setDockOpen(false)}
        />
      ) : null}
      {recordMenu ? (
        <CardContextMenu
          x={recordMenu.x}
          y={recordMenu.y}
          onClose={() => setRecordMenu(null)}
          items={[
            { label: '编辑', onClick: () => setEditSession(recordMenu.session) },
            { label: '删除', danger: true, onClick: () => setDeleting(recordMenu.session) },
          ]}
        />
      ) : null}
      {openSession ? (
        <FocusRecordDetailPopup
          session={openSession as FocusSession}
          name={resolveTarget(openSession)?.name ?? null}
          icon={resolveTarget(openSession)?.icon ?? null}
          color={resolveTarget(openSession)?.color ?? null}
          onClose={() => setOpenSession(null)}
          onEdit={props.onUpdateFocusSession ? () => { setEditSession(openSession); setOpenSession(null); } : undefined}
          onDelete={props.onDeleteFocusSession ? () => { setDeleting(openSession); setOpenSession(null); } : undefined}
        />
      ) : null}
      {editSession ? (
        <FocusRecordEditDialog
          session={editSession as FocusSession}
          onDismiss={() => setEditSession(null)}
          onConfirm={(row) => {
            setEditSession(null);
            props.onUpdateFocusSession?.(row as Row);
          }}
        />
      ) : null}
      {deleting ? (
        <Modal open title="删除专注记录" width={360} onCancel={() => setDeleting(null)}
          footer={[
            <Button autoInsertSpace={false} key="cancel" onClick={() => setDeleting(null)}>取消</Button>,
            <Button autoInsertSpace={false} key="ok" danger type="primary" onClick={() => { props.onDeleteFocusSession?.(deleting); setDeleting(null); }}>删除</Button>,
          ]}>
          确定删除这条专注记录吗？
        </Modal>
      ) : null}
      {dialogRun ? completeDialog() : null}
    </div>
  );
}

