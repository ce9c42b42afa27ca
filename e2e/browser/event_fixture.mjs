// A journal another device wrote: two normal lists, three events with properties, records over
// the last days (and most of a year of evening reading) and focus sessions, uploaded to the
// service through its sync routes with the user's token. Times are built from the local midnight
// of the day the test runs.
const DAY = 86_400_000;

export const JOURNAL = {
  lists: { life: 'list-life', sport: 'list-sport' },
  events: { lunch: 'e-lunch', run: 'e-run', read: 'e-read' },
  names: { life: '生活记录', sport: '运动', lunch: '午餐', run: '跑步', read: '读书' },
  readingDays: 300,
};

const PROPERTIES = [
  { id: 'p-amount', name: '金额', type: 'NUMBER', unit: '元', defaultValue: '', description: '', options: [], optionsData: '', sortOrder: 0 },
  { id: 'p-stars', name: '满意度', type: 'RATING', unit: '', defaultValue: '', description: '', options: [], optionsData: '', sortOrder: 1 },
  {
    id: 'p-meal', name: '餐厅', type: 'SINGLE_CHOICE', unit: '', defaultValue: '', description: '', sortOrder: 2,
    options: [
      { id: 'o-canteen', label: '食堂', name: '食堂', value: 'o-canteen', color: '#4CAF50' },
      { id: 'o-noodle', label: '面馆', name: '面馆', value: 'o-noodle', color: '#FF9800' },
      { id: 'o-home', label: '自己做', name: '自己做', value: 'o-home', color: '#2196F3' },
    ],
  },
  { id: 'p-sale', name: '打折', type: 'SWITCH', unit: '', defaultValue: 'false', description: '', options: [], optionsData: '', sortOrder: 3 },
  { id: 'p-photo', name: '照片', type: 'IMAGE', unit: '', defaultValue: '', description: '', options: [], optionsData: '', sortOrder: 4 },
  { id: 'p-note', name: '备注', type: 'TEXT', unit: '', defaultValue: '', description: '', options: [], optionsData: '', sortOrder: 5 },
];

/** Local midnight of the day `daysAgo` days before today, plus hours and minutes. */
export function localTime(daysAgo, hours = 0, minutes = 0) {
  const now = new Date();
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() - daysAgo, hours, minutes).getTime();
}

function journalRows(origin) {
  const t = localTime(30, 8);
  const base = { created_at: t, updated_at: t };
  const list = (id, name, order) => ({ id, name, type: 'NORMAL', icon: 'emoji:🌿', status: 'active', sort_order: order, ...base });
  const event = (id, name, icon, color, extra = {}) => ({
    id, task_list_id: JOURNAL.lists.life, name, icon, color, enable_focus: false, view_type: 'monthly', tags: '', is_quick_record: false,
    dynamic_properties: '[]', action_mode: 'record', extra_info: '{}', status: 'normal', ...base, ...extra,
  });
  const slot = (eventId, order) => ({
    id: `slot-${eventId}`, task_list_id: JOURNAL.lists.life, type: 'EVENT_ITEM', entity_id: eventId, sort_order: order, is_visible: true,
    is_expanded: true, status: 'active', ...base,
  });
  const photo = `${origin}backgrounds/seacoast.webp`;
  const lunch = [
    // [days ago, hour, minute, amount, stars, meal, sale, photo, note, session]
    [0, 12, 10, '32', '4', 'o-noodle', 'true', photo, '牛肉面', 's-today'],
    [1, 12, 30, '18', '3', 'o-canteen', 'false', '', '', null],
    [2, 11, 50, '25.5', '5', 'o-home', 'false', `${origin}backgrounds/snowy-mountains.webp`, '番茄炒蛋', null],
    [3, 12, 0, '22', '4', 'o-canteen', 'true', '', '', null],
    [5, 13, 5, '40', '2', 'o-noodle', 'false', '', '太咸', null],
    [6, 12, 15, '16', '3', 'o-canteen', 'false', '', '', null],
    [9, 12, 40, '28', '4', 'o-home', '1', '', '', null],
  ];
  const records = lunch.map(([ago, h, m, amount, stars, meal, sale, image, note, session], i) => {
    const start = localTime(ago, h, m);
    const values = { 'p-amount': amount, 'p-stars': stars, 'p-meal': meal, 'p-sale': sale };
    if (image) values['p-photo'] = image;
    if (note) values['p-note'] = note;
    return {
      id: `r-lunch-${i}`, event_id: JOURNAL.events.lunch, start_timestamp: start, end_timestamp: start + 25 * 60_000,
      property_values: JSON.stringify(values), focus_session_id: session, status: 'active', created_at: start, updated_at: start,
    };
  });
  // Reading every evening for most of a year: a timeline too long to draw whole.
  for (let ago = 1; ago <= JOURNAL.readingDays; ago += 1) {
    const start = localTime(ago, 21);
    records.push({
      id: `r-read-${ago}`, event_id: JOURNAL.events.read, start_timestamp: start, end_timestamp: start + 30 * 60_000, property_values: '{}',
      status: 'active', created_at: start, updated_at: start,
    });
  }
  const runStart = localTime(1, 7);
  records.push({
    id: 'r-run-0', event_id: JOURNAL.events.run, start_timestamp: runStart, end_timestamp: runStart, property_values: '{}', status: 'active',
    created_at: runStart, updated_at: runStart,
  });
  const session = (id, ago, h, m, minutes, mood, reflection) => {
    const start = localTime(ago, h, m);
    return {
      id, focus_item_id: JOURNAL.events.lunch, focus_item_name: JOURNAL.names.lunch, entity_type: 'event_item', entity_id: JOURNAL.events.lunch,
      start_time: start, end_time: start + minutes * 60_000, duration: minutes * 60, mood, notes: null, reflection, status: 'normal',
      is_manual_entry: false, focus_mode: 'relaxed', created_at: start, updated_at: start,
    };
  };
  return {
    task: {
      task_lists: [list(JOURNAL.lists.life, JOURNAL.names.life, 0), list(JOURNAL.lists.sport, JOURNAL.names.sport, 1)],
      task_items: [slot(JOURNAL.events.lunch, 0), slot(JOURNAL.events.run, 1), slot(JOURNAL.events.read, 2)],
    },
    event: {
      event_items: [
        event(JOURNAL.events.lunch, JOURNAL.names.lunch, '🍜', '#FF6D00', { enable_focus: true, dynamic_properties: JSON.stringify(PROPERTIES), tags: '饮食,日常' }),
        event(JOURNAL.events.run, JOURNAL.names.run, 'mdi:run', '#00C853', { is_quick_record: true }),
        event(JOURNAL.events.read, JOURNAL.names.read, '📚', '#2962FF', { enable_focus: true, action_mode: 'focus' }),
      ],
      event_records: records,
    },
    focus: {
      focus_sessions: [
        session('s-today', 0, 9, 0, 50, 'focused', '一口气把面吃完了'),
        session('s-yesterday', 1, 20, 30, 25, 'normal', ''),
        session('s-early', 4, 6, 10, 90, 'distracted', '太早了'),
      ],
      focus_point_records: [],
      effort_records: [],
    },
  };
}

async function upload(base, token, domain, body) {
  const response = await fetch(new URL(`api/${domain}/sync-upload`, base), {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
  const envelope = await response.json();
  if (!response.ok || envelope.success !== true) throw new Error(`${domain} upload: ${response.status} ${envelope.message}`);
}

/** Uploads the journal as another device would; `origin` serves the pictures the records name. */
export async function seedEventJournal(base, token, origin = base) {
  const rows = journalRows(origin);
  for (const domain of ['task', 'event', 'focus']) await upload(base, token, domain, rows[domain]);
}

/** A domain's rows as the service holds them now. */
export async function serviceRows(base, token, domain, wireKey) {
  const response = await fetch(new URL(`api/${domain}/sync-download`, base), { headers: { Authorization: `Bearer ${token}` } });
  const envelope = await response.json();
  return envelope.data[wireKey];
}

/** This event's push reminder schedule on the service, or null. */
export async function serviceReminder(base, token, eventId) {
  const response = await fetch(new URL('api/push/reminders?target_type=event', base), { headers: { Authorization: `Bearer ${token}` } });
  const envelope = await response.json();
  return envelope.data.items.find((item) => item.target_id === eventId)?.schedule_config ?? null;
}
