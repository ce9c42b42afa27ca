// Desktop end-to-end tests of the tray panel as a user meets it: the real XEmbed tray (trayer) that
// run.sh starts under Xvfb holds the status item, a click on it opens the panel, and the panel's ticks, quick adds and
// timer buttons reach the main window. The main window's data screens come later, so its side is
// the real tray bridge around a stand-in store whose contents the harness lists.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { harnessBundle } from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const shots = dirname(process.env.KAVRO_E2E_REPORT ?? join(tmpdir(), 'x'));
const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' }).trim();

export function trayPanelTests({ browser, use, invoke, eventually, sleep }) {
  let icon = null;

  const mainTodos = () =>
    browser.execute(() =>
      [...document.querySelectorAll('[data-testid=main-todo]')].map((li) => ({ name: li.dataset.name, done: li.dataset.done === 'true', due: li.dataset.due })),
    );
  const mainText = (id) => browser.execute((id) => document.querySelector(`[data-testid=${id}]`)?.textContent ?? null, id);
  const panelVisible = async () => (await invoke('plugin:window|is_visible', { label: 'tray-panel' })).ok;
  const screenshot = (name) => {
    const file = join(shots, `tray-panel-${name}.png`);
    execFileSync('import', ['-window', 'root', file]);
    console.log(`     screenshot ${file}`);
  };
  const tab = async (name) => {
    await use('tray-panel');
    await (await browser.$(`//*[@role="tab"][normalize-space()="${name}"]`)).click();
  };
  const button = async (name) => {
    const found = await browser.$(`//button[normalize-space()="${name}" or @aria-label="${name}" or @title="${name}"]`);
    await found.waitForDisplayed({ timeout: 5000 });
    await found.click();
  };
  const until = async (read, check, what, ms = 5000) => {
    const value = await eventually(read, check, ms);
    assert.ok(check(value), `${what}: ${JSON.stringify(value)}`);
    return value;
  };

  return [
    {
      name: 'tray panel: the status item sits in a real tray and a click on it opens the panel',
      fn: async () => {
        await use('main');
        await browser.execute((await harnessBundle(join(here, 'tray_harness/tray_main_harness.tsx'), 'kavroTrayHarness')).script);
        const id = await eventually(() => {
          try {
            return xdotool('search', '--name', '^番茄钟$').split('\n')[0];
          } catch {
            return null;
          }
        }, (found) => Boolean(found), 15000);
        assert.ok(id, 'no status item in the tray');
        // The tray grows around the icon once it embeds: wait until the icon stops moving.
        const where = () => {
          const g = Object.fromEntries(xdotool('getwindowgeometry', '--shell', id).split('\n').map((l) => l.split('=')));
          return { x: Number(g.X) + Math.floor(Number(g.WIDTH) / 2), y: Number(g.Y) + Math.floor(Number(g.HEIGHT) / 2), w: Number(g.WIDTH) };
        };
        let last = where();
        for (let stable = 0; stable < 3; ) {
          await sleep(300);
          const now = where();
          stable = now.w > 1 && now.x === last.x && now.y === last.y ? stable + 1 : 0;
          last = now;
        }
        icon = last;
        await invoke('tray_hide_panel');
        // A listener of this suite's own: earlier suites may have recorded this event too.
        await browser.executeAsync((done) => {
          window.__trayPanelShown = [];
          window.__KAVRO_IPC__.listen('tray-panel-shown', (p) => window.__trayPanelShown.push(p)).then(() => done(true));
        });
        const shown = () => browser.execute(() => window.__trayPanelShown);
        xdotool('mousemove', icon.x, icon.y, 'click', 1);
        // Off the icon again, so that its tooltip does not cover the panel in the screenshots.
        xdotool('mousemove', 900, 900);
        await until(shown, (s) => s.length === 1, 'tray-panel-shown');
        assert.deepEqual(await shown(), [null]);
        assert.equal(await panelVisible(), true);
        await use('tray-panel');
        const size = await browser.execute(() => [window.innerWidth, window.innerHeight]);
        // 1080 high screen: the work area less 24 is above 580, so the panel is 580 high.
        assert.deepEqual(size, [340, 580]);
      },
    },
    {
      name: 'tray panel: a tick in the panel completes the todo in the main window',
      fn: async () => {
        await tab('今天');
        const rows = await until(
          () => browser.execute(() => [...document.querySelectorAll('[data-testid=tray-todo-row]')].map((r) => r.textContent)),
          (r) => r.length === 2,
          'published todos',
        );
        assert.deepEqual(rows, ['写周报17:30', '背单词']);
        screenshot('today');
        await (await browser.$('//*[@data-testid="tray-todo-row"][contains(., "写周报")]//input')).click();
        await use('main');
        await until(mainTodos, (t) => t.find((x) => x.name === '写周报')?.done === true, 'main window todo');
        await use('tray-panel');
        await until(
          () => browser.execute(() => document.querySelector('[data-testid=tray-today-count]')?.textContent),
          (t) => t === '1 / 2',
          'panel count',
        );
      },
    },
    {
      name: 'tray panel: a quick add creates the todo in the main window, due today',
      fn: async () => {
        await use('tray-panel');
        const field = await browser.$('[aria-label="快速添加待办"]');
        await field.click();
        await field.setValue('买牛奶');
        await browser.keys('Enter');
        await use('main');
        const todos = await until(mainTodos, (t) => t.some((x) => x.name === '买牛奶'), 'main window todos');
        const today = await browser.execute(() => {
          const d = new Date();
          return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
        });
        assert.deepEqual(todos.find((x) => x.name === '买牛奶'), { name: '买牛奶', done: false, due: today });
        await use('tray-panel');
        await until(
          () => browser.execute(() => [...document.querySelectorAll('[data-testid=tray-todo-row]')].map((r) => r.textContent)),
          (r) => r.includes('买牛奶'),
          'panel rows',
        );
        assert.equal(await browser.$('[aria-label="快速添加待办"]').getValue(), '');
      },
    },
    {
      name: 'tray panel: start and pause in the panel, the main window follows; a short run records nothing',
      fn: async () => {
        await tab('专注');
        await until(() => browser.execute(() => document.body.textContent.includes('今天已专注 50 分钟 · 1 次')), (v) => v, 'today line');
        await button('开始专注');
        await use('main');
        await until(() => mainText('main-timer-status'), (s) => s === 'focusing', 'main after start');
        await use('tray-panel');
        await sleep(1200);
        screenshot('focus');
        await button('暂停');
        await use('main');
        await until(() => mainText('main-timer-status'), (s) => s === 'paused', 'main after pause');
        await use('tray-panel');
        assert.equal(await browser.execute(() => document.querySelector('[data-testid=tray-focus-status]')?.textContent), '已暂停');
        await button('结束');
        await use('main');
        await until(() => mainText('main-timer-status'), (s) => s === 'idle', 'main after the stop and reset');
        assert.equal(await mainText('main-sessions'), '1');
      },
    },
    {
      name: 'tray panel: the month calendar shows lunar labels and the agenda of today',
      fn: async () => {
        await tab('日历');
        await button('展开月历');
        const cells = await browser.execute(() =>
          [...document.querySelectorAll('[data-testid=tray-calendar-cell]')].map((c) => c.textContent),
        );
        assert.equal(cells.length, 42);
        const lunar = /初[一二三四五六七八九十]|十[一二三四五六七八九]|二十|廿[一二三四五六七八九]|三十|[正二三四五六七八九十冬腊]月/;
        assert.ok(cells.filter((c) => lunar.test(c)).length >= 20, JSON.stringify(cells));
        const agenda = await browser.execute(() => document.querySelector('[data-testid=tray-agenda-title]')?.textContent);
        assert.match(agenda, /^今天 · 周[日一二三四五六]$/);
        screenshot('calendar');
      },
    },
    {
      name: 'tray panel: a second click on the status item hides the panel',
      fn: async () => {
        await use('main');
        assert.equal(await panelVisible(), true);
        xdotool('mousemove', icon.x, icon.y, 'click', 1);
        await until(panelVisible, (v) => v === false, 'panel hidden');
      },
    },
  ];
}
