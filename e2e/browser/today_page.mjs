// Page models of the today page and the review page in Chromium, and the day another device
// wrote for them: a todo list, a goal list with a daily plan, a normal list with an event whose
// goal is due today, a countdown, a repeating todo and a session, all from today's local midnight.
import { serviceAs } from './support.mjs';

export const TODAY = {
  todos: { report: '写周报', rent: '交房租', words: '背单词' },
  plan: '读书',
  event: '喝水',
  countdown: '生日',
};

const at = (daysFromToday, h = 0, m = 0) => {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + daysFromToday, h, m).getTime();
};

/** Uploads the day as another device would. */
export async function seedToday(base, token) {
  const t = at(-10, 8);
  const base_ = { created_at: t, updated_at: t };
  const list = (id, name, type, order) => ({ id, name, type, icon: 'emoji:🌿', status: 'active', sort_order: order, ...base_ });
  const todo = (id, name, fields) => ({ id, name, task_list_id: 'l-work', status: 'active', quadrant: 'URGENT_IMPORTANT', is_completed: false, ...base_, ...fields });
  const goal = { enabled: true, metricType: 'RECORD_COUNT', targetAmount: 3, unit: '次', startDate: null, frequency: { type: 'DAILY' } };
  const rows = {
    task: {
      task_lists: [list('l-work', '工作', 'TODO', 0), list('l-life', '生活', 'NORMAL', 1), list('l-goal', '成长', 'GOAL', 2)],
      task_items: [{ id: 'slot-water', task_list_id: 'l-life', type: 'EVENT_ITEM', entity_id: 'e-water', sort_order: 0, is_visible: true, is_expanded: true, status: 'active', ...base_ }],
    },
    todo: {
      todos: [
        todo('t-report', TODAY.todos.report, { due_date: at(0), due_time: '10:00' }),
        todo('t-rent', TODAY.todos.rent, { due_date: at(-1) }),
        todo('t-words', TODAY.todos.words, { due_date: at(0), repeat_type: 'DAILY', execution_model_version: 2, quadrant: 'NOT_URGENT_IMPORTANT' }),
      ],
      todo_groups: [],
      todo_execution_records: [],
    },
    event: {
      event_items: [{
        id: 'e-water', task_list_id: 'l-life', name: TODAY.event, icon: '💧', color: '#2962FF', enable_focus: false, view_type: 'monthly', tags: '',
        is_quick_record: true, dynamic_properties: '[]', action_mode: 'record', extra_info: JSON.stringify({ eventGoal: goal }), status: 'normal', sort_order: 0, ...base_,
      }],
      event_records: [{ id: 'r-water', event_id: 'e-water', start_timestamp: at(0, 8), end_timestamp: at(0, 8, 5), property_values: '{}', status: 'active', created_at: at(0, 8), updated_at: at(0, 8) }],
    },
    goal: {
      goals: [{ id: 'g-1', task_list_id: 'l-goal', title: '好好学习', status: 'active', ...base_ }],
      plan_groups: [{ id: 'pg-1', task_list_id: 'l-goal', name: '每日', status: 'active', sort_order: 0, ...base_ }],
      plans: [{
        id: 'p-read', plan_group_id: 'pg-1', name: TODAY.plan, status: 'active', date_type: 'NO_DATE', repeat_type: 'DAILY', record_type: 'CHECK_IN',
        has_target_amount: true, target_amount: 1, sort_order: 0, ...base_,
      }],
      plan_completion_records: [],
    },
    countdown: {
      countdowns: [{ id: 'c-birthday', task_list_id: 'l-life', title: TODAY.countdown, target_at: at(10), repeat_type: 'none', is_lunar: false, status: 'active', sort_order: 0, ...base_ }],
    },
    focus: {
      focus_sessions: [{
        id: 's-1', focus_item_id: 'e-water', focus_item_name: TODAY.event, entity_type: 'event_item', entity_id: 'e-water', start_time: at(0, 7),
        end_time: at(0, 7, 25), duration: 1500, mood: 'focused', notes: null, reflection: '', status: 'normal', is_manual_entry: false, focus_mode: 'relaxed',
        created_at: at(0, 7), updated_at: at(0, 7),
      }],
      focus_point_records: [],
      effort_records: [],
    },
  };
  for (const [domain, body] of Object.entries(rows)) await serviceAs(base, token, `api/${domain}/sync-upload`, body);
}

export class TodayPage {
  constructor(page) {
    this.page = page;
  }

  root() {
    return this.page.getByTestId('today-page');
  }

  todo(name) {
    return this.root().getByTestId('today-todo').filter({ hasText: name });
  }

  plan(name) {
    return this.root().getByTestId('today-plan').filter({ hasText: name });
  }

  event(name) {
    return this.root().getByTestId('today-event').filter({ hasText: name });
  }

  countdown(name) {
    return this.root().getByTestId('today-countdown').filter({ hasText: name });
  }

  drawer(label) {
    return this.page.getByRole('dialog', { name: label });
  }

  /** Opens a row's detail and closes it again with Escape, as a user would. */
  async openAndClose(row, label) {
    await row.click();
    await this.drawer(label).waitFor();
    await this.page.keyboard.press('Escape');
    await this.drawer(label).waitFor({ state: 'detached' });
  }
}

export class ReviewPage {
  constructor(page) {
    this.page = page;
  }

  root() {
    return this.page.getByTestId('view-page');
  }

  async mode(label) {
    await this.root().getByRole('tablist', { name: '回顾视图' }).getByRole('tab', { name: label, exact: true }).click();
  }

  async waitForView(view) {
    await this.root().locator(`[data-view="${view}"]`).waitFor();
  }

  dateLabel() {
    return this.root().getByTestId('view-date-label').textContent();
  }
}
