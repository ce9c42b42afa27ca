// Display texts of a todo's schedule and repeat, and the filters of the todo list.
import { dateKey } from '../core/time';
import { activeStatus } from '../core/model_status';
import { addDays, isoWeekday, normalizeTodoDate, parseDayKey, todayKey, type DayKey } from './todo_days';
import {
  isAbandonedTodo, isRangeTodo, todoRepeatType, todoRepeatUnit, todoStartDay, wholeNumber, type Todo,
} from './todo_model';
import { todoOccursOnDate, todoScheduleEndDate } from './todo_repeat';

const WEEKDAYS = ['周一', '周二', '周三', '周四', '周五', '周六', '周日'];
const UNIT_TEXT = { DAY: '天', WEEK: '周', MONTH: '月', YEAR: '年' } as const;

/** `formatTodoMonthDay` at one time, for many days: the current year is read once. */
function monthDayFormatter(now: number): (day: DayKey) => string {
  const year = parseDayKey(todayKey(now))?.year;
  return (day) => {
    const f = parseDayKey(day);
    if (!f) return '';
    const text = `${f.month}月${f.day}日`;
    return f.year === year ? text : `${f.year}年${text}`;
  };
}

/** "M月D日", with "YYYY年" in front outside the current year. */
export function formatTodoMonthDay(day: DayKey, now: number = Date.now()): string {
  return monthDayFormatter(now)(day);
}

function repeatEndText(todo: Partial<Todo>, now: number): string {
  const end = normalizeTodoDate(todo.repeat_end_date);
  if (end) return `，${formatTodoMonthDay(end, now)}结束`;
  const count = wholeNumber(todo.repeat_end_count);
  return count !== null ? `，共执行${count}次（含首次）` : '';
}

export function formatTodoRepeat(todo: Partial<Todo>, now: number = Date.now()): string {
  const kind = todoRepeatType(todo);
  const start = parseDayKey(todoStartDay(todo));
  const n = Math.max(1, wholeNumber(todo.repeat_days) ?? 1);
  let text: string;
  switch (kind) {
    case 'NONE':
      return '不重复';
    case 'DAILY':
      text = '每天';
      break;
    case 'WEEKLY':
      text = start ? `每周（${WEEKDAYS[isoWeekday(todoStartDay(todo)) - 1]}）` : '每周';
      break;
    case 'MONTHLY':
      text = start ? `每月（${start.day}号）` : '每月';
      break;
    case 'YEARLY':
      text = start ? `每年（${start.month}月${start.day}日）` : '每年';
      break;
    case 'WORKDAY':
      text = '法定工作日';
      break;
    case 'EBBINGHAUS':
      text = '艾宾浩斯记忆';
      break;
    case 'CUSTOM':
      text = `每${n}天`;
      break;
    case 'CROSS_DAY_SMART':
      text = `每${n}${UNIT_TEXT[todoRepeatUnit(todo.repeat_interval_unit)]}（不重叠）`;
      break;
    case 'CROSS_DAY_CUSTOM':
      text = `每${n}${UNIT_TEXT[todoRepeatUnit(todo.repeat_interval_unit)]}（可重叠）`;
      break;
  }
  return text + repeatEndText(todo, now);
}

export function formatTodoSchedule(todo: Partial<Todo>, now: number = Date.now()): string {
  const start = todoStartDay(todo);
  if (!start) return '无日期';
  const end = todoScheduleEndDate(todo);
  const a = formatTodoMonthDay(start, now);
  const b = formatTodoMonthDay(end, now);
  const t1 = todo.due_time || '';
  const t2 = todo.end_time || '';
  if (isRangeTodo(todo) && todo.is_all_day === true) return end > start ? `${a} - ${b}` : a;
  if (end > start) return `${t1 ? `${a} ${t1}` : a} - ${t2 ? `${b} ${t2}` : b}`;
  if (t1 && t2) return `${a} ${t1} - ${t2}`;
  return t1 ? `${a} ${t1}` : a;
}

/** `formatTodoDue` at one time, for many todos (a long list): today's texts are read once. */
export function todoDueFormatter(now: number = Date.now()): (todo: Partial<Todo>) => string {
  const today = todayKey(now);
  const tomorrow = addDays(today, 1);
  const monthDay = monthDayFormatter(now);
  return (todo) => {
    const start = todoStartDay(todo);
    if (!start) return '无日期';
    if (isRangeTodo(todo)) return formatTodoSchedule(todo, now);
    const day = start === today ? '今天' : start === tomorrow ? '明天' : monthDay(start);
    return todo.due_time ? `${day} ${todo.due_time}` : day;
  };
}

export function formatTodoDue(todo: Partial<Todo>, now: number = Date.now()): string {
  return todoDueFormatter(now)(todo);
}

function longDate(day: DayKey): string {
  const f = parseDayKey(day);
  return f ? `${f.year}年${f.month}月${f.day}日` : '';
}

/** The day (and time) an occurrence starts, as the repeat dialogs show it. */
export function todoRepeatNextDateLabel(todo: Partial<Todo> | null | undefined): string {
  const start = todoStartDay(todo);
  if (!todo || !start) return '无日期';
  const allDay = todo.is_all_day === true;
  let text = longDate(start);
  if (!allDay && todo.due_time) text += ` ${todo.due_time}`;
  if (isRangeTodo(todo)) {
    text += ` 至 ${longDate(todoScheduleEndDate(todo))}`;
    if (!allDay && todo.end_time) text += ` ${todo.end_time}`;
  }
  return text;
}

export function isTodoOverdue(todo: Partial<Todo>, today: DayKey): boolean {
  if (!activeStatus(todo.status) || todo.is_completed === true) return false;
  const end = todoScheduleEndDate(todo);
  return Boolean(end) && end < today;
}

export type TodoFilter = 'today' | 'overdue' | 'unscheduled' | 'all' | string;

export function filterTodosForGroup<T extends Todo>(todos: readonly T[], filter: TodoFilter, today: DayKey): T[] {
  switch (filter) {
    case 'today':
      return todos.filter((todo) => {
        if (!todoStartDay(todo)) return false;
        if (todo.is_completed === true && todo.completed_at) return dateKey(todo.completed_at) === today;
        if (isAbandonedTodo(todo)) return Boolean(todo.updated_at) && dateKey(todo.updated_at) === today;
        return todo.is_completed !== true && (isTodoOverdue(todo, today) || todoOccursOnDate(todo, today));
      });
    case 'overdue':
      return todos.filter((todo) => isTodoOverdue(todo, today));
    case 'unscheduled':
      return todos.filter((todo) => !todoStartDay(todo));
    case 'all':
      return [...todos];
    default:
      return todos.filter((todo) => String(todo.group_id ?? '') === filter);
  }
}
