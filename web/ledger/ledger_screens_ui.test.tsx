import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { type ReactNode, useState } from 'react';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { KavroApi } from '../core/api_client';
import { createFakeBridge } from '../core/bridge_fake';
import type { EntityPatch } from '../core/patch_stamp';
import { AppStateContext, type AppStateValue } from '../core/state/AppStateProvider';
import { createEmptySyncData, type SyncData, type SyncRow } from '../core/sync_data';
import { installAntdJsdomStubs } from '../ui';
import { bookBundle, createBookPatch, type LedgerBook, type LedgerRecord } from './ledger_patches';
import { useLedgerSection } from './useLedgerSection';
import { LedgerRecordEditor } from './LedgerRecordEditor';

// Friday 2026-12-18, 21:00 local: fixtures are built from this day's midnight.
const NOW = new Date(2026, 11, 18, 21, 0).getTime();
const at = (day: number, hour = 12) => new Date(2026, 11, day, hour).getTime();

beforeAll(() => {
  installAntdJsdomStubs();
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
});
afterAll(() => vi.useRealTimers());
afterEach(cleanup);

function record(id: string, type: 'expense' | 'income', minor: number, when: number, categoryId: number, name: string, icon: number): LedgerRecord {
  return {
    id, book_id: 'B', type, amount_minor: minor, occurred_at: when, category_id: categoryId, category_name: name, category_icon_id: icon,
    notes: '', status: 'active', created_at: when, updated_at: when,
  };
}

/** A list with one book (budget 100.00 a month) and a December of records; more books by patch. */
function fixture(book: Partial<LedgerBook> = {}): SyncData {
  const data: SyncData = { ...createEmptySyncData(), task_lists: [{ id: 'L', name: '生活', type: 'NORMAL', status: 'active', sort_order: 0 }] };
  const patch = createBookPatch(data, { taskListId: 'L', name: '生活账本', currencyId: 0, budgetPeriod: 'month', budgetMinor: 10000 }, NOW - 9e8, () => 'B');
  return {
    ...data,
    ledger_books: [{ ...patch.ledger_books![0], ...book }],
    ledger_categories: patch.ledger_categories,
    task_items: patch.task_items,
    ledger_records: [
      record('r1', 'expense', 1234, at(18, 8), 0, '餐饮', 0),
      record('r2', 'expense', 1, at(18, 9), 3, '交通', 124),
      record('r3', 'expense', 1, at(2), 0, '餐饮', 0),
      record('r4', 'expense', 1, at(3), 1, '购物', 60),
      record('r5', 'income', 500000, at(1), 0, '工资', 138),
      record('r6', 'expense', 9900, new Date(2026, 10, 30, 12).getTime(), 1, '购物', 60),
    ],
  };
}

const saves: { patch: EntityPatch; message?: string }[] = [];

function Harness({ start, children }: { start: SyncData; children(data: SyncData): ReactNode }) {
  const [data, setData] = useState(start);
  const [message, setMessage] = useState('');
  const value = {
    api: new KavroApi('https://service.test/', createFakeBridge({ handlers: {} })),
    state: { auth: { token: 'tok', user: { id: 'u' } }, data, ui: { syncing: false } },
    actions: {
      saveEntities: async (patch: EntityPatch, text?: string) => {
        saves.push({ patch, message: text });
        setData((d) => {
          const next = { ...d };
          for (const [key, rows] of Object.entries(patch)) {
            const list = [...((next[key] as SyncRow[]) ?? [])];
            for (const row of rows ?? []) {
              const i = list.findIndex((r) => r.id === row.id);
              if (i >= 0) list[i] = row;
              else list.push(row);
            }
            next[key] = list;
          }
          return next;
        });
        if (text) setMessage(text);
        return true;
      },
      setMessage,
    },
  } as unknown as AppStateValue;
  return (
    <AppStateContext.Provider value={value}>
      {children(data)}
      <output data-testid="message">{message}</output>
    </AppStateContext.Provider>
  );
}

function Section() {
  const [selected, setSelected] = useState<string | null>(null);
  const section = useLedgerSection({
    list: { id: 'L', name: '生活' },
    selectedId: selected,
    onSelect: setSelected,
    onClearSelection: () => setSelected(null),
    onContextMenu: () => undefined,
    now: NOW,
  });
  return (
    <>
      <button type="button" onClick={section.create}>新建记账卡片</button>
      <div data-testid="cards">{section.cards}</div>
      <div data-testid="pane">{section.pane}</div>
      {section.overlays}
    </>
  );
}

const mount = (data: SyncData) => render(<Harness start={data}>{() => <Section />}</Harness>);

/** The editor alone over the store, for a new record or an existing one; reopened by a button once closed. */
function EditorAlone({ data, recordId }: { data: SyncData; recordId?: string }) {
  const [open, setOpen] = useState(true);
  const bundle = bookBundle(data, (data.ledger_books as LedgerBook[])[0]);
  const record = bundle.records.find((r) => r.id === recordId) ?? null;
  return open ? <LedgerRecordEditor bundle={bundle} record={record} onClose={() => setOpen(false)} /> : <button type="button" onClick={() => setOpen(true)}>再打开</button>;
}
const mountEditor = (data: SyncData, recordId?: string) => render(<Harness start={data}>{(live) => <EditorAlone data={live} recordId={recordId} />}</Harness>);
const dialog = (name: string) => screen.getByRole('dialog', { name });
const message = () => screen.getByTestId('message').textContent;
/** A button by its label or text: role queries compute every name in a sheet of 150 icon buttons, far too slowly. */
function button(root: HTMLElement, name: string): HTMLButtonElement {
  const found = [...root.querySelectorAll('button')].find((b) => (b.getAttribute('aria-label') ?? b.textContent?.trim()) === name);
  if (!found) throw new Error(`no button ${name}`);
  return found;
}
const lastRecord = () => saves.at(-1)!.patch.ledger_records![0] as LedgerRecord;

describe('the card and the pane', () => {
  it('hidden amounts are masked everywhere on the card, the eye shows them without opening the card, and the pane shows full amounts', () => {
    mount(fixture({ amount_hidden: true }));
    const card = screen.getByRole('article', { name: '打开生活账本' });
    expect(card.textContent).toBe('¥生活账本今日支出****今日收入：****　今日结余：****本月支出：****本月剩余预算：****/****');
    fireEvent.click(button(card, '显示金额'));
    expect(screen.getByTestId('pane').textContent).toBe('');
    expect(card.textContent).toContain('今日支出¥12.35');
    expect(card.textContent).toContain('本月支出：¥12.37本月剩余预算：¥87.63/100.00');
    fireEvent.click(button(card, '隐藏金额'));
    fireEvent.keyDown(card, { key: 'Enter' });
    const pane = within(screen.getByTestId('pane'));
    // The overview: this month only (November's 99.00 stays out), the budget left.
    const overview = pane.getByRole('region', { name: '本月概览' });
    expect(overview.textContent).toBe('本月支出预算设置¥12.37本月收入 ¥5000.00月结余 +¥4987.63本月预算 ¥100.00剩余 ¥87.63');
  });

  it('reads every section for the month: calendar days, shares adding to 100 %, the trend, the bill summary', () => {
    mount(fixture());
    fireEvent.click(screen.getByRole('article', { name: '打开生活账本' }));
    const calendar = screen.getByRole('region', { name: '记账日历' });
    // Today selected with its two records; a future day takes no record.
    expect(within(calendar).getByRole('gridcell', { name: '2026-12-18，今天，有记录' }).getAttribute('aria-selected')).toBe('true');
    expect(within(calendar).getByText('结余 -¥12.35')).toBeTruthy();
    expect(within(calendar).getAllByRole('button', { name: /餐饮|交通/ })).toHaveLength(2);
    fireEvent.click(within(calendar).getByRole('gridcell', { name: '2026-12-19' }));
    expect((button(calendar, '添加记录') as HTMLButtonElement).disabled).toBe(true);
    expect(within(calendar).getByText('当天没有收支记录')).toBeTruthy();
    expect((button(calendar, '下个月') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(button(calendar, '上个月'));
    expect(within(calendar).getByRole('gridcell', { name: '2026-11-30，有记录' })).toBeTruthy();
    expect(button(calendar, '回到本月')).toBeTruthy();

    const shares = screen.getByRole('region', { name: '收支分类' });
    const percents = within(shares).getAllByText(/%$/).map((el) => Number(el.textContent!.replace('%', '')));
    // 1235, 1 and 1 minor units: 99.8 + 0.1 + 0.1, exactly 100.
    expect(percents).toEqual([99.8, 0.1, 0.1]);
    expect(percents.reduce((a, b) => a + b, 0)).toBeCloseTo(100, 10);
    expect(within(shares).getByRole('img', { name: '支出分类占比' })).toBeTruthy();
    expect((button(shares, '下一个周期') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(button(shares, '上一个周期'));
    expect(within(shares).getByText('2026.11')).toBeTruthy();
    expect(within(shares).getByText('100.0%')).toBeTruthy();
    fireEvent.click(button(shares, '回到本月'));
    fireEvent.click(within(shares).getByRole('tab', { name: '收入' }));
    expect(within(shares).getByText('工资')).toBeTruthy();

    const trend = screen.getByRole('region', { name: '收支统计' });
    // This week (Monday 14th to Sunday 20th): 12.36 spent over the 5 days so far.
    expect(trend.textContent).toContain('¥12.35本周总支出¥2.47平均每日支出2累积支出笔数');
    expect(within(trend).getByText('点击图表查看当日数据')).toBeTruthy();
    fireEvent.click(within(trend).getByRole('tab', { name: '月' }));
    expect(trend.textContent).toContain('¥12.37本月总支出¥0.69平均每日支出4累积支出笔数');

    const bill = screen.getByRole('region', { name: '账单汇总' });
    const rows = within(bill).getAllByRole('row').map((r) => r.textContent);
    expect(rows).toEqual([
      '日期支出收入结余',
      '12.1812.350.00-12.35',
      '12.030.010.00-0.01',
      '12.020.010.00-0.01',
      '12.010.005,000.005,000.00',
      '合计12.375,000.004,987.63',
      '日均0.69277.78277.09',
    ]);
  });

  it('a day of 400 records lists them windowed: the sheet draws a few rows, not all', () => {
    const data = fixture();
    const many = Array.from({ length: 400 }, (_, i) => record(`m${i}`, 'expense', 100 + i, at(18, 8) + i * 1000, 0, '餐饮', 0));
    // jsdom lays nothing out: the scroller gets the size of a window, a drawn row 56 px.
    const size = [
      vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(800),
      vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(800),
      vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockReturnValue(56),
    ];
    try {
      mount({ ...data, ledger_records: [...(data.ledger_records as LedgerRecord[]), ...many] });
      fireEvent.click(screen.getByRole('article', { name: '打开生活账本' }));
      const calendar = screen.getByRole('region', { name: '记账日历' });
      fireEvent.click(button(calendar, '查看更多'));
      const list = screen.getByLabelText('2026-12-18', { selector: '[data-windowed]' });
      expect(list.getAttribute('data-windowed')).toBe('true');
      const drawn = list.querySelectorAll('[data-row-key]').length;
      expect(drawn).toBeGreaterThan(0);
      expect(drawn).toBeLessThan(40);
    } finally {
      for (const spy of size) spy.mockRestore();
    }
  });
});

describe('the record editor', () => {
  it('the keypad evaluates 12+3 on the first press and saves on the second; 保存再记 keeps the editor for the next one', async () => {
    mountEditor(fixture());
    const editor = dialog('记一笔');
    const key = (name: string) => fireEvent.click(button(editor, name));
    for (const k of ['1', '2', '减', '加', '3']) key(k);
    expect(within(editor).getByLabelText('金额').textContent).toBe('¥12+3');
    key('=');
    expect(within(editor).getByLabelText('金额').textContent).toBe('¥15');
    fireEvent.click(button(editor, '交通'));
    await act(async () => key('保存再记'));
    expect(lastRecord()).toMatchObject({ type: 'expense', amount_minor: 1500, category_id: 3, category_name: '交通', occurred_at: NOW });
    expect(message()).toBe('保存成功');
    // Still open, amount cleared, the category kept.
    expect(within(editor).getByLabelText('金额').textContent).toBe('¥0');
    expect(button(editor, '交通').getAttribute('aria-pressed')).toBe('true');
    // The physical keyboard: digits, a decimal, Enter; typing in the notes does not reach the amount.
    fireEvent.click(within(editor).getByRole('tab', { name: '收入' }));
    fireEvent.change(within(editor).getByLabelText('备注'), { target: { value: ' 年终奖金 ' } });
    fireEvent.keyDown(within(editor).getByLabelText('备注'), { key: '9' });
    for (const k of ['8', '.', '5']) fireEvent.keyDown(document.body, { key: k });
    expect(within(editor).getByLabelText('金额').textContent).toBe('¥8.5');
    fireEvent.keyDown(document.body, { key: 'Backspace' });
    fireEvent.keyDown(document.body, { key: '-' });
    expect(within(editor).getByLabelText('金额').textContent).toBe('¥8.-');
    fireEvent.keyDown(document.body, { key: 'Backspace' });
    fireEvent.keyDown(document.body, { key: '5' });
    await act(async () => {
      fireEvent.keyDown(document.body, { key: 'Enter' });
    });
    expect(lastRecord()).toMatchObject({ type: 'income', amount_minor: 850, category_id: 0, category_name: '工资', notes: '年终奖金' });
    expect(screen.queryByRole('dialog', { name: '记一笔' })).toBeNull();
  });

  it('refuses an empty amount and an amount past 8 digits with their messages, saving nothing', async () => {
    mountEditor(fixture());
    const editor = dialog('记一笔');
    const before = saves.length;
    await act(async () => fireEvent.click(button(editor, '完成')));
    expect(within(editor).getByRole('alert').textContent).toBe('请输入金额');
    for (const k of '999999999') fireEvent.keyDown(document.body, { key: k });
    expect(within(editor).getByRole('alert').textContent).toBe('金额过大');
    expect(within(editor).getByLabelText('金额').textContent).toBe('¥99999999');
    expect(saves.length).toBe(before);
  });

  it('a record whose category was deleted keeps it: the manager says how many records use it, the editor still offers it', async () => {
    mountEditor(fixture(), 'r4');
    fireEvent.click(button(dialog('编辑收支'), '分类管理'));
    const manager = dialog('分类管理');
    expect(within(manager).getByText('共37个类别 · 点击可修改名称，拖动调整顺序')).toBeTruthy();
    fireEvent.click(button(manager, '删除购物'));
    const ask = dialog('删除分类');
    expect(ask.textContent).toContain('该分类下已有账目（2 笔），删除分类不会删除历史记录，这些记录仍显示原分类的名称和图标，确认要删除吗?');
    await act(async () => fireEvent.click(button(ask, '删除')));
    expect(within(manager).getByText('共36个类别 · 点击可修改名称，拖动调整顺序')).toBeTruthy();
    // Rename: a click on the name, Enter saves; five characters are cut to four by the field.
    fireEvent.click(button(manager, '餐饮'));
    const naming = dialog('设置分类名称');
    fireEvent.change(within(naming).getByLabelText('分类名称'), { target: { value: '  ' } });
    // The field takes Enter once per press: down and up.
    fireEvent.keyDown(within(naming).getByLabelText('分类名称'), { key: 'Enter' });
    fireEvent.keyUp(within(naming).getByLabelText('分类名称'), { key: 'Enter' });
    expect(within(naming).getByRole('alert').textContent).toBe('名称不能为空');
    fireEvent.change(within(naming).getByLabelText('分类名称'), { target: { value: '吃饭' } });
    await act(async () => fireEvent.keyDown(within(naming).getByLabelText('分类名称'), { key: 'Enter' }));
    expect(button(manager, '吃饭')).toBeTruthy();
    fireEvent.click(button(manager, '关闭'));
    // The purchase of the 3rd keeps its category, offered from its copied name and icon.
    const edit = dialog('编辑收支');
    expect(button(edit, '购物').getAttribute('aria-pressed')).toBe('true');
    expect(button(edit, '吃饭')).toBeTruthy();
    await act(async () => fireEvent.click(button(edit, '保存修改')));
    expect(lastRecord()).toMatchObject({ id: 'r4', category_id: 1, category_name: '购物', category_icon_id: 60 });
    expect(message()).toBe('更新成功');
  });
});

describe('settings', () => {
  it('a new book: the name is required, the budget checked, then created and selected with its default categories', async () => {
    mount({ ...createEmptySyncData(), task_lists: [{ id: 'L', name: '生活', type: 'NORMAL', status: 'active', sort_order: 0 }] });
    fireEvent.click(button(document.body, '新建记账卡片'));
    const sheet = dialog('新建记账卡片');
    fireEvent.click(button(sheet, '创建'));
    expect(within(sheet).getByRole('alert').textContent).toBe('卡片不能为空哦~');
    fireEvent.change(within(sheet).getByLabelText('卡片名称'), { target: { value: '旅行账本' } });
    fireEvent.click(within(sheet).getByRole('switch', { name: '支出预算设置' }));
    fireEvent.change(within(sheet).getByLabelText('预算金额'), { target: { value: '12a34.567' } });
    expect((within(sheet).getByLabelText('预算金额') as HTMLInputElement).value).toBe('1234.56');
    fireEvent.change(within(sheet).getByLabelText('预算金额'), { target: { value: '0' } });
    fireEvent.click(button(sheet, '创建'));
    expect(within(sheet).getByRole('alert').textContent).toBe('预算不能为空哦~');
    fireEvent.click(button(sheet, '每周'));
    fireEvent.change(within(sheet).getByLabelText('预算金额'), { target: { value: '800.5' } });
    await act(async () => fireEvent.click(button(sheet, '创建')));
    const created = saves.at(-1)!;
    expect(created.message).toBe('记账卡片已创建');
    expect(created.patch.ledger_books![0]).toMatchObject({ name: '旅行账本', budget_enabled: true, budget_period: 'week', budget_amount_minor: 80050 });
    expect(created.patch.ledger_categories).toHaveLength(49);
    // Selected at once: its pane is open.
    expect(within(screen.getByTestId('pane')).getByText('记账 · 人民币')).toBeTruthy();
    expect(screen.getByRole('article', { name: '打开旅行账本' }).textContent).toContain('本周剩余预算：¥800.50/800.50');
  });
});
