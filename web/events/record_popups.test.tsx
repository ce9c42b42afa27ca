import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, test, vi } from 'vitest';
import { useState } from 'react';
import { FocusRecordEditDialog, FocusRecordListDialog } from './FocusRecordDialogs';
import { LinkedFocusControl } from './FocusLinking';
import { formatSessionSummary, type FocusSession } from './focus_sessions';
import { FocusRecordDetailPopup, PlanRecordDetailPopup, RecordDetailPopup } from './RecordPopups';
import { displayableImageUrl, planRecordAmount, popupAccent, popupDuration } from './record_popup_texts';
import userEvent from '@testing-library/user-event';
import { installAntdJsdomStubs } from '../ui';

// What the code and the date pickers take for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 2, 10, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

beforeAll(installAntdJsdomStubs);
afterEach(cleanup);

/** Types into a date-and-time field as a user does. */
async function retype(field: HTMLElement, text: string) {
  await userEvent.clear(field);
  await userEvent.type(field, `${text}{Enter}`, { delay: null });
}

const at = (h: number, m: number, d = 10) => new Date(2026, 2, d, h, m).getTime();
const event = {
  id: 'e1',
  name: '跑步',
  icon: '🏃',
  color: '#ff112233',
  tags: ' 运动, ,健康 ',
  dynamic_properties: JSON.stringify([
    { id: 'p-km', name: '距离', type: 'NUMBER', unit: '公里' },
    { id: 'p-rate', name: '感受', type: 'RATING' },
    { id: 'p-rain', name: '下雨', type: 'SWITCH' },
    { id: 'p-with', name: '同伴', type: 'MULTIPLE', options: [{ id: 'o1', name: '小明' }, { id: 'o2', name: '小红' }] },
    { id: 'p-note', name: '备注', type: 'TEXT' },
  ]),
};
const record = (fields: Record<string, unknown> = {}) => ({
  id: 'r1', event_id: 'e1', start_timestamp: at(7, 5), end_timestamp: at(8, 20),
  property_values: JSON.stringify({ 'p-km': '5.2', 'p-rate': '4', 'p-rain': '1', 'p-with': 'o2,o1', 'p-note': '' }),
  ...fields,
});

/** Renders with a button outside that holds the focus first, so the return can be seen. */
function withOpener(popup: (close: () => void) => React.ReactNode) {
  function Host() {
    const [open, setOpen] = useState(false);
    return (
      <>
        <button type="button" onClick={() => setOpen(true)}>打开</button>
        {open ? popup(() => setOpen(false)) : null}
      </>
    );
  }
  render(<Host />);
  const opener = screen.getByRole('button', { name: '打开' });
  opener.focus();
  fireEvent.click(opener);
  return opener;
}

describe('the record popup', () => {
  test('shows the event, the time with its duration, the linked session and the properties', () => {
    render(<RecordDetailPopup record={record()} event={event} linkedSummary="2026-03-10 · 07:00 - 07:25 · 25分钟" onClose={() => {}} onEdit={() => {}} />);
    const dialog = screen.getByRole('dialog', { name: '事件记录详情' });
    expect(within(dialog).getByRole('heading', { name: '跑步' })).toBeTruthy();
    expect(within(dialog).getAllByRole('listitem').map((li) => li.textContent)).toEqual(['运动', '健康']);
    expect(within(dialog).getByText('2026年3月10日')).toBeTruthy();
    expect(within(dialog).getByText('07:05 — 08:20')).toBeTruthy();
    expect(within(dialog).getByText('1 小时 15 分钟')).toBeTruthy();
    expect(within(dialog).getByText('关联专注 2026-03-10 · 07:00 - 07:25 · 25分钟')).toBeTruthy();
    const rows = within(within(dialog).getByRole('region', { name: '记录属性' }).querySelector('dl') as HTMLElement).getAllByRole('term').map((dt) => `${dt.textContent}=${dt.nextElementSibling?.textContent}`);
    expect(rows).toEqual(['距离=5.2 公里', '感受=★★★★☆', '下雨=是', '同伴=小红、小明']);
    expect(within(dialog).getByRole('button', { name: '编辑记录' })).toBeTruthy();
  });

  test.each([
    ['an end equal to the start shows the start twice and no duration', { end_timestamp: at(7, 5) }, '07:05 — 07:05'],
    ['a quick record shows the start alone', { end_timestamp: null }, '07:05'],
  ])('%s', (_name, fields, range) => {
    render(<RecordDetailPopup record={record({ ...fields, property_values: '{}' })} event={{ ...event, name: '' }} onClose={() => {}} />);
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText(range).textContent).toBe(range);
    expect(within(dialog).queryByText(/分钟/)).toBeNull();
    expect(within(dialog).getByRole('heading', { name: '未知事件' })).toBeTruthy();
    expect(within(dialog).queryByRole('button', { name: '编辑记录' })).toBeNull();
    expect(within(dialog).queryByRole('region', { name: '记录属性' })).toBeNull();
  });

  test('takes the focus, keeps Tab inside, closes on Escape and gives the focus back', () => {
    const onEdit = vi.fn();
    const opener = withOpener((close) => <RecordDetailPopup record={record()} event={event} onClose={close} onEdit={onEdit} />);
    const close = screen.getByRole('button', { name: '关闭' });
    const edit = screen.getByRole('button', { name: '编辑记录' });
    expect(document.activeElement).toBe(close);
    fireEvent.keyDown(close, { key: 'Tab' });
    expect(document.activeElement).toBe(edit);
    fireEvent.keyDown(edit, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(close);
    const outer = vi.fn();
    window.addEventListener('keydown', outer);
    fireEvent.keyDown(close, { key: 'Escape' });
    window.removeEventListener('keydown', outer);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(outer).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(opener);
  });

  test('a press outside closes it, a press inside does not', () => {
    const onClose = vi.fn();
    render(<RecordDetailPopup record={record()} event={event} onClose={onClose} />);
    const backdrop = screen.getByRole('dialog').parentElement as HTMLElement;
    fireEvent.mouseDown(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(backdrop);
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('the focus session popup', () => {
  const session: FocusSession = {
    id: 's1', focus_item_name: '读书', start_time: at(9, 0), end_time: null, duration: 5400, mood: 'focused',
    notes: JSON.stringify({ kavroFocusSession: { timerMode: 'pomodoro', notes: '第一章' } }), reflection: '专注', is_manual_entry: true,
  };

  test('a run with pauses reads the same minutes in its popup as in its summary: its focus time, not its span', () => {
    const paused: FocusSession = { id: 's2', focus_item_name: '读书', start_time: at(9, 0), end_time: at(9, 40), duration: 150, mood: 'normal' };
    render(<FocusRecordDetailPopup session={paused} onClose={() => {}} />);
    const dialog = screen.getByRole('dialog', { name: '专注记录详情' });
    expect(within(dialog).getByText(/09:00 — 09:40/)).toBeTruthy();
    expect(within(dialog).getByText('3 分钟')).toBeTruthy();
    expect(formatSessionSummary(paused)).toContain(' · 3分钟');
  });

  test('texts: name fallback, tags, the end from the duration, the summary rows', () => {
    render(<FocusRecordDetailPopup session={session} relatedLabel="已关联待办执行记录" onClose={() => {}} />);
    const dialog = screen.getByRole('dialog', { name: '专注记录详情' });
    expect(within(dialog).getByRole('heading', { name: '读书' })).toBeTruthy();
    expect(within(dialog).getAllByRole('listitem').map((li) => li.textContent)).toEqual(['专注记录', '手动补录']);
    expect(within(dialog).getByText(/09:00 — 10:30/)).toBeTruthy();
    expect(within(dialog).getByText('1 小时 30 分钟')).toBeTruthy();
    expect(within(dialog).getAllByRole('term').map((dt) => `${dt.textContent}=${dt.nextElementSibling?.textContent}`)).toEqual([
      '心情=🤩', '备注=第一章', '复盘=专注', '关联=已关联待办执行记录',
    ]);
    expect(within(dialog).queryByRole('button', { name: '更多操作' })).toBeNull();
  });

  test('only the related label when there is no mood, notes or reflection', () => {
    render(<FocusRecordDetailPopup session={{ id: 's', start_time: at(9, 0), duration: 600 }} relatedLabel="关联待办" onClose={() => {}} />);
    expect(screen.getByRole('heading', { name: '专注记录' })).toBeTruthy();
    expect(screen.getAllByRole('term').map((dt) => dt.textContent)).toEqual(['关联']);
    expect(screen.getAllByRole('listitem').map((li) => li.textContent)).toEqual(['专注记录']);
  });

  test('the menu: edit and delete; Escape closes the menu first, then the popup', () => {
    const onEdit = vi.fn();
    const onDelete = vi.fn();
    const onClose = vi.fn();
    render(<FocusRecordDetailPopup session={session} name="自己的名字" onClose={onClose} onEdit={onEdit} onDelete={onDelete} />);
    expect(screen.getByRole('heading', { name: '自己的名字' })).toBeTruthy();
    const menuButton = screen.getByRole('button', { name: '更多操作' });
    const close = screen.getByRole('button', { name: '关闭' });
    expect(document.activeElement).toBe(close);
    fireEvent.keyDown(close, { key: 'Tab' });
    expect(document.activeElement).toBe(menuButton);
    fireEvent.click(menuButton);
    expect(screen.getAllByRole('menuitem').map((m) => m.textContent)).toEqual(['编辑', '删除']);
    expect(screen.getByRole('menuitem', { name: '删除' }).dataset.danger).toBe('true');
    fireEvent.keyDown(document.activeElement as Element, { key: 'Escape' });
    expect(screen.queryByRole('menu')).toBeNull();
    expect(document.activeElement).toBe(menuButton);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(menuButton);
    fireEvent.click(screen.getByRole('menuitem', { name: '删除' }));
    expect(onDelete).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(menuButton, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

test('the plan record popup', () => {
  render(
    <PlanRecordDetailPopup
      record={{ id: 'pc', date: '2026-03-10', completed_amount: 2.25, note: ' 晨读 ' }}
      plan={{ id: 'p', name: '', unit: '页' }}
      linkedSummary="2026-03-10 · 07:00 - 07:25 · 25分钟"
      onClose={() => {}}
    />,
  );
  const dialog = screen.getByRole('dialog');
  expect(within(dialog).getByRole('heading', { name: '计划记录' })).toBeTruthy();
  expect(within(dialog).getAllByRole('listitem').map((li) => li.textContent)).toEqual(['计划记录']);
  expect(within(dialog).getByText('2026年3月10日')).toBeTruthy();
  expect(within(dialog).getByText('完成 2.3 页')).toBeTruthy();
  expect(within(dialog).getAllByRole('term').map((dt) => `${dt.textContent}=${dt.nextElementSibling?.textContent}`)).toEqual([
    '完成量=2.3 页', '备注=晨读', '关联专注=2026-03-10 · 07:00 - 07:25 · 25分钟',
  ]);
});

test('popup texts', () => {
  expect([popupDuration(0, 59 * 60_000), popupDuration(0, 60 * 60_000), popupDuration(0, 125 * 60_000), popupDuration(5, 5)]).toEqual([
    '59 分钟', '1 小时', '2 小时 5 分钟', '',
  ]);
  expect([planRecordAmount(3), planRecordAmount(2.25), planRecordAmount('x')]).toEqual(['3', '2.3', '0']);
  expect([popupAccent('#80123456'), popupAccent('#3376f3'), popupAccent('#f5f6f7'), popupAccent('red'), popupAccent(null)]).toEqual([
    '#123456', '#3376f3', 'var(--color-primary)', 'var(--color-primary)', 'var(--color-primary)',
  ]);
  expect(
    ['https://a.test/x.png', 'HTTP://a.test/y', 'blob:abc', 'data:image/png;base64,AA', 'data:text/html,<b>', 'javascript:alert(1)', 'attachment://id', 'file:///etc/passwd'].map(displayableImageUrl),
  ).toEqual(['https://a.test/x.png', 'HTTP://a.test/y', 'blob:abc', 'data:image/png;base64,AA', null, null, null, null]);
});

describe('the focus session dialogs', () => {
  const session: FocusSession = { id: 's1', start_time: at(9, 0), end_time: at(9, 25), duration: 1500, mood: 'normal', notes: ' 旧 ', reflection: '' };

  test('editing: the one-minute rule clears when a time is edited; a valid edit is passed on', async () => {
    const onConfirm = vi.fn();
    render(<FocusRecordEditDialog session={session} onDismiss={() => {}} onConfirm={onConfirm} />);
    const form = screen.getByRole('dialog', { name: '编辑专注记录' });
    expect(document.activeElement).toBe(within(form).getByLabelText('开始时间'));
    await retype(within(form).getByLabelText('结束时间'), '2026-03-10 09:00');
    fireEvent.click(within(form).getByRole('button', { name: '保存修改' }));
    expect(screen.getByRole('alert').textContent).toBe('专注时长至少为 1 分钟');
    expect(onConfirm).not.toHaveBeenCalled();
    await retype(within(form).getByLabelText('结束时间'), '2026-03-10 09:40');
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.click(within(form).getByRole('button', { name: '专注' }));
    fireEvent.change(within(form).getByLabelText('专注感悟'), { target: { value: ' 好 ' } });
    fireEvent.click(within(form).getByRole('button', { name: '保存修改' }));
    expect(onConfirm).toHaveBeenCalledWith({ ...session, end_time: at(9, 40), duration: 2400, mood: 'focused', notes: '旧', reflection: '好' });
  });

  test('editing: Tab cycles within the form; Escape dismisses', () => {
    const onDismiss = vi.fn();
    render(<FocusRecordEditDialog session={session} onDismiss={onDismiss} onConfirm={() => {}} />);
    const save = screen.getByRole('button', { name: '保存修改' });
    save.focus();
    fireEvent.keyDown(save, { key: 'Tab' });
    expect(document.activeElement).toBe(screen.getByLabelText('开始时间'));
    fireEvent.keyDown(document.activeElement as Element, { key: 'Escape' });
    expect(onDismiss).toHaveBeenCalledTimes(1);
  });

  test('the list: newest first with name, summary and reflection; empty text', () => {
    const onOpen = vi.fn();
    const older: FocusSession = { id: 'a', start_time: at(8, 0, 9), duration: 600, focus_item_name: '', reflection: '' };
    const newer: FocusSession = { id: 'b', start_time: at(8, 0), duration: 1200, focus_item_name: '读书', reflection: '顺利' };
    const { unmount } = render(<FocusRecordListDialog title="周报的专注记录" sessions={[older, newer]} onOpen={onOpen} onClose={() => {}} />);
    const buttons = within(screen.getByRole('list')).getAllByRole('button');
    expect(buttons.map((b) => b.textContent)).toEqual([
      '读书2026-03-10 · 08:00 - 08:20 · 20分钟顺利',
      '周报的专注记录2026-03-09 · 08:00 - 08:10 · 10分钟',
    ]);
    fireEvent.click(buttons[1]);
    expect(onOpen).toHaveBeenCalledWith(older);
    unmount();
    render(<FocusRecordListDialog title="x" sessions={[]} onOpen={onOpen} onClose={() => {}} />);
    expect(screen.getByText('还没有专注记录。完成一次专注，或在记录里补录，就会出现在这里。')).toBeTruthy();
  });
});

describe('linking a record to a session', () => {
  const sessions: FocusSession[] = [
    { id: 'today', focus_item_name: '跑步', start_time: at(7, 0), end_time: at(7, 25), duration: 1500, reflection: '轻松' },
    { id: 'earlier', focus_item_name: '跑步', start_time: at(7, 0, 6), end_time: at(7, 30, 6), duration: 1800 },
    { id: 'taken', focus_item_name: '跑步', start_time: at(6, 0), end_time: at(6, 30), duration: 1800 },
  ];

  function Host({ onCreate }: { onCreate: (s: FocusSession) => Promise<void> }) {
    const [value, setValue] = useState<string | null>(null);
    const [all, setAll] = useState(sessions);
    return (
      <>
        <output data-testid="value">{value ?? ''}</output>
        <LinkedFocusControl
          sessions={all}
          entityType="event_item"
          entityId="e1"
          entityName="跑步"
          anchorMs={at(12, 0)}
          takenIds={new Set(['taken'])}
          value={value}
          onChange={setValue}
          onCreateSession={async (s) => {
            await onCreate(s);
            setAll((list) => [...list, s]);
          }}
        />
      </>
    );
  }

  test('picks a session of the day, unlinks it, and widens to seven days', () => {
    render(<Host onCreate={async () => {}} />);
    fireEvent.click(screen.getByRole('button', { name: '点击关联专注' }));
    const picker = screen.getByRole('dialog', { name: '选择已有专注' });
    expect(within(picker).getAllByRole('button').filter((b) => b.textContent?.startsWith('跑步')).map((b) => b.textContent)).toEqual([
      '跑步2026-03-10 · 07:00 - 07:25 · 25分钟轻松',
    ]);
    fireEvent.click(within(picker).getByRole('tab', { name: '近7天' }));
    expect(within(picker).getAllByRole('button').filter((b) => b.textContent?.startsWith('跑步'))).toHaveLength(2);
    fireEvent.click(within(picker).getByText('2026-03-06 · 07:00 - 07:30 · 30分钟'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByTestId('value').textContent).toBe('earlier');
    expect(screen.getByRole('button', { name: '2026-03-06 · 07:00 - 07:30 · 30分钟' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '取消关联' }));
    expect(screen.getByTestId('value').textContent).toBe('');
    expect(screen.queryByRole('button', { name: '取消关联' })).toBeNull();
  });

  test('an empty range says so', () => {
    render(<LinkedFocusControl sessions={[]} entityType="todo" entityId="t" entityName="t" anchorMs={at(12, 0)} takenIds={new Set()} value={null} onChange={() => {}} onCreateSession={() => {}} />);
    fireEvent.click(screen.getByRole('button', { name: '点击关联专注' }));
    expect(screen.getByText('当天暂无未关联的专注记录')).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: '近7天' }));
    expect(screen.getByText('近7天暂无未关联的专注记录')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '取消' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  test('the manual form: defaults, the refusals, then save and link', async () => {
    const saved: FocusSession[] = [];
    render(<Host onCreate={async (s) => void saved.push(s)} />);
    fireEvent.click(screen.getByRole('button', { name: '点击关联专注' }));
    fireEvent.click(screen.getByRole('button', { name: '补录新专注' }));
    const form = screen.getByRole('dialog', { name: '补录专注' });
    expect((within(form).getByLabelText('开始时间') as HTMLInputElement).value).toBe('2026-03-10 12:00');
    expect((within(form).getByLabelText('结束时间') as HTMLInputElement).value).toBe('2026-03-10 12:25');
    expect(within(form).getByRole('button', { name: /正常发挥/ }).getAttribute('aria-pressed')).toBe('true');
    expect((within(form).getByLabelText('专注感悟') as HTMLTextAreaElement).placeholder).toBe('可选');

    await retype(within(form).getByLabelText('结束时间'), '2026-03-10 11:00');
    await act(async () => fireEvent.click(within(form).getByRole('button', { name: '保存并关联' })));
    expect(screen.getByRole('alert').textContent).toBe('结束时间需要晚于开始时间');
    await retype(within(form).getByLabelText('结束时间'), '2026-03-10 12:00');
    await act(async () => fireEvent.click(within(form).getByRole('button', { name: '保存并关联' })));
    expect(screen.getByRole('alert').textContent).toBe('结束时间需要晚于开始时间');
    expect(saved).toEqual([]);

    fireEvent.click(within(form).getByRole('button', { name: '返回' }));
    fireEvent.click(screen.getByRole('button', { name: '补录新专注' }));
    const again = screen.getByRole('dialog', { name: '补录专注' });
    fireEvent.click(within(again).getByRole('button', { name: /全神贯注/ }));
    await act(async () => fireEvent.click(within(again).getByRole('button', { name: '保存并关联' })));
    expect(saved).toHaveLength(1);
    expect(saved[0]).toMatchObject({ entity_type: 'event_item', entity_id: 'e1', focus_item_id: 'e1', focus_item_name: '跑步', duration: 1500, mood: 'focused', reflection: null, is_manual_entry: true, status: 'normal' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByTestId('value').textContent).toBe(saved[0].id);
  });
});
