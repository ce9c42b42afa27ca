import { afterEach, describe, expect, it, vi } from 'vitest';
import { MemoryStorage } from '../../core/bridge_fake';
import { dialogVisible, findGuideTarget } from './guide_target';
import { createQuietTrigger, createStepWatch, LOSS_MS, QUIET_MS, STEP_TIMEOUT_MS, type StepWatchEnv } from './guide_watch';
import {
  cardPlacement, guideById, guideCandidates, GuideProgressStore, guideProgressKey, INTERFACE_GUIDES, parseGuideProgress, primaryLabel,
  resetGuideScope,
} from './interface_guides';

afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = '';
});

describe('the guide table', () => {
  it('has fourteen guides whose entry is their first target, and a detail pattern for the panes', () => {
    expect(INTERFACE_GUIDES).toHaveLength(14);
    for (const g of INTERFACE_GUIDES) expect(g.entry).toBe(g.steps[0].target);
    expect(guideById('sleep-detail')?.steps).toEqual([
      expect.objectContaining({ target: 'sleep-detail-menu', title: '详情的更多操作在这里' }),
      expect.objectContaining({ target: 'sleep-detail-menu-content', menu: 'sleep-detail-menu', title: '起床睡觉详情的操作' }),
    ]);
  });

  it.each([
    ['global', 0, '下一步'],
    ['global', 3, '知道了'],
    ['todo-view', 0, '查看菜单'],
    ['todo-view', 1, '下一步'],
    ['todo-view', 2, '知道了'],
    ['focus', 1, '查看菜单'],
    ['event-detail', 0, '查看菜单'],
  ])('the main button of %s at step %i reads %s', (id, step, label) => {
    expect(primaryLabel(guideById(id)!, step)).toBe(label);
  });

  it.each([
    ['navigation', 'right'],
    ['task-lists', 'right'],
    ['search', 'bottom'],
    ['todo-views', 'bottom'],
  ])('the card beside %s goes %s', (target, placement) => {
    expect(cardPlacement(target)).toBe(placement);
  });

  it.each([
    ['tasks', ['global', 'tasks', 'todo-view', 'goal', 'event-detail', 'plan-detail', 'water-detail', 'weight-detail', 'sleep-detail']],
    ['today', ['global', 'today', 'event-detail', 'plan-detail', 'water-detail', 'weight-detail', 'sleep-detail']],
    ['focus', ['global', 'focus']],
    ['records', ['global']],
  ])('the guides of %s whose entries are on screen', (page, ids) => {
    expect(guideCandidates(page, () => true).map((g) => g.id)).toEqual(ids);
  });

  it('only guides whose entry is on screen are candidates', () => {
    const shown = new Set(['navigation', 'task-lists', 'event-detail-menu']);
    expect(guideCandidates('tasks', (a) => shown.has(a)).map((g) => g.id)).toEqual(['global', 'tasks', 'event-detail']);
  });
});

describe('guide progress', () => {
  it('reads only known guides with a known result', () => {
    expect(parseGuideProgress('{"tasks":"completed","focus":"skipped","old-guide":"completed","jar":"seen"}')).toEqual({
      tasks: 'completed',
      focus: 'skipped',
    });
    expect(parseGuideProgress('not json')).toEqual({});
    expect(parseGuideProgress('[1]')).toEqual({});
  });

  it('is kept per account under the encoded storage id', () => {
    const storage = new MemoryStorage();
    const store = new GuideProgressStore(() => storage);
    store.save('email:a@kavro.test', { global: 'completed' });
    expect(storage.getItem('ziruvivuvu_interface_guides_v1:email%3Aa%40kavro.test')).toBe('{"global":"completed"}');
    expect(guideProgressKey('42')).toBe('ziruvivuvu_interface_guides_v1:42');
    expect(store.load('email:a@kavro.test')).toEqual({ global: 'completed' });
    expect(store.load('42')).toEqual({});
    expect(new GuideProgressStore(() => storage).load('email:a@kavro.test')).toEqual({ global: 'completed' });
  });

  it('holds what this window wrote when storage refuses it', () => {
    const storage = new MemoryStorage();
    storage.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
    const store = new GuideProgressStore(() => storage);
    store.save('7', { tasks: 'skipped' });
    expect(store.load('7')).toEqual({ tasks: 'skipped' });
    expect(new GuideProgressStore(() => storage).load('7')).toEqual({});
  });

  it.each([
    ['tasks', ['today', 'focus', 'global']],
    ['global', ['today', 'tasks', 'todo-view', 'goal', 'focus', 'event-detail', 'plan-detail', 'water-detail', 'weight-detail', 'sleep-detail']],
    ['focus', ['global', 'today', 'tasks', 'todo-view', 'goal', 'event-detail', 'plan-detail', 'water-detail', 'weight-detail', 'sleep-detail']],
    ['unknown', ['global', 'today', 'tasks', 'todo-view', 'goal', 'focus', 'event-detail', 'plan-detail', 'water-detail', 'weight-detail', 'sleep-detail']],
  ])('replaying %s forgets the progress of its page', (id, kept) => {
    const all = Object.fromEntries(
      ['global', 'today', 'tasks', 'todo-view', 'goal', 'focus', 'event-detail', 'plan-detail', 'water-detail', 'weight-detail', 'sleep-detail'].map((g) => [g, 'completed' as const]),
    );
    expect(Object.keys(resetGuideScope(all, id)).sort()).toEqual([...kept].sort());
  });
});

describe('timing', () => {
  const timers = {
    setTimeout: (run: () => void, ms: number) => setTimeout(run, ms),
    clearTimeout: (h: unknown) => clearTimeout(h as ReturnType<typeof setTimeout>),
  };

  it('starts 550 ms after the watch begins, or after the last change', () => {
    vi.useFakeTimers();
    const run = vi.fn();
    const quiet = createQuietTrigger(run, QUIET_MS, timers);
    quiet.poke();
    vi.advanceTimersByTime(500);
    quiet.poke();
    vi.advanceTimersByTime(500);
    expect(run).not.toHaveBeenCalled();
    vi.advanceTimersByTime(50);
    expect(run).toHaveBeenCalledTimes(1);
    quiet.poke();
    quiet.dispose();
    vi.advanceTimersByTime(QUIET_MS);
    expect(run).toHaveBeenCalledTimes(1);
  });

  function watchSetup(step: { target: string; menu?: string }) {
    vi.useFakeTimers();
    const world = { target: null as HTMLElement | null, dialog: false, box: { x: 0, y: 0, width: 10, height: 10 } };
    const env: StepWatchEnv = {
      find: () => world.target,
      dialogVisible: () => world.dialog,
      measure: () => ({ ...world.box }),
      timers,
    };
    const show = vi.fn();
    const end = vi.fn();
    const watch = createStepWatch({ ...step, title: '', description: '' }, env, { show, end });
    return { world, watch, show, end };
  }

  it('ends a step whose target does not come within 1.5 s, and shows one that does', () => {
    const late = watchSetup({ target: 'a' });
    vi.advanceTimersByTime(STEP_TIMEOUT_MS - 1);
    late.watch.changed();
    expect(late.end).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(late.end).toHaveBeenCalledTimes(1);

    const prompt = watchSetup({ target: 'a' });
    prompt.world.target = document.createElement('div');
    prompt.watch.changed();
    expect(prompt.show).toHaveBeenCalledWith(prompt.world.target);
    vi.advanceTimersByTime(STEP_TIMEOUT_MS * 2);
    expect(prompt.end).not.toHaveBeenCalled();
  });

  it('ends a shown step 400 ms after its target went away, unless it came back', () => {
    const { world, watch, end } = watchSetup({ target: 'a' });
    world.target = document.createElement('div');
    watch.changed();
    world.target = null;
    watch.changed();
    vi.advanceTimersByTime(LOSS_MS - 100);
    world.target = document.createElement('div');
    watch.changed();
    vi.advanceTimersByTime(LOSS_MS);
    expect(end).not.toHaveBeenCalled();
    world.target = null;
    watch.changed();
    vi.advanceTimersByTime(LOSS_MS);
    expect(end).toHaveBeenCalledTimes(1);
  });

  it('shows a menu step once its box held still for two frames, asking for frames only until then', () => {
    const { world, watch, show } = watchSetup({ target: 'b', menu: 'm' });
    expect(watch.frame()).toBe(false);
    world.target = document.createElement('div');
    watch.changed();
    expect(watch.frame()).toBe(true);
    world.box = { x: 0, y: 8, width: 10, height: 10 };
    expect(watch.frame()).toBe(true);
    expect(show).not.toHaveBeenCalled();
    world.box = { x: 0, y: 8.3, width: 10, height: 10 };
    expect(watch.frame()).toBe(false);
    expect(show).toHaveBeenCalledTimes(1);
    expect(watch.frame()).toBe(false);
  });

  it('asks for no frames for a step outside a menu, shown or not', () => {
    const { world, watch, show } = watchSetup({ target: 'a' });
    expect(watch.frame()).toBe(false);
    world.target = document.createElement('div');
    expect(watch.frame()).toBe(false);
    expect(show).toHaveBeenCalledWith(world.target);
  });

  it('ends at once when a dialog opens', () => {
    const { world, watch, end } = watchSetup({ target: 'a' });
    world.target = document.createElement('div');
    watch.changed();
    world.dialog = true;
    watch.frame();
    expect(end).toHaveBeenCalledTimes(1);
  });
});

describe('findGuideTarget', () => {
  function place(html: string, boxes: Record<string, [number, number, number, number]>) {
    document.body.innerHTML = html;
    vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
      const [x, y, width, height] = boxes[this.id] ?? [0, 0, 0, 0];
      return { x, y, width, height, left: x, top: y, right: x + width, bottom: y + height, toJSON: () => ({}) } as DOMRect;
    });
  }

  it('takes the first marked element that is on screen, visible and sized', () => {
    place(
      `<div id="zero" data-guide="nav"></div>
       <div aria-hidden="true"><div id="hidden" data-guide="nav"></div></div>
       <div id="off" data-guide="nav"></div>
       <div id="ok" data-guide="nav"></div>
       <div id="late" data-guide="nav"></div>`,
      { hidden: [0, 0, 50, 50], off: [-200, 0, 100, 40], ok: [10, 10, 50, 50], late: [10, 80, 50, 50] },
    );
    expect(findGuideTarget('nav')?.id).toBe('ok');
    expect(findGuideTarget('other')).toBeNull();
  });

  it('counts a sized dialog outside its own overlay as an open dialog', () => {
    place(`<div class="interface-guide-overlay"><div id="card" role="dialog"></div></div><div id="gone" role="dialog"></div>`, { card: [0, 0, 300, 200] });
    expect(dialogVisible()).toBe(false);
    place(`<div id="sheet" class="modal-backdrop"></div>`, { sheet: [0, 0, 800, 600] });
    expect(dialogVisible()).toBe(true);
  });
});
