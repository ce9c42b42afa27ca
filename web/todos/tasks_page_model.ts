// The shape of the model the tasks page is drawn from: the lists by kind for the sidebar, and
// what the selected list holds. The model itself is built from the state store's data.
import type { SyncRow } from '../core/sync_data';
import type { TaskListType } from './task_lists';

type Row = SyncRow;

export interface EventActionPresentation {
  icon: string;
  className: string;
  title: string;
}

export interface SidebarItem {
  list: Row;
  count: number;
  selected: boolean;
  type: TaskListType;
}

export interface TodoFilterItem {
  id: string;
  label: string;
}

export interface EventCardItem {
  event: Row;
  records: Row[];
  sessions: Row[];
  action: EventActionPresentation;
  /** Fill of the card's circular action button, percent. */
  actionValue: number;
}

export interface TasksPageModel {
  lists: Row[];
  selectedList: Row | null;
  sidebar: { normal: SidebarItem[]; todo: SidebarItem[]; goal: SidebarItem[] };
  goal: { goal: Row | null; planGroups: Row[]; plans: Row[]; completionRecords: Row[] } | null;
  todo: { todos: Row[]; groups: Row[]; filters: TodoFilterItem[] } | null;
  normal: {
    eventCards: EventCardItem[];
    countdowns: Row[];
    waterGoal: { goal: Row; records: Row[] } | null;
    weightGoal: { goal: Row; records: Row[] } | null;
    sleepGoal: { goal: Row; records: Row[] } | null;
    weekRecordCount: number;
  } | null;
  focusSessions: Row[];
  focusItems: Row[];
}
