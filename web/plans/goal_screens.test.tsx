import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { ConfirmDialogHost, installAntdJsdomStubs } from '../ui';
import { ListHeaderSlotContext } from '../todos';
import { GoalContent, type GoalContentActions } from './GoalContent';
import { followedSection, PlanDetailPane } from './PlanDetailPane';
import { PlanEditModal } from './PlanEditModal';

beforeAll(() => installAntdJsdomStubs());
afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
  localStorage.clear();
});

const at = (y: number, m: number, d: number, h = 0) => new Date(y, m - 1, d, h).getTime();
const NOW = at(2026, 6, 10, 15);
const list = { id: 'L', name: '考研', type: 'GOAL' };
const goal = { id: 'G', task_list_id: 'L', title: '上岸', encouragement: '稳住', start_date: at(2026, 6, 1), end_date: at(2026, 6, 20), status: 'active' };
const groups = [
  { id: 'g2', task_list_id: 'L', name: '数学', sort_order: 1 },
  { id: 'g1', task_list_id: 'L', name: '英语', sort_order: 0 },
];
const reading = {
  id: 'p1', plan_group_id: 'g1', name: '背单词', record_type: 'QUANTIFIED', date_type: 'DATE_RANGE', start_date: at(2026, 6, 1), end_date: at(2026, 6, 10),
  repeat_type: 'DAILY', has_target_amount: true, target_amount: 10, unit: '个', total_completed_count: 35, extra_info: '{}', status: 'active', sort_order: 0,
};
const checkIn = { id: 'p2', plan_group_id: 'g1', name: '晨读', record_type: 'CHECK_IN', date_type: 'NO_DATE', repeat_type: 'NONE', status: 'active', sort_order: 1 };

function actions(): GoalContentActions {
  return {
    saveGoal: vi.fn(), createPlanGroup: vi.fn(), renamePlanGroup: vi.fn(), deletePlanGroup: vi.fn(), savePlan: vi.fn(), deletePlan: vi.fn(),
    setPlanCompleted: vi.fn(), checkInPlan: vi.fn(), updatePlanCompletionRecord: vi.fn(), deletePlanCompletionRecord: vi.fn(), saveFocusSession: vi.fn(), startFocus: vi.fn(),
  };
}

function renderGoal(a: GoalContentActions, plans = [reading, checkIn]) {
  const slot = document.createElement('div');
  document.body.append(slot);
  render(
    <ListHeaderSlotContext.Provider value={slot}>
      <GoalContent list={list} goal={goal} planGroups={groups} plans={plans} completionRecords={[]} focusSessions={[]} linkTargets={{ events: [], todos: [] }} actions={a} now={NOW} />
      <ConfirmDialogHost />
    </ListHeaderSlotContext.Provider>,
  );
  return slot;
}

describe('goal page', () => {
  it('heads the page with the counts, shows the goal and its groups in order with their plans', () => {
    const slot = renderGoal(actions());
    expect(slot.textContent).toContain('目标清单 · 2 个计划组 · 2 项计划');
    const overview = screen.getByTestId('goal-overview');
    expect(overview.textContent).toContain('上岸');
    expect(overview.textContent).toContain('稳住');
    expect(overview.textContent).toContain('2026.06.01 — 2026.06.20');
    expect(overview.textContent).toContain('还剩 10 天');
    expect(overview.textContent).toContain('计划 0/2 已完成');
    const columns = screen.getAllByTestId('plan-group');
    expect(columns.map((c) => c.getAttribute('aria-label'))).toEqual(['英语', '数学']);
    expect(columns[0].textContent).toContain('KR 1');
    expect(columns[0].textContent).toContain('2 进行中 · 0 已完成');
    expect(columns[0].textContent).toContain('已完成 35 / 目标 100 个');
    expect(columns[0].textContent).toContain('06.01 ~ 06.10 · 每天');
    expect(within(columns[1]).getByRole('button', { name: '添加第一个计划' })).toBeTruthy();
  });

  it('checks in from the row: a plain plan asks to confirm and records its swipe amount', async () => {
    const a = actions();
    renderGoal(a);
    fireEvent.click(screen.getByRole('button', { name: '打卡：晨读' }));
    const dialog = await screen.findByRole('dialog');
    expect(within(dialog).getByText('确认添加一次计划记录？')).toBeTruthy();
    fireEvent.click(within(dialog).getByRole('button', { name: '保存记录' }));
    expect(a.checkInPlan).toHaveBeenCalledWith(expect.objectContaining({ id: 'p2' }), 1, null);
  });

  it('compact mode is remembered and lists all plans with the group\'s plan count', () => {
    renderGoal(actions());
    fireEvent.click(screen.getByText('简洁'));
    expect(JSON.parse(localStorage.getItem('ziruvivuvu_ui_prefs') ?? '{}').goalDisplayMode).toBe('compact');
    expect(screen.getAllByTestId('plan-group')[0].textContent).toContain('2 计划 · 0 已完成');
    expect(screen.getAllByTestId('plan-group')[0].textContent).not.toContain('KR 1');
  });

  it('deleting a group asks first and names its plans', async () => {
    const a = actions();
    renderGoal(a);
    const column = screen.getAllByTestId('plan-group')[1];
    fireEvent.click(within(column).getByRole('button', { name: '计划组操作' }));
    fireEvent.click(screen.getByRole('menuitem', { name: '删除计划组' }));
    expect(await screen.findByText('确定删除计划组「数学」吗？组内计划会一并删除。')).toBeTruthy();
    const dialogs = screen.getAllByRole('dialog');
    fireEvent.click(within(dialogs[dialogs.length - 1]).getByRole('button', { name: '删除' }));
    await vi.waitFor(() => expect(a.deletePlanGroup).toHaveBeenCalledWith(groups[0]));
  });
});

describe('plan detail pane', () => {
  const pane = (plan: Record<string, unknown> & { id: string }, records: Array<Record<string, unknown> & { id: string }> = []) =>
    render(
      <PlanDetailPane plan={plan} goal={goal} records={records} focusSessions={[]} onClose={() => {}} onEdit={() => {}} onDelete={() => {}} onUpdateRecord={() => {}} onDeleteRecord={() => {}} now={NOW} />,
    );

  it('a date-range plan behind its plan: figures, the range and the lag', () => {
    pane({ ...reading, total_completed_count: 25 }, [
      { id: 'r1', plan_id: 'p1', date: '2026-06-10', completed_amount: 25, status: 'active', created_at: at(2026, 6, 10, 9) },
    ]);
    const header = screen.getByTestId('plan-detail-header');
    expect(header.textContent).toContain('实际完成量25 个');
    expect(header.textContent).toContain('计划完成量100 个');
    expect(header.textContent).toContain('总量100 个');
    expect(header.textContent).toContain('25.0%');
    expect(header.textContent).toContain('第10天,100%');
    expect(header.textContent).toContain('共10天，剩余0天');
    expect(screen.getByTestId('plan-motivation').textContent).toContain('拖慢 65个');
    expect(screen.getByText('上岸 · 计划详情')).toBeTruthy();
  });

  it('a check-in plan shows "-" for planned and total, the days it ran and no motivation', () => {
    pane(checkIn, [{ id: 'r', plan_id: 'p2', date: '2026-06-09', completed_amount: 1, status: 'active' }]);
    const header = screen.getByTestId('plan-detail-header');
    expect(header.textContent).toContain('计划完成量-');
    expect(header.textContent).toContain('总量-');
    expect(header.textContent).toContain('已执行 1 天');
    expect(screen.queryByTestId('plan-motivation')).toBeNull();
  });

  it('a day of decimal records lists 1.5 and 2, and the month sums them to 3.5', () => {
    const decimal = { ...reading, extra_info: '{"allowDecimalCompletion":true}' };
    pane(decimal, [
      { id: 'a', plan_id: 'p1', date: '2026-06-10', completed_amount: 1.5, status: 'active', created_at: at(2026, 6, 10, 8) },
      { id: 'b', plan_id: 'p1', date: '2026-06-10', completed_amount: 2, status: 'active', created_at: at(2026, 6, 10, 9) },
    ]);
    const history = document.querySelector('[data-section="history"]') as HTMLElement;
    expect([...history.querySelectorAll('li')].map((li) => li.textContent?.match(/完成量: [\d.]+/)?.[0])).toEqual(['完成量: 2', '完成量: 1.5']);
    fireEvent.click(within(history).getByText('按月'));
    expect(history.textContent).toContain('1天 · 3.5个');
    expect(history.textContent).toContain('2条记录 · 3.5个');
  });

  it('follows the section in the band under the top; a chosen tab is selected', () => {
    const sections = [
      { key: 'history', top: -500, height: 560 },
      { key: 'method', top: 60, height: 100 },
      { key: 'month', top: 160, height: 300 },
    ];
    // Band 100..225 of a 500 px pane at 0: history ends at 60, method fills 100..160.
    expect(followedSection({ top: 0, height: 500 }, sections)).toBe('method');
    expect(followedSection({ top: 0, height: 500 }, [{ key: 'x', top: 220, height: 400 }])).toBe(null);
    pane(reading);
    const row = screen.getByRole('tablist', { name: '计划详情分区' });
    fireEvent.click(within(row).getByRole('tab', { name: '执行情况' }));
    expect(within(row).getByRole('tab', { name: '执行情况' }).getAttribute('aria-selected')).toBe('true');
  });
});

// A loaded machine draws the dialog slowly.
describe('plan editor', { timeout: 60_000 }, () => {
  const run = {
    id: 'e1', name: '跑步', type: 'NORMAL',
    dynamic_properties: JSON.stringify([{ id: 'km', name: '公里', type: 'NUMBER' }, { id: 'feel', name: '感受', type: 'TEXT' }]),
  };
  const linkedPlan = (over: object) => ({
    ...reading, record_type: 'LINKED_EVENT_PROP', linked_entity_type: 'event', linked_entity_id: 'e1', linked_entity_name: '跑步',
    linked_property_id: 'km', linked_property_name: '公里', ...over,
  });
  const shown = (label: string) => {
    const select = screen.getByRole('combobox', { name: label }).closest('.ant-select')!;
    return select.querySelector('.ant-select-content-has-value')?.getAttribute('title') ?? null;
  };

  it.each([
    ['the property is there', [run], {}, '跑步', '公里'],
    ['the property was deleted', [{ ...run, dynamic_properties: '[]' }], {}, '跑步', '公里（不可用）'],
    ['the event was deleted, no names kept', [], { linked_entity_name: '', linked_property_name: '' }, '原关联对象（不可用）', '原属性（不可用）'],
  ])('a plan linked to an event\'s number: %s', (_case, events, over, event, property) => {
    render(<PlanEditModal planGroups={groups} events={events} todos={[]} initialGroupId="g1" plan={linkedPlan(over)} onClose={vi.fn()} onSave={vi.fn()} now={() => NOW} />);
    expect([shown('关联事件'), shown('数值属性')]).toEqual([event, property]);
  });
});
