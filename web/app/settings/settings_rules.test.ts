import { describe, expect, it, vi } from 'vitest';
import { defaultDisplayPreferences, type DisplayPreferences } from '../../core/display_modes';
import { backgroundAction, PICTURE_LADDER, saveCustomPicture } from './appearance';
import { readDebugForm } from './debug_form';
import { developerClickCounter } from './developer_trigger';
import { displayModeRows, savedDisplayPreferences, withRowFlag } from './display_mode_edit';
import { clampOffset, edgeScroll, isDrag, railAnnouncement, rowShift, targetIndex } from './rail_drag';

describe('the developer trigger', () => {
  it.each([
    ['four clicks 900 ms apart open it', [0, 900, 1800, 2700], [false, false, false, true]],
    ['a gap over a second starts the count again', [0, 900, 2000, 2900, 3800, 4700], [false, false, false, false, false, true]],
    ['exactly a second still counts', [0, 1000, 2000, 3000], [false, false, false, true]],
    ['after opening, the count starts from zero', [0, 10, 20, 30, 40, 50, 60, 70], [false, false, false, true, false, false, false, true]],
  ])('%s', (_name, times, opens) => {
    const counter = developerClickCounter();
    expect(times.map((t) => counter.click(t))).toEqual(opens);
  });
});

describe('the debug box form', () => {
  it.each([
    ['10', '25', { count: 10, minutes: 25 }],
    [' 50 ', '300', { count: 50, minutes: 300 }],
    ['1', '1', { count: 1, minutes: 1 }],
    ['0', '25', null],
    ['51', '25', null],
    ['10', '301', null],
    ['10', '0', null],
    ['2.5', '25', null],
    ['', '25', null],
    ['-3', '25', null],
    ['1e1', '25', null],
  ])('count %j and minutes %j read as %j', (count, minutes, expected) => {
    expect(readDebugForm(count, minutes)).toEqual(expected);
  });
});

describe('appearance', () => {
  it.each([
    ['custom without a stored picture asks for a file', 'custom', null, { kind: 'pick-file' }],
    ['custom with one is chosen with the dim', 'custom', 'data:image/jpeg;base64,AAAA', { kind: 'save', type: 'custom', dim: 0.4 }],
    ['a landscape keeps the dim', 'seacoast', null, { kind: 'save', type: 'seacoast', dim: 0.4 }],
    ['the plain colour', 'gradient', 'data:image/jpeg;base64,AAAA', { kind: 'save', type: 'gradient', dim: 0.4 }],
  ] as const)('%s', (_name, choice, custom, expected) => {
    expect(backgroundAction(choice, { custom, dim: 0.4 })).toEqual(expected);
  });

  const file = (type: string) => new Blob(['x'], { type }) as Blob & { type: string };

  it('refuses a file that is not a picture before reading it', async () => {
    const encode = vi.fn();
    await expect(saveCustomPicture(file('application/pdf'), { encode, save: () => true })).rejects.toThrow('请选择图片文件');
    expect(encode).not.toHaveBeenCalled();
  });

  it('tries smaller pictures while storage refuses them, and says so when none fits', async () => {
    const encode = vi.fn(async (_f: Blob, width: number, quality: number) => `data:image/jpeg;base64,${width}-${quality}`);
    const stored: string[] = [];
    const fitsAt = (limit: number) => (url: string) => {
      const width = Number(/base64,(\d+)/.exec(url)?.[1]);
      if (width > limit) return false;
      stored.push(url);
      return true;
    };
    await saveCustomPicture(file('image/png'), { encode, save: fitsAt(1440) });
    expect(encode.mock.calls.map(([, w, q]) => [w, q])).toEqual([[1920, 0.82], [1440, 0.72]]);
    expect(stored).toEqual(['data:image/jpeg;base64,1440-0.72']);

    encode.mockClear();
    await expect(saveCustomPicture(file('image/jpeg'), { encode, save: () => false })).rejects.toThrow('背景图片过大，未能保存');
    expect(encode).toHaveBeenCalledTimes(PICTURE_LADDER.length);
  });

  it('passes on a preparation failure without storing anything', async () => {
    const save = vi.fn(() => true);
    const encode = async () => Promise.reject(new Error('图片解析失败'));
    await expect(saveCustomPicture(file('image/webp'), { encode, save })).rejects.toThrow('图片解析失败');
    expect(save).not.toHaveBeenCalled();
  });
});

describe('the rail drag', () => {
  const tops = [0, 58, 116, 174, 232];

  it.each([
    [2, false],
    [-4, false],
    [4.5, true],
    [-5, true],
  ])('a press that moved %s px is a drag: %s', (dy, drag) => {
    expect(isDrag(dy)).toBe(drag);
  });

  it.each([
    ['the middle of the list', 300, 100, 500, 16, 0],
    ['deep in the top zone', 100, 100, 500, 16, -8],
    ['half into the top zone', 124, 100, 500, 16, -4],
    ['past the bottom edge, with a long frame capped at 32 ms', 520, 100, 500, 100, 16],
    ['half into the bottom zone', 476, 100, 500, 20, 5],
  ])('edge scroll in %s', (_name, y, top, bottom, frame, expected) => {
    expect(edgeScroll(y, top, bottom, frame)).toBeCloseTo(expected);
  });

  it.each([
    ['a small move stays', 2, 10, 2],
    ['dragging the third above the first', 2, -200, 0],
    ['past the last row is held at the last', 1, 500, 4],
    ['half-way between two rows: the start wins the tie', 2, 29, 2],
    ['just past half-way', 2, 30, 3],
  ])('target: %s', (_name, start, offset, target) => {
    expect(targetIndex(clampOffset(offset, start, tops), start, tops)).toBe(target);
  });

  it('clamps the row between the first and the last', () => {
    expect(clampOffset(-500, 2, tops)).toBe(-116);
    expect(clampOffset(500, 2, tops)).toBe(116);
  });

  it('moves the rows between the start and the target one row towards the start', () => {
    expect([0, 1, 2, 3, 4].map((i) => rowShift(i, 1, 3, 58))).toEqual([0, 0, -58, -58, 0]);
    expect([0, 1, 2, 3, 4].map((i) => rowShift(i, 3, 0, 58))).toEqual([58, 58, 58, 0, 0]);
    expect([0, 1, 2].map((i) => rowShift(i, 1, 1, 58))).toEqual([0, 0, 0]);
  });

  it('says what changed', () => {
    expect([railAnnouncement.toggled('专注', false), railAnnouncement.toggled('罐罐', true), railAnnouncement.moved, railAnnouncement.reset]).toEqual([
      '专注已隐藏', '罐罐已显示', '导航顺序已更新', '已恢复默认导航',
    ]);
  });
});

describe('the display-mode table', () => {
  const prefs = (over: Partial<DisplayPreferences> = {}): DisplayPreferences => ({ ...defaultDisplayPreferences(), ...over });

  it('lists the active lists in list order with their types, then the other contents', () => {
    const data = {
      task_lists: [
        { id: 'b', name: '工作', type: 'TODO', status: 'active', sort_order: 2 },
        { id: 'a', name: '读书', type: 'NORMAL', status: 'active', sort_order: 1 },
        { id: 'c', name: '健身', type: 'GOAL', status: 'active', sort_order: 3 },
        { id: 'd', name: '旧的', type: 'TODO', status: 'archived', sort_order: 0 },
      ],
    } as never;
    const rows = displayModeRows(data, prefs({ lists: { b: { work: true, life: false } } }));
    expect(rows.lists.map((r) => [r.name, r.type, r.flags])).toEqual([
      ['读书', '普通清单', { work: false, life: false }],
      ['工作', '待办清单', { work: true, life: false }],
      ['健身', '目标清单', { work: false, life: false }],
    ]);
    expect(rows.other.map((r) => r.name)).toEqual(['罐罐', '未归属清单的事件']);
  });

  it('ticking one box of a row without an entry stores both flags', () => {
    const next = withRowFlag(prefs(), { kind: 'list', id: 'x' }, 'life', true);
    expect(next.lists.x).toEqual({ work: false, life: true });
    const jar = withRowFlag(next, { kind: 'feature', feature: 'jar' }, 'work', true);
    expect(jar.features.jar).toEqual({ work: true, life: false });
    expect(jar.lists).toEqual(next.lists);
  });

  it.each([
    ['a target mode is switched to and marked as set up', 'work', { work: false, life: true }, 'work', { work: true, life: true }],
    ['life keeps work as it was', 'life', { work: false, life: false }, 'life', { work: false, life: true }],
    ['without a target the current mode stays and both are set up', null, { work: false, life: false }, 'standard', { work: true, life: true }],
    ['"standard" as the target sets up both', 'standard', { work: true, life: false }, 'standard', { work: true, life: true }],
  ] as const)('%s', (_name, target, configured, mode, expected) => {
    const edited = prefs({ lists: { a: { work: true, life: false } } });
    const saved = savedDisplayPreferences(edited, prefs({ configured: { ...configured } }), target);
    expect(saved).toEqual({ ...edited, mode, configured: expected });
  });
});
