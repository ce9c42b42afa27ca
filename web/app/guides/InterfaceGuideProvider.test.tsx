import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useRef, useState } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { MemoryStorage } from '../../core/bridge_fake';
import { installAntdJsdomStubs, useGuideMenu } from '../../ui';
import { GuideProgressStore } from './interface_guides';
import { InterfaceGuideProvider, useInterfaceGuide } from './InterfaceGuideProvider';

beforeAll(installAntdJsdomStubs);

// jsdom lays nothing out: every marked element and dialog gets a box on screen.
beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    const sized = this.hasAttribute('data-guide') || this.getAttribute('role') === 'dialog';
    const size = sized ? 40 : 0;
    return { x: 10, y: 10, width: size, height: size, left: 10, top: 10, right: 10 + size, bottom: 10 + size, toJSON: () => ({}) } as DOMRect;
  });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** A tasks page with the list sidebar and a todo list's "more" menu. */
function TasksPage() {
  const button = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  const held = useGuideMenu(button, () => setOpen(false));
  const { replay } = useInterfaceGuide();
  return (
    <div>
      <nav data-guide="task-lists">
        <button type="button" data-guide="task-list-create">+</button>
      </nav>
      <button type="button" ref={button} data-guide="todo-menu" onClick={() => setOpen(!open)}>更多</button>
      {open || held ? (
        <div role="menu">
          <div data-guide="todo-views">视图</div>
          <button type="button" data-guide="todo-completed">显示已完成</button>
        </div>
      ) : null}
      <button type="button" onClick={() => replay('tasks')}>replay</button>
    </div>
  );
}

function setup(page = 'tasks') {
  const storage = new MemoryStorage();
  const store = new GuideProgressStore(() => storage);
  const onNavigate = vi.fn();
  const view = (at: string) => (
    <InterfaceGuideProvider accountKey="u1" page={at} ready onNavigate={onNavigate} store={store}>
      <TasksPage />
    </InterfaceGuideProvider>
  );
  const rendered = render(view(page));
  return { storage, store, onNavigate, goTo: (at: string) => rendered.rerender(view(at)) };
}

/** Lets the quiet period, the step's frames and the card's rendering run. */
async function settle(ms = 700) {
  for (let i = 0; i < Math.ceil(ms / 50); i += 1) {
    await act(async () => {
      vi.advanceTimersByTime(50);
    });
  }
}

const guideShown = () => document.querySelector('[data-interface-guide]')?.getAttribute('data-interface-guide') ?? null;
const stepTitle = () => document.querySelector('[data-interface-guide] span:last-child')?.textContent ?? null;
const press = (name: string) => fireEvent.click(screen.getByRole('button', { name }));

describe('InterfaceGuideProvider', () => {
  it('draws no frames while a shown card waits, and reacts to a change of the page after it', async () => {
    setup();
    await settle(800);
    expect(stepTitle()).toBe('在这里管理清单');
    const frames = vi.spyOn(window, 'requestAnimationFrame');
    await settle(1_000);
    expect(frames).not.toHaveBeenCalled();
    // The target goes away: the change alone ends the step, no frame loop needed.
    act(() => document.querySelector('[data-guide="task-lists"]')?.removeAttribute('data-guide'));
    await settle(600);
    expect(guideShown()).toBeNull();
  });

  it('starts the first unseen guide of the page after the quiet period, then the next one once it is completed', async () => {
    const { store } = setup();
    await settle(500);
    expect(guideShown()).toBeNull();
    await settle(300);
    expect(guideShown()).toBe('tasks');
    expect(stepTitle()).toBe('在这里管理清单');
    press('下一步');
    await settle();
    expect(stepTitle()).toBe('创建自己的清单');
    press('知道了');
    await settle();
    expect(store.load('u1')).toEqual({ tasks: 'completed' });

    // The todo view's guide opens the "more" menu for its second step.
    await settle();
    expect(guideShown()).toBe('todo-view');
    expect(screen.queryByRole('menu')).toBeNull();
    press('查看菜单');
    await settle();
    expect(screen.getByRole('menu')).toBeTruthy();
    expect(stepTitle()).toBe('选择适合你的视图');
    press('跳过');
    await settle();
    expect(screen.queryByRole('menu')).toBeNull();
    expect(store.load('u1')).toEqual({ tasks: 'completed', 'todo-view': 'skipped' });
  });

  it('after a skip no other guide starts until the page is entered again', async () => {
    const { store, goTo } = setup();
    await settle();
    expect(guideShown()).toBe('tasks');
    fireEvent.keyDown(window, { key: 'Escape' });
    await settle(1500);
    expect(guideShown()).toBeNull();
    expect(store.load('u1')).toEqual({ tasks: 'skipped' });

    goTo('focus');
    await settle();
    goTo('tasks');
    await settle();
    expect(guideShown()).toBe('todo-view');
  });

  it('swallows the frame shortcuts while a step shows', async () => {
    setup();
    await settle();
    const seen = vi.fn();
    document.addEventListener('keydown', seen);
    fireEvent.keyDown(document.body, { key: 'k', ctrlKey: true });
    fireEvent.keyDown(document.body, { key: ',', metaKey: true });
    fireEvent.keyDown(document.body, { key: '2', ctrlKey: true });
    fireEvent.keyDown(document.body, { key: 'x' });
    document.removeEventListener('keydown', seen);
    expect(seen.mock.calls.map(([e]) => (e as KeyboardEvent).key)).toEqual(['x']);
  });

  it('ends without a result when a dialog opens, and starts again on a later visit', async () => {
    const { store, goTo } = setup();
    await settle();
    expect(guideShown()).toBe('tasks');
    const dialog = document.body.appendChild(document.createElement('div'));
    dialog.setAttribute('role', 'dialog');
    await settle(100);
    expect(guideShown()).toBeNull();
    expect(store.load('u1')).toEqual({});
    dialog.remove();
    goTo('focus');
    await settle();
    goTo('tasks');
    await settle();
    expect(guideShown()).toBe('tasks');
  });

  it('replay forgets the page and navigates to it', async () => {
    const { store, onNavigate } = setup();
    store.save('u1', { tasks: 'completed', 'todo-view': 'skipped', focus: 'completed' });
    await settle();
    expect(guideShown()).toBeNull();
    press('replay');
    expect(onNavigate).toHaveBeenCalledWith('tasks');
    expect(store.load('u1')).toEqual({ focus: 'completed' });
    await settle();
    expect(guideShown()).toBe('tasks');
  });
});
