import { setPageBridge } from '../core/bridge';
import { waitFor } from '@testing-library/react';
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  FONT_LEVEL_KEY, applyFontLevel, fontLevelZoom, setFontLevel, REDUCED_EFFECTS_KEY, REDUCED_EFFECTS_SESSION_KEY, applyRenderingEffects,
  readOverride, shouldStartWindowDrag,
} from '../ui';
import { startWindow, type StartedWindow } from './start_window';

// What the code takes for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 11, 18, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

// The first load of a window's chunk transforms its modules in the test run.
const LOAD_WAIT = { timeout: 15_000 };

type Invocation = [string, object];

// A stand-in for the host's injected bridge that records every call.
function installFakeIpc(label = 'main', fail = false) {
  const calls: Invocation[] = [];
  const ipc = {
    label,
    invoke: vi.fn((command: string, args: object = {}) => {
      calls.push([command, args]);
      return fail ? Promise.reject('refused') : Promise.resolve(null);
    }),
    listen: vi.fn(async () => () => undefined),
    emit: vi.fn(async () => undefined),
  };
  (window as unknown as { __KAVRO_IPC__?: unknown }).__KAVRO_IPC__ = ipc;
  setPageBridge(null);
  return calls;
}

function removeFakeIpc() {
  delete (window as unknown as { __KAVRO_IPC__?: unknown }).__KAVRO_IPC__;
  setPageBridge(null);
}

function resetDocument() {
  document.documentElement.removeAttribute('class');
  document.documentElement.removeAttribute('data-reduced-effects');
  document.body.removeAttribute('data-tray-window');
  document.body.removeAttribute('data-focus-float');
  document.body.innerHTML = '<div id="app"></div>';
}

const flush = () => act(async () => {
  await Promise.resolve();
});

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  // Full effects without watching the frames.
  localStorage.setItem(REDUCED_EFFECTS_KEY, '0');
  resetDocument();
});
afterEach(() => {
  removeFakeIpc();
  window.history.replaceState(null, '', '/');
});

describe('window start-up', () => {
  let started: StartedWindow | null = null;
  afterEach(() => {
    act(() => started?.stop());
    started = null;
  });

  function start(search: string) {
    window.history.replaceState(null, '', `/${search}`);
    act(() => {
      started = startWindow();
    });
    return started!;
  }

  async function viewOf(kind: string) {
    await waitFor(() => expect(document.querySelector(`[data-window-kind="${kind}"]`)).not.toBeNull(), LOAD_WAIT);
  }

  function pressOn(element: Element) {
    element.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0 }));
  }

  it.each([
    // search, kind, body attribute, lock scope, draggable
    ['?window=tray', 'tray', 'data-tray-window', 'auxiliary', false],
    ['?window=debug-storage', 'debug-storage', null, null, false],
    ['?window=focus-float', 'focus-float', 'data-focus-float', null, true],
    ['?window=other', 'main', null, 'main', true],
    ['', 'main', null, 'main', true],
  ])('%s starts the %s view', async (search, kind, bodyAttribute, lock, draggable) => {
    const calls = installFakeIpc();
    const { kind: started } = start(search);
    expect(started).toBe(kind);
    // Each kind's view is a chunk of its own: it comes once that has loaded.
    await viewOf(kind);
    expect(document.querySelectorAll('[data-window-kind]')).toHaveLength(1);
    for (const attribute of ['data-tray-window', 'data-focus-float']) {
      expect(document.body.getAttribute(attribute)).toBe(attribute === bodyAttribute ? '1' : null);
    }
    expect(document.querySelector('[data-lock-scope]')?.getAttribute('data-lock-scope') ?? null).toBe(lock);
    expect(document.documentElement.classList.contains('desktop-runtime')).toBe(true);

    // A press on a drag region placed in any window: only an installed handler answers it.
    const probe = document.body.appendChild(document.createElement('div'));
    probe.setAttribute('data-window-drag-region', '');
    pressOn(probe);
    await flush();
    expect(calls.some(([command]) => command === 'plugin:window|start_dragging')).toBe(draggable);
  });

  it('in a plain browser: no desktop class and no drag handler', async () => {
    start('');
    await viewOf('main');
    const region = (await waitFor(() => {
      const found = document.querySelector('[data-window-drag-region]');
      expect(found).not.toBeNull();
      return found;
    }, LOAD_WAIT))!;
    const press = new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0 });
    region.dispatchEvent(press);
    await flush();
    expect(press.defaultPrevented).toBe(false);
    expect(document.documentElement.classList.contains('desktop-runtime')).toBe(false);
    expect(document.querySelector('[data-window-kind="main"]')).not.toBeNull();
  });

  it('applies the stored theme and font level at start', async () => {
    localStorage.setItem('ziruvivuvu_ui_prefs', JSON.stringify({ themeColor: 'VIOLET', colorScheme: 'dark' }));
    localStorage.setItem(FONT_LEVEL_KEY, 'LARGE');
    const calls = installFakeIpc();
    start('');
    await flush();
    expect(document.body.dataset.themeColor).toBe('VIOLET');
    expect(document.body.dataset.colorScheme).toBe('dark');
    expect(calls).toContainEqual(['plugin:webview|set_webview_zoom', { value: 1.3 }]);
  });

  it('decides the effects once the first frame is on screen', async () => {
    localStorage.setItem(REDUCED_EFFECTS_KEY, '1');
    start('?window=focus-float');
    expect(document.documentElement.getAttribute('data-reduced-effects')).toBeNull();
    await waitFor(() => expect(document.documentElement.getAttribute('data-reduced-effects')).toBe('1'));
  });

  it('stops with "App root not found" when the mount element is missing', () => {
    document.body.innerHTML = '';
    expect(() => startWindow()).toThrow('App root not found');
    expect(document.body.children).toHaveLength(0);
  });
});

describe('reduced effects', () => {
  /** Frames handed out by the test: `run(gaps)` plays the waiting frame and each next one after these gaps (ms). */
  function frames() {
    let waiting: ((t: number) => void) | null = null;
    let now = 1000;
    return {
      request: (cb: (t: number) => void) => {
        waiting = cb;
        return 1;
      },
      get waiting() {
        return waiting !== null;
      },
      run(gaps: number[]) {
        for (const gap of [0, ...gaps]) {
          const cb = waiting;
          waiting = null;
          now += gap;
          cb?.(now);
        }
      },
    };
  }
  const animate = () => document.body.dispatchEvent(new Event('animationstart', { bubbles: true }));
  const reduced = () => document.documentElement.getAttribute('data-reduced-effects') === '1';

  beforeEach(() => {
    localStorage.clear();
    sessionStorage.clear();
  });

  it.each([
    // the first animation's frame gaps, reduced
    ['steady 60 frames a second', [16, 17, 16, 17, 16, 17], false],
    ['6 frames a second, as in the loaded host', [160, 170, 150, 180, 165, 170], true],
    ['one long frame among quick ones', [16, 400, 17, 16, 17, 16], false],
  ])('%s', (_name, gaps, slow) => {
    const f = frames();
    const stop = applyRenderingEffects(window, f.request);
    expect(f.waiting).toBe(false);
    animate();
    f.run(gaps);
    expect(reduced()).toBe(slow);
    expect(sessionStorage.getItem(REDUCED_EFFECTS_SESSION_KEY)).toBe(slow ? '1' : '0');
    // Decided: a later animation measures nothing.
    animate();
    expect(f.waiting).toBe(false);
    stop();
  });

  it.each([
    // override, this session's decision, reduced at once
    ['0', '1', false],
    ['1', '0', true],
    [null, '1', true],
    ['true', '0', false],
  ])('override %s with the session holding %s', (override, session, slow) => {
    if (override !== null) localStorage.setItem(REDUCED_EFFECTS_KEY, override);
    sessionStorage.setItem(REDUCED_EFFECTS_SESSION_KEY, session);
    const f = frames();
    applyRenderingEffects(window, f.request);
    expect(reduced()).toBe(slow);
    animate();
    expect(f.waiting).toBe(false);
  });

  it('a page hidden while measuring decides nothing and measures the next animation', () => {
    const f = frames();
    const stop = applyRenderingEffects(window, f.request);
    animate();
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    f.run([900, 900]);
    expect(sessionStorage.getItem(REDUCED_EFFECTS_SESSION_KEY)).toBeNull();
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
    animate();
    f.run([100, 100, 100, 100, 100, 100]);
    expect(reduced()).toBe(true);
    stop();
  });

  it('counts a throwing storage as automatic and never removes the mark', () => {
    const spy = vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    expect(readOverride()).toBeNull();
    spy.mockRestore();
    document.documentElement.setAttribute('data-reduced-effects', '1');
    localStorage.setItem(REDUCED_EFFECTS_KEY, '0');
    applyRenderingEffects();
    expect(reduced()).toBe(true);
  });
});

describe('shouldStartWindowDrag', () => {
  beforeEach(() => {
    document.body.innerHTML = `
      <div data-window-drag-region id="bar">
        <span id="empty">title</span>
        <button id="button"><span id="inside-button">x</span></button>
        <div role="button" id="role-button"></div>
        <nav data-no-window-drag><span id="rail">rail</span></nav>
        <div contenteditable="true" id="editable"></div>
        <a href="#" id="link">link</a>
        <input id="field" />
      </div>
      <div id="outside"></div>`;
  });
  const el = (id: string) => document.getElementById(id)!;
  const press = (target: EventTarget | null, init: Partial<MouseEvent> = {}) => ({
    button: 0, metaKey: false, ctrlKey: false, altKey: false, shiftKey: false, target, ...init,
  });

  it.each([
    // name, target id (null: the document), held keys and button, starts a drag
    ['the empty bar', 'bar', {}, true],
    ['a text inside the bar', 'empty', {}, true],
    ['with Shift held', 'bar', { shiftKey: true }, false],
    ['with Ctrl held', 'bar', { ctrlKey: true }, false],
    ['with Alt held', 'bar', { altKey: true }, false],
    ['with Meta held', 'bar', { metaKey: true }, false],
    ['the right button', 'bar', { button: 2 }, false],
    ['a button in the bar', 'button', {}, false],
    ['a span inside that button', 'inside-button', {}, false],
    ['a role=button element', 'role-button', {}, false],
    ['a no-drag area', 'rail', {}, false],
    ['an editable area', 'editable', {}, false],
    ['a link', 'link', {}, false],
    ['an input', 'field', {}, false],
    ['outside any drag region', 'outside', {}, false],
    ['a target that is no element', null, {}, false],
  ])('%s', (_name, id, init, want) => {
    const target = id === null ? document : el(id);
    expect(target).not.toBeNull();
    expect(shouldStartWindowDrag(press(target, init) as MouseEvent)).toBe(want);
  });
});

describe('font level', () => {
  it.each([
    ['SMALL', 0.9],
    ['STANDARD', 1],
    ['MEDIUM', 1.15],
    ['LARGE', 1.3],
    ['HUGE', 1],
    ['', 1],
  ])('%s zooms to %s', async (level, zoom) => {
    expect(fontLevelZoom(level)).toBe(zoom);
    const calls = installFakeIpc();
    await applyFontLevel(level);
    expect(calls).toEqual([['plugin:webview|set_webview_zoom', { value: zoom }]]);
  });

  it('stores the chosen level, ignores a refused zoom and sets none in a browser', async () => {
    installFakeIpc('main', true);
    await expect(setFontLevel('MEDIUM')).resolves.toBeUndefined();
    expect(localStorage.getItem(FONT_LEVEL_KEY)).toBe('MEDIUM');
    removeFakeIpc();
    await expect(applyFontLevel()).resolves.toBeUndefined();
  });
});
