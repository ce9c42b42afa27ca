// The interface guides: which elements each one points at, in which order and with which words,
// the per-account progress, and the rules that pick the guide a page starts.

export type GuidePage = 'today' | 'tasks' | 'focus' | 'stats' | 'view' | 'jar';
export type GuideResult = 'completed' | 'skipped';

export interface GuideStep {
  target: string;
  /** The "more" button whose menu must be open for this step. */
  menu?: string;
  title: string;
  description: string;
}

export interface InterfaceGuide {
  id: string;
  page: GuidePage | null;
  title: string;
  /** The anchor whose presence makes the guide available: the first step's target. */
  entry: string;
  steps: readonly GuideStep[];
}

const guide = (id: string, page: GuidePage | null, title: string, steps: GuideStep[]): InterfaceGuide => ({
  id,
  page,
  title,
  entry: steps[0].target,
  steps,
});

/** A detail pane's guide: its "more" button, then the menu it opens. */
const detailGuide = (id: string, title: string, text: string): InterfaceGuide =>
  guide(id, 'tasks', title, [
    {
      target: `${id}-menu`,
      title: '详情的更多操作在这里',
      description: '点击右上角三个点，查看这个事项的编辑或设置入口。点击“查看菜单”了解具体功能。',
    },
    { target: `${id}-menu-content`, menu: `${id}-menu`, title: `${title}的操作`, description: text },
  ]);

export const INTERFACE_GUIDES: readonly InterfaceGuide[] = [
  guide('global', null, '全局入口', [
    {
      target: 'navigation',
      title: '从这里切换页面',
      description: '今天处理日常事项，事项管理清单，专注记录投入的时间，统计查看趋势，回顾查找历史，罐罐收藏专注收获。可在设置中调整入口的显示与顺序。',
    },
    { target: 'search', title: '快速找到你的内容', description: '搜索事件、待办、计划、倒数日和记录。按 ⌘ / Ctrl + K 打开搜索，用 ↑↓ 选择，Enter 打开。' },
    {
      target: 'display-mode',
      title: '选择当前显示的内容',
      description: '切换标准、工作或生活模式；通过“管理显示内容”选择各模式显示的清单。“临时遮挡”可暂时隐藏界面，按 Esc 恢复。',
    },
    {
      target: 'rail-actions',
      title: '同步与设置在这里',
      description: '云朵按钮用于同步数据，齿轮按钮打开设置。设置中可以更换主题、调整导航、查看已归档和最近删除的内容，也能重新查看界面引导。',
    },
  ]),
  guide('today', 'today', '今天', [
    {
      target: 'today-create',
      title: '在今天直接添加事项',
      description: '点击“新建”，可以添加待办、计划或事件。今天会汇总需要处理的内容，点击事项可以查看详情或记录进展。',
    },
    { target: 'today-filter', title: '只看需要的清单', description: '在这里选择某个清单，集中查看它今天的内容；选择“所有清单”恢复汇总。' },
  ]),
  guide('tasks', 'tasks', '事项', [
    {
      target: 'task-lists',
      title: '在这里管理清单',
      description: '点击清单切换内容，拖动可以调整顺序，右键可以编辑或删除。普通清单管理事件，待办清单管理任务，目标清单管理目标与计划。',
    },
    {
      target: 'task-list-create',
      title: '创建自己的清单',
      description: '点击加号新建清单。选择清单后，可以在右侧添加内容；点击卡片或待办查看详情，更多操作通常在三个点菜单中。',
    },
  ]),
  guide('todo-view', 'tasks', '待办视图', [
    { target: 'todo-menu', title: '三个点里有视图设置', description: '这里可以切换待办的展示方式，也可以显示或隐藏已完成待办。点击“查看菜单”看看具体位置。' },
    {
      target: 'todo-views',
      menu: 'todo-menu',
      title: '选择适合你的视图',
      description: '列表适合逐项处理，看板按分组展示，四象限按重要与紧急程度整理待办。点击对应图标即可切换。',
    },
    { target: 'todo-completed', menu: 'todo-menu', title: '已完成待办也在这里', description: '用“显示已完成”找回完成的待办；用“隐藏已完成”让当前视图更简洁。' },
  ]),
  guide('goal', 'tasks', '目标与计划', [
    { target: 'goal-menu', title: '从这里修改目标', description: '目标概览的三个点菜单可以编辑目标。计划组也有更多操作，可以重命名、添加计划或删除计划组。' },
    {
      target: 'goal-menu-content',
      menu: 'goal-menu',
      title: '编辑目标的入口',
      description: '点击“编辑目标”调整目标信息。点击计划查看详情，计划的更多操作可用于编辑、完成或恢复计划。',
    },
  ]),
  guide('focus', 'focus', '专注', [
    {
      target: 'focus-setup',
      title: '在这里准备一次专注',
      description: '选择要专注的事项，调整时长后开始。上方可切换番茄钟和正计时；番茄钟还可以设置休息时长、轮次和自动进入下一轮。',
    },
    { target: 'focus-menu', title: '更多计时选项在这里', description: '三个点菜单包含计时设置、计时器样式和沉浸式入口。点击“查看菜单”了解这些选项。' },
    {
      target: 'focus-menu-content',
      menu: 'focus-menu',
      title: '调整计时与展示方式',
      description:
        '“计时设置”在开始前调整计时方案；“计时器样式”切换圆环、翻页或 3D 房间；开始专注后可“进入沉浸式”，也可以使用悬浮窗继续计时；“悬浮窗设置”调整悬浮窗贴边折叠成竖条还是横条、是否显示秒数。',
    },
  ]),
  guide('stats', 'stats', '统计', [
    { target: 'stats-tabs', title: '查看记录或专注投入', description: '事件统计展示记录与变化，专注统计展示时长与时间分布。点击这里切换统计类型。' },
    { target: 'stats-period', title: '选择统计时间范围', description: '按周、月或年查看数据，用两侧箭头切换周期。页面中的趋势和分布会随所选时间范围更新。' },
  ]),
  guide('view', 'view', '回顾', [
    { target: 'view-modes', title: '换一种方式回看记录', description: '在列表、时间线和日／周／月视图之间切换；日历视图中可以切换日期，点击记录查看详情。' },
    { target: 'view-filter', title: '筛选想看的内容', description: '展开“筛选”，按事项类型和清单缩小范围。使用“重置”恢复查看全部内容。' },
  ]),
  guide('jar', 'jar', '罐罐', [
    { target: 'jar-boxes', title: '在这里打开专注收获', description: '专注获得的水果盲盒可以先保存，再从“未开盲盒”打开。水果图鉴可以查看已经收集的种类。' },
    { target: 'jar-skins', title: '更换罐子与水果外观', description: '点击“换肤”预览并选择罐子和水果皮肤；部分皮肤可以用专注获得的努力值兑换。' },
    { target: 'jar-month', title: '回看每个月的专注记忆', description: '在这里切换月份。轻点水果查看对应的专注记忆，拖动水果或使用“摇一摇”与罐罐互动。' },
  ]),
  detailGuide('event-detail', '事件详情', '编辑事件的名称、属性和目标，或将事件归档、删除。时间线、日历和统计用于查看这个事件的记录。'),
  detailGuide('plan-detail', '计划详情', '点击“编辑”调整计划的执行日期、周期和完成方式。详情中还可以查看执行历史、月历与专注投入。'),
  detailGuide('water-detail', '喝水详情', '点击“设置”调整每日喝水目标和卡片信息。详情中可以添加喝水记录，查看每日完成情况。'),
  detailGuide('weight-detail', '体重详情', '点击“设置”调整目标体重和卡片信息。详情中可以记录体重，查看体重变化。'),
  detailGuide('sleep-detail', '起床睡觉详情', '点击“设置”调整睡觉、起床的打卡时间范围。详情中可以查看睡眠记录和作息变化。'),
];

const GUIDE_BY_ID = new Map(INTERFACE_GUIDES.map((g) => [g.id, g]));
export const guideById = (id: string): InterfaceGuide | null => GUIDE_BY_ID.get(id) ?? null;

/** The rows of the settings tab, each replaying its guide. */
export const GUIDE_SETTINGS_ENTRIES: readonly { id: string; label: string; description: string }[] = [
  { id: 'global', label: '全局入口', description: '导航、搜索、显示模式、同步与设置' },
  { id: 'today', label: '今天', description: '新建事项与清单筛选' },
  { id: 'tasks', label: '事项', description: '清单管理、待办视图、目标与详情菜单' },
  { id: 'focus', label: '专注', description: '计时准备、三个点菜单与计时器样式' },
  { id: 'stats', label: '统计', description: '统计分类与时间范围' },
  { id: 'view', label: '回顾', description: '记录视图与筛选' },
  { id: 'jar', label: '罐罐', description: '盲盒、皮肤与每月专注记忆' },
];

/** Detail panes open on the today page too, so their guides belong there as well. */
export function guideBelongs(guide: InterfaceGuide, page: string): boolean {
  return guide.page === null || guide.page === page || (page === 'today' && guide.id.endsWith('-detail'));
}

/** The guides of a page whose entry is on screen, in guide order. */
export function guideCandidates(page: string, found: (anchor: string) => boolean): InterfaceGuide[] {
  return INTERFACE_GUIDES.filter((g) => guideBelongs(g, page) && found(g.entry));
}

/** The label of the card's main button on a step. */
export function primaryLabel(guide: InterfaceGuide, step: number): string {
  if (step >= guide.steps.length - 1) return '知道了';
  return guide.steps[step + 1].menu && !guide.steps[step].menu ? '查看菜单' : '下一步';
}

/** The card sits to the right of the tall columns on the left, below everything else. */
export const cardPlacement = (target: string): 'right' | 'bottom' => (target === 'navigation' || target === 'task-lists' ? 'right' : 'bottom');

// ---- progress ----

export type GuideProgress = Record<string, GuideResult>;

export const GUIDE_PROGRESS_PREFIX = 'ziruvivuvu_interface_guides_v1:';
export const guideProgressKey = (account: string) => GUIDE_PROGRESS_PREFIX + encodeURIComponent(account);

/** Only known guides with one of the two results survive; unreadable text is no progress. */
export function parseGuideProgress(text: string | null): GuideProgress {
  let value: unknown;
  try {
    value = JSON.parse(text ?? 'null');
  } catch {
    return {};
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return {};
  const out: GuideProgress = {};
  for (const [id, result] of Object.entries(value as Record<string, unknown>)) {
    if (GUIDE_BY_ID.has(id) && (result === 'completed' || result === 'skipped')) out[id] = result;
  }
  return out;
}

/** Replaying a guide forgets its page's guides (the global guide only itself). */
export function resetGuideScope(progress: GuideProgress, id: string): GuideProgress {
  const requested = guideById(id);
  if (!requested) return progress;
  const scope = requested.page === null ? [requested.id] : INTERFACE_GUIDES.filter((g) => g.page === requested.page).map((g) => g.id);
  const out = { ...progress };
  for (const key of scope) delete out[key];
  return out;
}

/**
 * Progress per account: the stored record, under the last record this window wrote (which holds
 * until the window closes even where storage refuses writes).
 */
export class GuideProgressStore {
  private readonly written = new Map<string, GuideProgress>();
  constructor(private readonly storage: () => Storage | null) {}

  load(account: string): GuideProgress {
    const kept = this.written.get(account);
    if (kept) return { ...kept };
    try {
      return parseGuideProgress(this.storage()?.getItem(guideProgressKey(account)) ?? null);
    } catch {
      return {};
    }
  }

  save(account: string, progress: GuideProgress): void {
    this.written.set(account, { ...progress });
    try {
      this.storage()?.setItem(guideProgressKey(account), JSON.stringify(progress));
    } catch {
      // Kept in memory above for the rest of this window's life.
    }
  }
}

export const loadGuideProgress = (store: GuideProgressStore, account: string) => store.load(account);
export const saveGuideProgress = (store: GuideProgressStore, account: string, progress: GuideProgress) => store.save(account, progress);
