import { act, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { loadOfflineIconSet } from '../icons/offline_icons';
import { CardContextMenu, clampMenuPosition, MENU_ICONS, menuIconFor, submenuSide } from './CardContextMenu';
import { DetailPaneHeader } from './DetailPaneHeader';
import { EventIcon, PLAN_ICON_KEY, PlanIcon } from './EventIcon';
import { isCollectionIconKey } from '../icons/icon_keys';
import { FeedbackSourceContext, GlobalFeedback, GlobalFeedbackView, noUndoFeed, type UndoFeed, type UndoOfferView } from './GlobalFeedback';
import { closeGuideMenus, openGuideMenu } from './guide_menu';
import { Sheet } from './Sheet';
import { openLayerCount } from '../layers';
import { selectedTabIndex, SliderTabSwitch } from './SliderTabSwitch';
import { SegmentedControl } from './SegmentedControl';
import { TodoCheckbox } from './TodoCheckbox';
import { TodoAppIcon } from './TodoIcons';
import { Ban, CalendarPlus, Eye, List, Moon, Plus, Trash2 } from 'lucide-react';

afterEach(() => {
  document.body.innerHTML = '';
});

describe('Sheet stack', () => {
  function TwoSheets({ onCenter, onNotice }: { onCenter: () => void; onNotice: () => void }) {
    const [center, setCenter] = useState(true);
    const [notice, setNotice] = useState(false);
    return (
      <>
        {center ? (
          <Sheet title="消息中心" onClose={() => (onCenter(), setCenter(false))}>
            <button type="button" onClick={() => setNotice(true)}>查看公告</button>
            {notice ? <Sheet title="公告" wide onClose={() => (onNotice(), setNotice(false))} /> : null}
          </Sheet>
        ) : null}
      </>
    );
  }

  it('Escape closes only the top sheet, then the next', async () => {
    const center = vi.fn();
    const notice = vi.fn();
    render(<TwoSheets onCenter={center} onNotice={notice} />);
    await userEvent.click(screen.getByRole('button', { name: '查看公告' }));
    expect(screen.getAllByRole('dialog')).toHaveLength(2);
    expect(openLayerCount()).toBe(2);

    fireEvent.keyDown(document, { key: 'Escape' });
    expect(notice).toHaveBeenCalledTimes(1);
    expect(center).not.toHaveBeenCalled();
    expect(screen.getAllByRole('dialog')).toHaveLength(1);
    expect(screen.getByRole('dialog', { name: '消息中心' })).toBeTruthy();

    fireEvent.keyDown(document, { key: 'Escape' });
    expect(center).toHaveBeenCalledTimes(1);
    expect(screen.queryAllByRole('dialog')).toHaveLength(0);
    expect(openLayerCount()).toBe(0);
  });

  it('an open menu inside a sheet takes the first Escape', async () => {
    const close = vi.fn();
    render(
      <Sheet title="详情" onClose={close}>
        <DetailPaneHeader title="晨跑" menuItems={[{ key: 'edit', label: '编辑', onClick: vi.fn() }]} />
      </Sheet>,
    );
    await userEvent.click(screen.getByRole('button', { name: '更多操作' }));
    expect(screen.getByRole('menu')).toBeTruthy();
    await userEvent.keyboard('{Escape}');
    expect(screen.queryByRole('menu')).toBeNull();
    expect(close).not.toHaveBeenCalled();
    await userEvent.keyboard('{Escape}');
    expect(close).toHaveBeenCalledTimes(1);
  });

  it('closes on a press on the backdrop or the close button, not on a press inside', async () => {
    const close = vi.fn();
    render(<Sheet title="设置" onClose={close}><p>正文</p></Sheet>);
    fireEvent.mouseDown(screen.getByText('正文'));
    expect(close).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.querySelector('.modal-backdrop')!);
    expect(close).toHaveBeenCalledTimes(1);
    await userEvent.click(screen.getByRole('button', { name: '关闭' }));
    expect(close).toHaveBeenCalledTimes(2);
  });
});

describe('CardContextMenu placement', () => {
  it.each([
    // x, y, menu w, h, window w, h -> left, top
    [1270, 100, 180, 200, 1280, 800, 1092, 100], // 10 px from the right edge: ends 8 px from it
    [4, 2, 180, 200, 1280, 800, 8, 8],
    [500, 790, 180, 200, 1280, 800, 500, 592],
    [500, 300, 180, 200, 1280, 800, 500, 300],
  ])('(%i, %i) with a %ix%i menu in %ix%i', (x, y, w, h, vw, vh, left, top) => {
    expect(clampMenuPosition(x, y, w, h, vw, vh)).toEqual({ left, top });
  });

  it.each([
    [1270, 1280, 'left'],
    [861, 1280, 'left'],
    [860, 1280, 'right'],
    [100, 1280, 'right'],
  ])('a menu opened at x %i in a %i window opens submenus to the %s', (x, width, side) => {
    expect(submenuSide(x, width)).toBe(side);
  });

  it('renders at the clamped point, opens a submenu on hover and runs an item once', async () => {
    Object.defineProperty(window, 'innerWidth', { value: 1280, configurable: true });
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ width: 180, height: 120 } as DOMRect);
    const onClose = vi.fn();
    const moveTo = vi.fn();
    const remove = vi.fn();
    render(
      <CardContextMenu
        x={1270}
        y={40}
        onClose={onClose}
        items={[
          { label: '移动到清单', submenu: [{ label: '工作', onClick: moveTo }] },
          { label: '删除', danger: true, onClick: remove },
        ]}
      />,
    );
    const menu = screen.getAllByRole('menu')[0];
    expect(menu.style.left).toBe('1092px');
    expect(fireEvent.contextMenu(menu)).toBe(false); // the browser's own menu is suppressed
    await userEvent.hover(screen.getByRole('menuitem', { name: /移动到清单/ }));
    const submenu = screen.getAllByRole('menu')[1];
    expect(submenu.getAttribute('data-side')).toBe('left');
    await userEvent.click(screen.getByRole('menuitem', { name: '工作' }));
    expect(moveTo).toHaveBeenCalledTimes(1);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('menuitem', { name: '删除' }).getAttribute('data-danger')).toBe('true');
    vi.restoreAllMocks();
  });

  it('closes on Escape and on a press outside', () => {
    const onClose = vi.fn();
    render(<CardContextMenu x={10} y={10} onClose={onClose} items={[{ label: '编辑', onClick: vi.fn() }]} />);
    fireEvent.mouseDown(screen.getByRole('menuitem'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(document, { key: 'Escape' });
    fireEvent.mouseDown(document.body);
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});

describe('MENU_ICONS', () => {
  it.each([
    ['查看详情', Eye],
    ['开始专注', 'Play'],
    ['放弃待办', Ban], // 放弃 comes before 待办
    ['删除记录', Trash2], // 删除 comes before 记录
    ['记录体重', Plus], // 记录 comes before 体重
    ['起床打卡', Moon],
    ['新建计划', CalendarPlus], // 计划 comes before 新建
    ['新建', Plus],
    ['其他操作', List],
  ])('%s', (label, icon) => {
    const found = menuIconFor(label);
    if (typeof icon === 'string') expect(found.displayName).toBe(icon);
    else expect(found).toBe(icon);
  });

  it('keeps the patterns in their order', () => {
    expect(MENU_ICONS.map(([p]) => p.source)).toEqual([
      '详情', '专注', '放弃', '编辑', '删除', '移动', '设置', '恢复', '记录', '清单', '喝水', '体重', '睡觉|起床', '倒数', '待办', '计划|事件', '新建',
    ]);
  });
});

describe('TodoCheckbox activation', () => {
  function setup() {
    const onChange = vi.fn();
    function Box() {
      const [checked, setChecked] = useState(false);
      return (
        <TodoCheckbox
          checked={checked}
          aria-label="完成"
          priority="URGENT_IMPORTANT"
          onChange={(next) => {
            onChange(next);
            setChecked(next);
          }}
        />
      );
    }
    render(<Box />);
    return { onChange, box: screen.getByRole('checkbox', { name: '完成' }) as HTMLInputElement };
  }

  it('a primary click toggles it', async () => {
    const { onChange, box } = setup();
    await userEvent.click(box);
    expect(onChange).toHaveBeenCalledWith(true);
    expect(box.checked).toBe(true);
  });

  it.each([
    ['Ctrl-click', async (box: HTMLElement) => {
      const user = userEvent.setup();
      await user.keyboard('{Control>}');
      await user.click(box);
      await user.keyboard('{/Control}');
    }],
    ['right click', async (box: HTMLElement) => userEvent.pointer({ keys: '[MouseRight]', target: box })],
    ['a click after a context-menu request', async (box: HTMLElement) => {
      fireEvent.contextMenu(box);
      fireEvent.click(box);
    }],
  ])('%s does not toggle it', async (_name, act_) => {
    const { onChange, box } = setup();
    await act_(box);
    expect(onChange).not.toHaveBeenCalled();
    expect(box.checked).toBe(false);
  });

  it('Space on the focused box toggles it; a programmatic click too', async () => {
    const { onChange, box } = setup();
    box.focus();
    await userEvent.keyboard(' ');
    expect(onChange).toHaveBeenLastCalledWith(true);
    act(() => box.click());
    expect(onChange).toHaveBeenLastCalledWith(false);
    expect(onChange).toHaveBeenCalledTimes(2);
  });

  it('carries the priority colour', () => {
    const { box } = setup();
    const wrapper = box.parentElement!;
    expect(wrapper.getAttribute('data-priority')).toBe('URGENT_IMPORTANT');
    expect(wrapper.style.getPropertyValue('--todo-priority')).toBe('var(--todo-priority-urgent-important)');
  });
});

describe('EventIcon', () => {
  beforeAll(loadOfflineIconSet);
  it.each([
    ['mdi:sleep', 'svg', 'mdi:sleep'],
    ['iconify:mdi:sleep', 'svg', 'mdi:sleep'],
    ['  mdi:bubble-tea ', 'svg', 'mdi:bubble-tea'],
    ['emoji:🍵', '🍵', 'emoji:🍵'],
    ['🏃', '🏃', '🏃'],
    ['', '📌', '📌'],
    [null, '📌', '📌'],
    ['   ', '📌', '📌'],
  ])('%j', (icon, shown, key) => {
    const { container } = render(<EventIcon icon={icon} />);
    const el = container.firstElementChild!;
    expect(el.getAttribute('data-event-icon')).toBe(key);
    if (shown === 'svg') {
      expect(el.tagName.toLowerCase()).toBe('svg');
      expect(el.querySelector('path')).not.toBeNull();
    } else {
      expect(el.textContent).toBe(shown);
    }
  });

  it('draws the plan icon and tells keys from emoji', () => {
    const { container } = render(<PlanIcon />);
    expect(container.firstElementChild!.getAttribute('data-event-icon')).toBe(PLAN_ICON_KEY);
    expect(isCollectionIconKey('mdi:timer-outline')).toBe(true);
    expect(isCollectionIconKey('emoji:⏰')).toBe(false);
    expect(isCollectionIconKey('跑步')).toBe(false);
  });
});

describe('SliderTabSwitch', () => {
  const options = [
    { value: 'day', label: '日' },
    { value: 'week', label: '周' },
  ];
  it.each([
    ['week', 1],
    ['day', 0],
    ['year', 0],
  ])('value %s selects tab %i', (value, index) => {
    expect(selectedTabIndex(options, value)).toBe(index);
    render(<SliderTabSwitch options={options} value={value} onChange={vi.fn()} />);
    const tabs = screen.getAllByRole('tab');
    expect(tabs.map((t) => t.getAttribute('aria-selected'))).toEqual(tabs.map((_, i) => String(i === index)));
    document.body.innerHTML = '';
  });

  it('reports the chosen value and draws the indicator only once it has a width', async () => {
    const onChange = vi.fn();
    const width = vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockReturnValue(0);
    const { container, rerender } = render(<SliderTabSwitch options={options} value="day" onChange={onChange} variant="underline" size="small" />);
    expect(container.querySelector('[aria-hidden="true"]')).toBeNull();
    width.mockReturnValue(40);
    rerender(<SliderTabSwitch options={options} value="week" onChange={onChange} variant="underline" size="small" />);
    const indicator = container.querySelector<HTMLElement>('[aria-hidden="true"]')!;
    expect(indicator.style.width).toBe('40px');
    await userEvent.click(screen.getByRole('tab', { name: '日' }));
    expect(onChange).toHaveBeenCalledWith('day');
    width.mockRestore();
  });
});

describe('SegmentedControl', () => {
  it('exposes the selected tab as the indicator position and animates only after the first frame', async () => {
    vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockReturnValue(52);
    vi.spyOn(HTMLElement.prototype, 'offsetLeft', 'get').mockImplementation(function (this: HTMLElement) {
      return this.textContent === '看板' ? 56 : 4;
    });
    const onChange = vi.fn();
    const options = [
      { value: 'list', label: '列表' },
      { value: 'board', label: '看板' },
    ];
    render(<SegmentedControl value="board" options={options} onChange={onChange} ariaLabel="视图" />);
    const list = screen.getByRole('tablist', { name: '视图' });
    expect(list.style.getPropertyValue('--indicator-left')).toBe('56px');
    expect(list.style.getPropertyValue('--indicator-width')).toBe('52px');
    expect(list.getAttribute('data-measured')).toBe('true');
    expect(list.getAttribute('data-animated')).toBe('false');
    await act(() => new Promise((resolve) => requestAnimationFrame(() => resolve(null))));
    expect(list.getAttribute('data-animated')).toBe('true');
    await userEvent.click(screen.getByRole('tab', { name: '列表' }));
    expect(onChange).toHaveBeenCalledWith('list');
    expect(screen.getByRole('tab', { name: '看板' }).getAttribute('aria-selected')).toBe('true');
    vi.restoreAllMocks();
  });
});

describe('DetailPaneHeader menu', () => {
  function renderHeader(onDelete = vi.fn()) {
    render(
      <>
        <DetailPaneHeader
          title="晨跑"
          subtitle="每天"
          guideId="event-detail"
          menuItems={[
            { key: 'edit', label: '编辑', onClick: vi.fn() },
            { key: 'delete', label: '删除', danger: true, onClick: onDelete },
          ]}
        />
        <p>外面</p>
      </>,
    );
    return screen.getByRole('button', { name: '更多操作' });
  }

  it('toggles, runs an item and closes; closes on Escape and on a press outside', async () => {
    const onDelete = vi.fn();
    const more = renderHeader(onDelete);
    expect(more.getAttribute('title')).toBe('更多');
    expect(more.getAttribute('data-guide')).toBe('event-detail-menu');
    await userEvent.click(more);
    expect(screen.getByRole('menu').getAttribute('data-guide')).toBe('event-detail-menu-content');
    await userEvent.click(screen.getByRole('menuitem', { name: '删除' }));
    expect(onDelete).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('menu')).toBeNull();

    await userEvent.click(more);
    await userEvent.keyboard('{Escape}');
    expect(screen.queryByRole('menu')).toBeNull();
    await userEvent.click(more);
    await userEvent.click(screen.getByText('外面'));
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('opens while a guide holds it and closes when the guide lets go', () => {
    const more = renderHeader();
    act(() => openGuideMenu(document.createElement('button')));
    expect(screen.queryByRole('menu')).toBeNull(); // another anchor
    act(() => openGuideMenu(more));
    expect(screen.getByRole('menu')).toBeTruthy();
    act(() => closeGuideMenus());
    expect(screen.queryByRole('menu')).toBeNull();
  });
});

describe('TodoAppIcon', () => {
  it('is hidden from assistive technology unless named, never focusable, and falls back to the abandon mark', () => {
    const { container } = render(
      <>
        <TodoAppIcon name="flag" />
        <TodoAppIcon name="no-such-glyph" aria-label="已放弃" />
      </>,
    );
    const [flag, unknown] = Array.from(container.querySelectorAll('svg'));
    expect(flag.getAttribute('aria-hidden')).toBe('true');
    expect(flag.getAttribute('focusable')).toBe('false');
    expect(flag.querySelector('g')!.getAttribute('transform')).toContain('scale(1.1)');
    expect(unknown.getAttribute('data-glyph')).toBe('abandoned');
    expect(unknown.getAttribute('aria-hidden')).toBeNull();
    expect(screen.getByRole('img', { name: '已放弃' })).toBe(unknown);
  });
});

describe('GlobalFeedbackView', () => {
  function feed() {
    let listener: (offer: UndoOfferView | null) => void = () => undefined;
    const run = vi.fn();
    const undo: UndoFeed = {
      subscribe: vi.fn((l) => {
        listener = l;
        l(null);
        return () => undefined;
      }),
      run,
    };
    return { undo, run, offer: (o: UndoOfferView | null) => act(() => listener(o)) };
  }
  const idle = (message: string): UndoOfferView => ({ id: 1, message, undo: async () => undefined, state: 'idle' });

  it.each([
    // undo offer, message, shown texts
    [null, '已保存', ['已保存']],
    [idle('已完成「晨跑」'), '已完成「晨跑」', ['已完成「晨跑」', '撤销']],
    [idle('已完成「晨跑」'), '已保存本地，稍后同步：网络错误', ['已完成「晨跑」', '撤销', '已保存本地，稍后同步：网络错误']],
    [{ ...idle('已完成'), state: 'undoing' as const }, '', ['撤销中…']],
    [{ id: 2, message: '已撤销', undo: null, state: 'done' as const }, '已撤销', ['已撤销']],
  ])('offer %j with message %j', (offer, message, texts) => {
    const f = feed();
    render(<GlobalFeedbackView ui={{ message }} undo={f.undo} />);
    f.offer(offer);
    const shown = screen.queryAllByRole('status').flatMap((s) => [
      ...Array.from(s.querySelectorAll('span:not([aria-hidden])')).map((e) => e.textContent),
      ...Array.from(s.querySelectorAll('button')).map((e) => e.textContent),
      ...(s.getAttribute('data-feedback') === 'message' ? [s.textContent] : []),
    ]);
    expect(shown).toEqual(texts);
  });

  it('subscribes once, runs the undo and shows the sync bar while syncing', async () => {
    const f = feed();
    const { rerender } = render(<GlobalFeedbackView ui={{ syncing: true }} undo={f.undo} />);
    rerender(<GlobalFeedbackView ui={{ syncing: true, message: '' }} undo={f.undo} />);
    expect(f.undo.subscribe).toHaveBeenCalledTimes(1);
    expect(screen.getByText('同步中...')).toBeTruthy();
    f.offer(idle('已删除'));
    await userEvent.click(screen.getByRole('button', { name: '撤销' }));
    expect(f.run).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['/login', false],
    ['/app/today', true],
    ['/', true],
  ])('the main window\'s layer at %s shows the message: %s', (path, shown) => {
    window.history.replaceState(null, '', path);
    render(
      <FeedbackSourceContext.Provider value={{ ui: { message: '请填写邮箱和验证码' }, undo: noUndoFeed }}>
        <GlobalFeedback />
      </FeedbackSourceContext.Provider>,
    );
    expect(screen.queryAllByText('请填写邮箱和验证码')).toHaveLength(shown ? 1 : 0);
    window.history.replaceState(null, '', '/');
  });
});
