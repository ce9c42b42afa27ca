// "待办时间安排": the schedule editor of a todo. It edits a private copy; only "完成" and "清除"
// on the date tab hand a result out.
import { useEffect, useEffectEvent, useRef, useState, type ReactNode } from 'react';
import { Check, ChevronLeft, ChevronRight } from 'lucide-react';
import { DateField, SliderTabSwitch, TimeField } from '../ui';
import { normalizeTodoDate, parseDayKey, todayKey, type RepeatUnit } from './todo_days';
import {
  isRangeTodo, parseTodoReminders, todoRepeatType, todoRepeatUnit, todoSkipsLegalHolidays, todoStartDay, todoTimeOptions,
  wholeNumber, type Todo, type TodoRepeatType, type TodoTimeMode,
} from './todo_model';
import { todoScheduleEndDate } from './todo_repeat';
import {
  applyTodoTimeDraft, clearTodoTime, createTodoTimeDraft, switchTodoDateMode, todoTimeValidation, type TodoTimeDraft,
} from './todo_schedule';
import {
  chooseRepeatType, clearedTodoSchedule, editorMonthOf, HOLIDAY_SHIFT_REPEAT_TYPES, INTERVAL_REPEAT_TYPES, monthDay, monthTitle,
  pickScheduleDay, REMINDER_CHOICES, REPEAT_DESCRIPTIONS, repeatEndMode, repeatOptions, scheduleCalendarCells, scheduleNeedsTimeCheck,
  scheduleSummaryRows, setHolidayShift, setRepeatEndCount, setRepeatEndDate, setRepeatEndMode, setRepeatInterval, setRepeatUnit,
  shiftEditorMonth, toggleReminder, withoutRepeat, type RangeField, type ScheduleTab,
} from './todo_detail';
import { useDismiss } from './use_dismiss';
import styles from './TodoSchedulePopover.module.css';

export interface TodoSchedulePopoverProps {
  todo: Todo;
  activeTab: ScheduleTab;
  onTabChange: (tab: ScheduleTab) => void;
  onUpdateTodo: (todo: Todo) => unknown;
  onClose: () => void;
  now?: () => number;
}

const WEEKDAY_HEADER = ['一', '二', '三', '四', '五', '六', '日'];
const UNIT_OPTIONS: { value: RepeatUnit; label: string }[] = [
  { value: 'DAY', label: '天' },
  { value: 'WEEK', label: '周' },
  { value: 'MONTH', label: '月' },
  { value: 'YEAR', label: '年' },
];
const DATE_MODES = [
  { value: 'DATE' as const, label: '单日' },
  { value: 'RANGE' as const, label: '跨天' },
];

function TabHeader({ title, left, right }: { title: string; left?: ReactNode; right?: ReactNode }) {
  return (
    <header className={styles.header}>
      <div className={styles.headerSide}>{left}</div>
      <h4 className={styles.headerTitle}>{title}</h4>
      <div className={`${styles.headerSide} ${styles.headerRight}`}>{right}</div>
    </header>
  );
}

export function TodoSchedulePopover({ todo, activeTab, onTabChange, onUpdateTodo, onClose, now = Date.now }: TodoSchedulePopoverProps) {
  const [draft, setDraft] = useState<Todo>(todo);
  const [editing, setEditing] = useState<RangeField>('start');
  const [month, setMonth] = useState(() => editorMonthOf(todo, now()));
  const box = useRef<HTMLDivElement>(null);
  const startDay = todoStartDay(draft);

  // A new todo gives a new private copy; an edit of the same todo keeps the draft.
  const takeTodo = useEffectEvent(() => {
    setDraft(todo);
    setEditing('start');
  });
  useEffect(() => takeTodo(), [todo.id]);

  const showStartMonth = useEffectEvent(() => setMonth(editorMonthOf({ due_date: startDay || null }, now())));
  useEffect(() => {
    if (activeTab === 'date') showStartMonth();
  }, [activeTab, startDay]);

  useDismiss(true, box, onClose);

  const finish = () => {
    if (scheduleNeedsTimeCheck(draft) && todoTimeValidation(draft)) {
      onTabChange('time');
      return;
    }
    onUpdateTodo(draft);
    onClose();
  };

  let body: ReactNode;
  if (activeTab === 'time') {
    body = (
      <TodoScheduleTimeEditor
        todo={draft}
        now={now}
        onBack={() => onTabChange('date')}
        onSave={(next) => {
          setDraft(next);
          onTabChange('date');
        }}
      />
    );
  } else if (activeTab === 'repeat') {
    body = <RepeatTab draft={draft} stored={todo} setDraft={setDraft} onDone={() => onTabChange('date')} />;
  } else if (activeTab === 'repeatEnd') {
    body = <RepeatEndTab draft={draft} stored={todo} setDraft={setDraft} onDone={() => onTabChange('date')} />;
  } else if (activeTab === 'reminder') {
    body = <ReminderTab draft={draft} setDraft={setDraft} onDone={() => onTabChange('date')} />;
  } else {
    const range = isRangeTodo(draft);
    const endDay = range ? todoScheduleEndDate(draft) : '';
    body = (
      <>
        <header className={styles.header}>
          <div className={styles.headerSide}>
            <button
              type="button"
              className={styles.textButton}
              onClick={() => {
                onUpdateTodo(clearedTodoSchedule(draft));
                onClose();
              }}
            >
              清除
            </button>
          </div>
          <div className={styles.monthNav}>
            <button type="button" className="icon-button" aria-label="上个月" onClick={() => setMonth((m) => shiftEditorMonth(m, -1))}>
              <ChevronLeft size={16} />
            </button>
            <h4 className={styles.headerTitle} aria-live="polite">
              {monthTitle(month)}
            </h4>
            <button type="button" className="icon-button" aria-label="下个月" onClick={() => setMonth((m) => shiftEditorMonth(m, 1))}>
              <ChevronRight size={16} />
            </button>
          </div>
          <div className={`${styles.headerSide} ${styles.headerRight}`}>
            <button type="button" className={`${styles.textButton} ${styles.primaryText}`} onClick={finish}>
              完成
            </button>
          </div>
        </header>
        <SliderTabSwitch
          options={DATE_MODES}
          value={range ? 'RANGE' : 'DATE'}
          widthMode="fill"
          size="small"
          ariaLabel="待办日期模式"
          onChange={(mode) => {
            const switched = switchTodoDateMode(draft, mode, now());
            if (switched === draft) return;
            setDraft(withoutRepeat(switched));
            setEditing('start');
          }}
        />
        {range ? (
          <div className={styles.rangeFields}>
            <button type="button" className={styles.rangeField} aria-pressed={editing === 'start'} onClick={() => setEditing('start')}>
              <small>开始</small>
              {startDay ? monthDay(startDay) : '选择日期'}
            </button>
            <span aria-hidden="true">→</span>
            <button type="button" className={styles.rangeField} aria-pressed={editing === 'end'} onClick={() => setEditing('end')}>
              <small>结束</small>
              {endDay ? monthDay(endDay) : '选择日期'}
            </button>
          </div>
        ) : null}
        <div className={styles.calendar} role="grid" aria-label={monthTitle(month)}>
          <div className={styles.weekdays} role="row">
            {WEEKDAY_HEADER.map((w) => (
              <span key={w} role="columnheader">
                {w}
              </span>
            ))}
          </div>
          <div className={styles.days}>
            {scheduleCalendarCells(month, todayKey(now()), startDay, endDay).map((cell) => (
              <button
                key={cell.day}
                type="button"
                role="gridcell"
                className={styles.day}
                aria-label={cell.day}
                aria-selected={cell.selected}
                data-outside={!cell.inMonth}
                data-today={cell.today}
                data-between={cell.between}
                onClick={() => {
                  const result = pickScheduleDay(draft, cell.day, editing, now());
                  setDraft(result.todo);
                  setEditing(result.editing);
                }}
              >
                {parseDayKey(cell.day)?.day}
              </button>
            ))}
          </div>
        </div>
        <div className={styles.summary}>
          {scheduleSummaryRows(draft).map((row) => (
            <button key={row.tab} type="button" className={styles.summaryRow} onClick={() => onTabChange(row.tab)}>
              <span>{row.label}</span>
              <span className={styles.summaryValue}>
                {row.value}
                <ChevronRight size={14} aria-hidden="true" />
              </span>
            </button>
          ))}
        </div>
      </>
    );
  }

  return (
    <div ref={box} className={styles.popover} role="dialog" aria-label="待办时间安排" data-tab={activeTab}>
      {body}
    </div>
  );
}

export interface TodoScheduleTimeEditorProps {
  todo: Todo;
  now?: () => number;
  onBack: () => void;
  onSave: (todo: Todo) => void;
}

export function TodoScheduleTimeEditor({ todo, now = Date.now, onBack, onSave }: TodoScheduleTimeEditorProps) {
  const [draft, setDraft] = useState<TodoTimeDraft>(() => createTodoTimeDraft(todo, now()));
  const [dayText, setDayText] = useState(() => String(draft.dayCount));
  const [error, setError] = useState('');
  const range = isRangeTodo(todo);
  const set = (patch: Partial<TodoTimeDraft>) => {
    setDraft((d) => ({ ...d, ...patch }));
    setError('');
  };
  const save = () => {
    if (draft.mode === 'DATE_ONLY') {
      const n = Number(dayText);
      if (!Number.isInteger(n) || n < 1 || n > 9_999) {
        setError('请输入 1 至 9999 天');
        return;
      }
    }
    const next = applyTodoTimeDraft(todo, { ...draft, dayCount: Number(dayText) || draft.dayCount }, now());
    const problem = todoTimeValidation(next);
    if (problem) {
      setError(problem);
      return;
    }
    onSave(next);
  };
  const options = todoTimeOptions(todo).map((o) => ({ value: o.value, label: o.label }));
  const startDay = todoStartDay(todo) || todayKey(now());
  return (
    <div className={styles.tab}>
      <TabHeader
        title="时间"
        left={
          <button type="button" className={styles.textButton} onClick={onBack}>
            返回
          </button>
        }
        right={
          <button type="button" className={`${styles.textButton} ${styles.primaryText}`} onClick={save}>
            保存
          </button>
        }
      />
      <SliderTabSwitch<TodoTimeMode> options={options} value={draft.mode} onChange={(mode) => set({ mode })} widthMode="fill" size="small" ariaLabel="待办时间模式" />
      {range ? (
        <p className={styles.spanLine}>
          {monthDay(startDay)} <span>至</span> {monthDay(todoScheduleEndDate(todo) || startDay)}
        </p>
      ) : null}
      {draft.mode === 'DATE_ONLY' ? (
        <label className={styles.inlineField}>
          <span>跨</span>
          <input
            type="number"
            min={1}
            max={9999}
            aria-label="跨天天数"
            value={dayText}
            onChange={(e) => {
              setDayText(e.target.value);
              setError('');
            }}
          />
          <span>天</span>
        </label>
      ) : !range && draft.mode === 'POINT' ? (
        <label className={styles.inlineField}>
          <span>时间</span>
          <TimeField aria-label="时间" value={draft.start} onChange={(start) => set({ start })} />
        </label>
      ) : (
        <div className={styles.timeFields}>
          <label className={styles.inlineField}>
            <span>开始时间</span>
            <TimeField aria-label="开始时间" value={draft.start} onChange={(start) => set({ start })} />
          </label>
          <label className={styles.inlineField}>
            <span>结束时间</span>
            <TimeField aria-label="结束时间" value={draft.end} onChange={(end) => set({ end })} />
          </label>
        </div>
      )}
      {error ? (
        <p role="alert" className={styles.error}>
          {error}
        </p>
      ) : null}
      {!range ? (
        <button type="button" className={styles.clearTime} onClick={() => onSave(clearTodoTime(todo))}>
          清除时间
        </button>
      ) : null}
    </div>
  );
}

interface TabProps {
  draft: Todo;
  setDraft: (todo: Todo) => void;
  onDone: () => void;
}

function DoneButton({ onDone }: { onDone: () => void }) {
  return (
    <button type="button" className={`${styles.textButton} ${styles.primaryText}`} onClick={onDone}>
      完成
    </button>
  );
}

function RepeatTab({ draft, stored, setDraft, onDone }: TabProps & { stored: Todo }) {
  const current = todoRepeatType(draft);
  const hasDay = Boolean(todoStartDay(draft));
  const interval = INTERVAL_REPEAT_TYPES.includes(current);
  const crossDay = current === 'CROSS_DAY_SMART' || current === 'CROSS_DAY_CUSTOM';
  const [intervalText, setIntervalText] = useState(() => String(wholeNumber(draft.repeat_days) ?? 1));
  useEffect(() => setIntervalText(String(wholeNumber(draft.repeat_days) ?? 1)), [draft.repeat_days]);
  const choose = (type: TodoRepeatType) => {
    setDraft(chooseRepeatType(draft, type, stored));
    if (!INTERVAL_REPEAT_TYPES.includes(type)) onDone();
  };
  return (
    <div className={styles.tab}>
      <TabHeader title="重复周期" right={<DoneButton onDone={onDone} />} />
      {!hasDay ? <p className={styles.hint}>请先选择日期，再设置重复规则</p> : null}
      <ul className={styles.choiceList} role="listbox" aria-label="重复周期">
        {repeatOptions(draft).map((option) => (
          <li key={option.value}>
            <button
              type="button"
              role="option"
              aria-selected={current === option.value}
              className={styles.choiceRow}
              disabled={!hasDay && option.value !== 'NONE'}
              onClick={() => choose(option.value)}
            >
              <span className={styles.choiceText}>
                <strong>{option.label}</strong>
                <small>{REPEAT_DESCRIPTIONS[option.value]}</small>
              </span>
              {current === option.value ? <Check size={16} aria-hidden="true" /> : null}
            </button>
          </li>
        ))}
      </ul>
      {interval ? (
        <div className={styles.intervalBox}>
          <div className={styles.intervalRow}>
            <span className={styles.choiceText}>
              <strong>重复间隔</strong>
              <small>每隔多久再次安排</small>
            </span>
            <input
              type="number"
              min={1}
              max={999}
              aria-label="重复间隔"
              value={intervalText}
              onChange={(e) => setIntervalText(e.target.value)}
              onBlur={() => {
                const next = setRepeatInterval(draft, intervalText);
                setIntervalText(String(next.repeat_days));
                setDraft(next);
              }}
            />
            {crossDay ? (
              <select aria-label="间隔单位" value={todoRepeatUnit(draft.repeat_interval_unit)} onChange={(e) => setDraft(setRepeatUnit(draft, e.target.value as RepeatUnit))}>
                {UNIT_OPTIONS.map((u) => (
                  <option key={u.value} value={u.value}>
                    {u.label}
                  </option>
                ))}
              </select>
            ) : (
              <span>天</span>
            )}
          </div>
          {HOLIDAY_SHIFT_REPEAT_TYPES.includes(current) ? (
            <label className={styles.intervalRow}>
              <span className={styles.choiceText}>
                <strong>节假日顺延</strong>
                <small>遇法定节假日自动推迟</small>
              </span>
              <input type="checkbox" checked={todoSkipsLegalHolidays(draft)} onChange={(e) => setDraft(setHolidayShift(draft, e.target.checked))} />
            </label>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}

function RepeatEndTab({ draft, stored, setDraft, onDone }: TabProps & { stored: Todo }) {
  const mode = repeatEndMode(draft);
  const startDay = todoStartDay(draft);
  const endKey = normalizeTodoDate(draft.repeat_end_date);
  return (
    <div className={styles.tab}>
      <TabHeader
        title="结束重复"
        left={
          <button type="button" className={styles.textButton} onClick={() => setDraft(setRepeatEndMode(draft, 'never', stored))}>
            清除
          </button>
        }
        right={<DoneButton onDone={onDone} />}
      />
      <div className={styles.endModes} role="radiogroup" aria-label="结束方式">
        <button type="button" role="radio" aria-checked={mode === 'date'} className={styles.endMode} onClick={() => setDraft(setRepeatEndMode(draft, 'date', stored))}>
          按日期
        </button>
        <button type="button" role="radio" aria-checked={mode === 'count'} className={styles.endMode} onClick={() => setDraft(setRepeatEndMode(draft, 'count', stored))}>
          按次数
        </button>
      </div>
      {mode === 'date' ? (
        <label className={styles.inlineField}>
          <span>结束日期</span>
          <DateField aria-label="结束日期" min={startDay || undefined} value={endKey} onChange={(day) => setDraft(setRepeatEndDate(draft, day))} />
        </label>
      ) : null}
      {mode === 'count' ? (
        <label className={styles.inlineField}>
          <span>重复次数（含首次）</span>
          <input type="number" min={1} aria-label="重复次数（含首次）" value={String(draft.repeat_end_count ?? 1)} onChange={(e) => setDraft(setRepeatEndCount(draft, e.target.value))} />
          <span>次</span>
        </label>
      ) : null}
      {mode === 'never' ? <p className={styles.hint}>永不结束</p> : null}
    </div>
  );
}

function ReminderTab({ draft, setDraft, onDone }: TabProps) {
  const chosen = new Set(parseTodoReminders(draft.reminders));
  return (
    <div className={styles.tab}>
      <TabHeader
        title="提醒"
        left={
          <button type="button" className={styles.textButton} onClick={() => setDraft({ ...draft, reminders: '' })}>
            清除
          </button>
        }
        right={<DoneButton onDone={onDone} />}
      />
      <ul className={styles.choiceList}>
        {REMINDER_CHOICES.map((option) => (
          <li key={option.value}>
            <button type="button" className={styles.choiceRow} aria-pressed={chosen.has(option.value)} onClick={() => setDraft(toggleReminder(draft, option.value))}>
              <span>{option.label}</span>
              {chosen.has(option.value) ? <Check size={16} aria-hidden="true" /> : null}
            </button>
          </li>
        ))}
      </ul>
      <p className={styles.hint}>设置后将在到期前或到期时收到提醒。</p>
    </div>
  );
}
