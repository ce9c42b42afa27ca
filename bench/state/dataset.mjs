// The bench data set: 20 task lists and 19,980 todos (20,000 rows), as the sync bench's rows.
export const USER_ID = 'bench';
export const LISTS = 20;
export const ROWS = 20_000;

export function benchDataSet(t = Date.now()) {
  const task_lists = [];
  for (let i = 0; i < LISTS; i += 1) {
    task_lists.push({ id: `list-${i}`, name: `清单 ${i}`, type: 'TODO', icon: '', sort_order: i, status: 'active', created_at: t, updated_at: t });
  }
  const todos = [];
  for (let i = 0; i < ROWS - LISTS; i += 1) {
    todos.push({
      id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`, name: `任务 ${i}`, description: '说明'.repeat(20),
      task_list_id: `list-${i % LISTS}`, status: 'active', is_completed: i % 3 === 0, sort_order: i, quadrant: 'NOT_URGENT_NOT_IMPORTANT',
      repeat_type: 'NONE', date_type: 'NO_DATE', created_at: t - i, updated_at: t - i,
    });
  }
  return { task_lists, todos };
}

/** Display preferences in which half of the lists show in work mode (the filter then does real work). */
export function workModePreferences() {
  const lists = {};
  for (let i = 0; i < LISTS; i += 1) lists[`list-${i}`] = { work: i % 2 === 0, life: i % 2 === 1 };
  return {
    mode: 'work', configured: { work: true, life: true }, lists,
    features: { jar: { work: false, life: false }, unassigned: { work: false, life: false } },
  };
}

export const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
