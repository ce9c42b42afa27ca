// The detail of one event in its pane: header with the event menu, four tabs (timeline, calendar,
// statistics, focus), and the popups the tabs open on records and sessions.
import { useMemo, useState, type ReactNode } from 'react';
import { Plus } from 'lucide-react';
import { eventProperties } from '../core/model_properties';
import { timestamp } from '../core/time';
import { CardContextMenu, EventIcon, SliderTabSwitch, askConfirm } from '../ui';
import { DEFAULT_EVENT_COLOR, displayColor } from './event_model';
import { buildMixedTimeline, eventTimelinePropertyId, linkedRecordLabel, withTimelineProperty, type MixedTimelineEntry } from './event_timeline';
import { EventCalendarPanel } from './EventCalendarPanel';
import { EventFocusPanel } from './EventFocusPanel';
import { EventReminderDialog } from './EventReminderDialog';
import { EventStatsPanel } from './EventStatsPanel';
import { EventTimelinePanel, TimelineDisplaySettingsDialog } from './EventTimelinePanel';
import { FocusRecordListDialog } from './FocusRecordDialogs';
import { formatSessionSummary, type FocusSession } from './focus_sessions';
import { PaneFrame } from './PaneFrame';
import { FocusRecordDetailPopup, RecordDetailPopup } from './RecordPopups';
import styles from './EventDetail.module.css';

type Row = Record<string, unknown>;

/** What a pane needs of an event card: the event with its active records and valid sessions. */
export interface EventCardData {
  event: Row;
  records: readonly Row[];
  sessions: readonly Row[];
}

export interface EventDetailActions {
  /** Opens the record editor for a new record of the event (on a day when given). */
  onEventAction(eventId: string, date?: string): void;
  onEditEventRecord(eventId: string, recordId: string): void;
  onDeleteEventRecord(record: Row): void;
  onEditEvent(event: Row): void;
  onUpdateEvent(event: Row): void;
  onArchiveEvent(event: Row): void;
  onDeleteEvent(event: Row): void;
  /** The goal achievement card of the statistics tab, drawn by the goal screens. */
  renderGoalCard?(card: EventCardData): ReactNode;
}

export interface EventDetailProps extends EventDetailActions {
  card: EventCardData;
  onClose(): void;
  /** The moment the pane counts from; the clock's when absent. */
  now?: number;
}

type Tab = 'timeline' | 'calendar' | 'stats' | 'focus';
type Popup =
  | { kind: 'record'; record: Row }
  | { kind: 'session'; session: Row }
  | { kind: 'menu'; record: Row; x: number; y: number }
  | { kind: 'settings' | 'reminder' | 'sessions' };

export function EventDetail({ card, onClose, now: given, ...actions }: EventDetailProps) {
  const { event } = card;
  const eventId = String(event.id);
  const now = given ?? Date.now();
  const name = String(event.name ?? '');
  const focusEnabled = event.enable_focus === true;
  const records = useMemo(
    () => card.records.filter((r) => String(r.event_id) === eventId).sort((a, b) => timestamp(b.start_timestamp) - timestamp(a.start_timestamp)),
    [card.records, eventId],
  );
  const sessions = card.sessions;
  const properties = useMemo(() => eventProperties(event), [event]);
  const storedProperty = eventTimelinePropertyId(event);
  const [tab, setTab] = useState<Tab>('timeline');
  const [detailed, setDetailed] = useState(true);
  const [compactProperty, setCompactProperty] = useState<string | null>(storedProperty);
  const [popup, setPopup] = useState<Popup | null>(null);
  const close = () => setPopup(null);
  const shownTab: Tab = tab === 'focus' && !focusEnabled ? 'timeline' : tab;

  const entries = useMemo(
    () => buildMixedTimeline(event, records, sessions, properties, detailed, compactProperty),
    [event, records, sessions, properties, detailed, compactProperty],
  );
  const allEntries = useMemo(() => (detailed ? entries : buildMixedTimeline(event, records, sessions, properties, true, null)), [detailed, entries, event, records, sessions, properties]);

  const openEntry = (entry: MixedTimelineEntry) => {
    if (entry.eventRecord) setPopup({ kind: 'record', record: entry.eventRecord });
    else if (entry.session) setPopup({ kind: 'session', session: entry.session });
  };
  const recordMenu = (record: Row, x: number, y: number) => setPopup({ kind: 'menu', record, x, y });
  const editRecord = (record: Row) => {
    close();
    actions.onEditEventRecord(eventId, String(record.id));
  };
  const deleteRecord = async (record: Row) => {
    if (await askConfirm('确定删除这条事件记录吗？', { title: '删除记录', okText: '删除', danger: true })) actions.onDeleteEventRecord(record);
  };
  const archiveOrDelete = async (archive: boolean) => {
    const verb = archive ? '归档' : '删除';
    if (!(await askConfirm(`确定${verb}事件「${name}」吗？`, { title: `${verb}事件`, okText: verb, danger: !archive }))) return;
    if (archive) actions.onArchiveEvent(event);
    else actions.onDeleteEvent(event);
    onClose();
  };

  const accent = displayColor(event.color ?? DEFAULT_EVENT_COLOR);
  const subtitle = `${records.length} 次记录${focusEnabled ? ` · ${sessions.length} 次专注` : ''}`;
  const tabs: { value: Tab; label: string }[] = [
    { value: 'timeline', label: '时间线' },
    { value: 'calendar', label: '日历' },
    { value: 'stats', label: '事件统计' },
    ...(focusEnabled ? [{ value: 'focus' as const, label: '专注统计' }] : []),
  ];

  let overlay: ReactNode = null;
  if (popup?.kind === 'record') {
    const linked = sessions.find((s) => String(s.id) === String(popup.record.focus_session_id ?? ''));
    overlay = (
      <RecordDetailPopup
        record={popup.record}
        event={event}
        linkedSummary={linked ? formatSessionSummary(linked as FocusSession) : null}
        elevated
        onClose={close}
        onEdit={() => editRecord(popup.record)}
      />
    );
  } else if (popup?.kind === 'session') {
    overlay = (
      <FocusRecordDetailPopup
        session={popup.session as FocusSession}
        name={name}
        icon={String(event.icon ?? '') || 'mdi:timer-outline'}
        color={typeof event.color === 'string' ? event.color : null}
        relatedLabel={linkedRecordLabel(records, popup.session.id)}
        elevated
        onClose={close}
      />
    );
  } else if (popup?.kind === 'menu') {
    const record = popup.record;
    overlay = (
      <CardContextMenu
        x={popup.x}
        y={popup.y}
        onClose={() => setPopup((p) => (p?.kind === 'menu' ? null : p))}
        items={[
          { label: '显示详情', onClick: () => setPopup({ kind: 'record', record }) },
          { label: '编辑', onClick: () => editRecord(record) },
          { label: '删除', danger: true, onClick: () => void deleteRecord(record) },
        ]}
      />
    );
  } else if (popup?.kind === 'settings') {
    overlay = (
      <TimelineDisplaySettingsDialog
        detailed={detailed}
        propertyId={detailed ? storedProperty : compactProperty}
        properties={properties}
        onClose={close}
        onConfirm={(isDetailed, propertyId) => {
          close();
          setDetailed(isDetailed);
          setCompactProperty(propertyId);
          if (propertyId !== storedProperty) actions.onUpdateEvent(withTimelineProperty(event, propertyId));
        }}
      />
    );
  } else if (popup?.kind === 'reminder') {
    overlay = <EventReminderDialog eventId={eventId} title={name} onClose={close} />;
  } else if (popup?.kind === 'sessions') {
    overlay = (
      <FocusRecordListDialog
        title={`${name}的专注记录`}
        sessions={sessions as FocusSession[]}
        elevated
        onOpen={(session) => setPopup({ kind: 'session', session })}
        onClose={close}
      />
    );
  }

  return (
    <PaneFrame
      className={styles.eventPane}
      icon={<EventIcon icon={String(event.icon ?? '')} />}
      title={name}
      subtitle={subtitle}
      accent={accent}
      guideId="event-detail"
      menuItems={[
        { key: 'edit', label: '编辑', onClick: () => actions.onEditEvent(event) },
        { key: 'reminder', label: '提醒设置', onClick: () => setPopup({ kind: 'reminder' }) },
        { key: 'archive', label: '归档', onClick: () => void archiveOrDelete(true) },
        { key: 'delete', label: '删除', danger: true, onClick: () => void archiveOrDelete(false) },
      ]}
      onClose={onClose}
      overlay={overlay}
      scrollKey={shownTab}
    >
      <div className={styles.tabs}>
        <SliderTabSwitch variant="underline" widthMode="fill" ariaLabel="事件详情视图" options={tabs} value={shownTab} onChange={setTab} />
      </div>
      {shownTab === 'timeline' ? (
        <>
          <EventTimelinePanel
            entries={entries}
            icon={String(event.icon ?? '')}
            now={now}
            onOpenEntry={openEntry}
            onRecordMenu={recordMenu}
            onOpenSettings={() => setPopup({ kind: 'settings' })}
          />
          <button type="button" className={styles.fab} title="添加事件记录" aria-label="添加事件记录" onClick={() => actions.onEventAction(eventId)}>
            <Plus size={22} strokeWidth={2.2} />
          </button>
        </>
      ) : null}
      {shownTab === 'calendar' ? (
        <EventCalendarPanel entries={allEntries} properties={properties} hasRecords={records.length > 0} now={now} onOpenEntry={openEntry} onRecordMenu={recordMenu} />
      ) : null}
      {shownTab === 'stats' ? (
        <EventStatsPanel records={records} properties={properties} accent={accent} now={now} goalCard={actions.renderGoalCard?.({ event, records, sessions })} />
      ) : null}
      {shownTab === 'focus' ? (
        <EventFocusPanel sessions={sessions} now={now} onOpenSession={(session) => setPopup({ kind: 'session', session })} onShowAll={() => setPopup({ kind: 'sessions' })} />
      ) : null}
    </PaneFrame>
  );
}
