// Desktop route of the signed-in main window: the real host against a fresh kavro_service at
// the build's own service address. A user signs in (the record the store keeps after a
// sign-in, obtained through the service's test hook), walks every rail entry by mouse and by
// Ctrl+1..9, switches the display mode and the colour scheme, reloads a deep path and signs
// out from the account menu. Screenshots of the screen show the frame light and dark. Then a
// user with a day another device wrote starts on 今天, ticks a todo and checks a plan in there, and
// walks the schedule's views; screens of the today page and the month light and dark.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { signInOnFreshService, signOut } from './harness.mjs';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { serviceAs } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);
const { RAIL, AUTH_KEY } = await import(pathToFileURL(join(browserSuite, 'main_frame_page.mjs')).href);
const { seedToday, TODAY } = await import(pathToFileURL(join(browserSuite, 'today_page.mjs')).href);

export function frameTests(helpers) {
  const { browser, use, invoke, eventually } = helpers;
  const shots = join(dirname(process.env.KAVRO_E2E_REPORT), 'screens');
  let service = null;

  const shown = () =>
    browser.execute(() => ({
      path: location.pathname,
      active: document.querySelector('.app-root:not([inert]) [data-nav-id][data-active="true"]')?.getAttribute('data-nav-id') ?? null,
      empty: Boolean(document.querySelector('[data-empty-frame]')),
    }));
  const railIds = () => browser.execute(() => [...document.querySelectorAll('[data-nav-id]')].map((e) => e.getAttribute('data-nav-id')));
  // Waits until the frame shows `expected`: the path changes a moment before the page is drawn.
  const expectShown = async (expected) => {
    const seen = await eventually(shown, (s) => JSON.stringify(s) === JSON.stringify(expected), 10000);
    assert.deepEqual(seen, expected);
  };
  const chooseMode = async (label) => {
    await browser.$('[data-guide="display-mode"]').click();
    const item = await browser.$(`//li[@role="menuitem"][normalize-space(.)="${label}"]`);
    await item.waitForDisplayed({ timeout: 5000 });
    // A click while the menu still slides in can miss it.
    await settleScreen();
    await item.click();
  };
  const toast = () => eventually(() => browser.execute(() => document.querySelector('.toast')?.textContent ?? ''), (t) => t !== '');
  const screen = (name) => {
    mkdirSync(shots, { recursive: true });
    execFileSync('import', ['-window', 'root', join(shots, name)]);
  };

  return [
    {
      name: 'frame: a new user signs in and every rail entry opens by mouse and by Ctrl+1..9',
      fn: async () => {
        // A user who has been through the interface guides: none covers the frame. The page main
        // shows is reloaded, at the size it has, so the frame opens where a signed-in user lands.
        ({ service } = await signInOnFreshService(helpers, { email: 'desktop-frame@kavro.test', path: null, size: null }));
        await expectShown({ path: '/app/today', active: 'today', empty: false });
        assert.deepEqual(await railIds(), RAIL.map(([id]) => id));
        // Inside the host the system draws the window buttons: the page's dots are hidden.
        assert.equal(await browser.execute(() => getComputedStyle(document.querySelector('[data-app-shell] header [aria-hidden]')).visibility), 'hidden');

        for (const [id, , path] of [...RAIL].reverse()) {
          await browser.$(`button[data-nav-id="${id}"]`).click();
          await expectShown({ path, active: id, empty: false });
        }
        for (const [index, [id, , path]] of RAIL.entries()) {
          await browser.keys(['Control', String(index + 1)]);
          await expectShown({ path, active: id, empty: false });
        }
        await browser.keys(['Control', '9']);
        await browser.keys(['Control', 'Shift', '1']);
        assert.equal((await shown()).path, '/app/records');
      },
    },
    {
      name: 'frame: display modes, the colour scheme (screenshots light and dark), a deep reload and the sign-out',
      fn: async () => {
        try {
          await displayModesToSignOut();
        } finally {
          // Whatever happened, the suites after this one start signed out.
          await signOut(helpers, service, ['ziruvivuvu_display_modes']);
          service = null;
        }
      },
    },
    {
      name: 'frame: the day another device wrote opens on 今天, is ticked and checked in there, and the schedule walks its views',
      fn: async () => {
        try {
          await todayAndSchedule();
        } finally {
          await signOut(helpers, service);
          service = null;
        }
      },
    },
  ];

  async function todayAndSchedule() {
    const started = await signInOnFreshService(helpers, { email: 'desktop-today@kavro.test', seed: (at, user) => seedToday(at, user.token), path: null, size: null });
    const { base, record } = started;
    service = started.service;
    await expectShown({ path: '/app/today', active: 'today', empty: false });

    const rowsShown = () =>
      browser.execute(() => {
        const page = document.querySelector('[data-testid="today-page"]');
        const names = (kind) => [...(page?.querySelectorAll(`[data-testid="today-${kind}"]`) ?? [])].map((e) => e.getAttribute('aria-label') ?? e.querySelector('[aria-label]')?.getAttribute('aria-label')).sort();
        return { todo: names('todo'), plan: names('plan'), event: names('event'), countdown: names('countdown') };
      });
    const shownNow = await eventually(rowsShown, (r) => r.todo.length === 3 && r.plan.length === 1, 15000);
    assert.deepEqual(shownNow, {
      todo: Object.values(TODAY.todos).sort(),
      plan: [TODAY.plan],
      event: [TODAY.event],
      countdown: [TODAY.countdown],
    });
    // However wide the window, the todo, plan and overview columns never draw over each other.
    const overlaps = await browser.execute(() => {
      const boxes = ['section[aria-label="待办"]', 'section[aria-label="计划与事件"]', 'aside[aria-label="今日概览"]'].map((s) => [s, document.querySelector(`[data-testid="today-page"] ${s}`).getBoundingClientRect()]);
      const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      return boxes.flatMap(([s, a], i) => boxes.slice(i + 1).filter(([, b]) => meet(a, b)).map(([t]) => `${s} / ${t}`));
    });
    assert.deepEqual(overlaps, []);
    await settleScreen();
    screen('host-today-light.png');
    await setScheme(true);
    screen('host-today-dark.png');
    await setScheme(false);

    await browser.$(`input[type="checkbox"][aria-label="完成待办：${TODAY.todos.report}"]`).click();
    const left = await eventually(rowsShown, (r) => !r.todo.includes(TODAY.todos.report), 10000);
    assert.deepEqual(left.todo, [TODAY.todos.rent, TODAY.todos.words].sort());
    await browser.$(`//*[@data-testid="today-plan"][.//*[@aria-label="${TODAY.plan}"]]//button[@aria-label="添加计划记录"]`).click();
    const save = await browser.$('//div[@role="dialog"]//button[normalize-space(.)="保存记录"]');
    await save.waitForDisplayed({ timeout: 10000 });
    // A click while the dialog still zooms in does nothing.
    await settleScreen();
    await save.click();
    const complete = await eventually(() => browser.execute(() => document.querySelector('[data-testid="today-plan"]')?.getAttribute('data-complete')), (c) => c === 'true', 10000);
    assert.equal(complete, 'true');
    const onService = async () => {
      const todos = (await serviceAs(base, record.token, 'api/todo/sync-download')).todos;
      const checkIns = (await serviceAs(base, record.token, 'api/goal/sync-download')).plan_completion_records;
      return {
        ticked: todos.find((t) => t.id === 't-report')?.is_completed === true,
        checkedIn: checkIns.some((r) => r.plan_id === 'p-read' && r.status === 'active'),
      };
    };
    assert.deepEqual(await eventually(onService, (s) => s.ticked && s.checkedIn, 15000), { ticked: true, checkedIn: true });

    await browser.$('button[data-nav-id="view"]').click();
    await expectShown({ path: '/app/view', active: 'view', empty: false });
    const viewShows = (view, text) =>
      eventually(
        () => browser.execute((v, t) => document.querySelector(`[data-testid="view-page"] [data-view="${v}"]`)?.textContent.includes(t) ?? false, view, text),
        Boolean,
        10000,
      );
    for (const [label, view] of [['列表', 'list'], ['时间线', 'timeline'], ['日', 'day'], ['周', 'week'], ['月', 'month']]) {
      await browser.$(`//*[@role="tablist"][@aria-label="回顾视图"]//*[@role="tab"][normalize-space(.)="${label}"]`).click();
      assert.ok(await viewShows(view, TODAY.event), `the ${view} view shows this morning's ${TODAY.event}`);
    }
    const dateLabel = () => browser.execute(() => document.querySelector('[data-testid="view-date-label"]')?.textContent ?? '');
    const monthOf = (d) => `${d.getFullYear()}年${d.getMonth() + 1}月`;
    const now = new Date();
    assert.equal(await dateLabel(), monthOf(now));
    await settleScreen();
    screen('host-view-month-light.png');
    await setScheme(true);
    screen('host-view-month-dark.png');
    await setScheme(false);
    await browser.$('button[aria-label="下一段"]').click();
    const next = monthOf(new Date(now.getFullYear(), now.getMonth() + 1, 1));
    assert.equal(await eventually(dateLabel, (l) => l === next), next);
    await browser.$('button[aria-label="上一段"]').click();
    assert.equal(await eventually(dateLabel, (l) => l === monthOf(now)), monthOf(now));
    assert.ok(await viewShows('month', TODAY.event), 'back on this month its records show again');
  }

  async function setScheme(dark) {
    await browser.$(`button[aria-label="${dark ? '切换到深色模式' : '切换到浅色模式'}"]`).click();
    const want = dark ? 'dark' : 'light';
    assert.equal(await eventually(() => browser.execute(() => document.body.dataset.colorScheme), (s) => s === want), want);
    await settleScreen();
  }

  // The screen is taken once nothing on the page is still moving.
  async function settleScreen() {
    await eventually(() => browser.execute(() => document.getAnimations().every((a) => a.playState !== 'running')), Boolean, 3000);
  }

  async function displayModesToSignOut() {
    await use('main');
    await chooseMode('工作模式');
    // A mode never set up asks for its contents first; saving switches to it.
    const save = await browser.$('//div[@role="dialog"]//button[normalize-space(.)="保存并切换"]');
    await save.waitForDisplayed({ timeout: 10000 });
    // A click while the dialog still zooms in does nothing.
    await settleScreen();
    await save.click();
    const ids = await eventually(railIds, (r) => !r.includes('jar'));
    assert.deepEqual(ids, RAIL.map(([id]) => id).filter((id) => id !== 'jar'));
    assert.equal(await browser.$('[data-guide="display-mode"]').getAttribute('title'), '显示模式：工作模式');
    await browser.keys(['Control', '2']);
    await expectShown({ path: '/app/tasks', active: 'tasks', empty: true });
    await chooseMode('标准模式');
    await eventually(railIds, (r) => r.includes('jar'));

    await browser.$('button[data-nav-id="today"]').click();
    await expectShown({ path: '/app/today', active: 'today', empty: false });
    // Wait for the menu to close before the screen is taken.
    await eventually(() => browser.execute(() => !document.querySelector('.ant-dropdown:not(.ant-dropdown-hidden)')), Boolean);
    screen('host-frame-light.png');
    await browser.$('button[aria-label="切换到深色模式"]').click();
    const scheme = await eventually(() => browser.execute(() => document.body.dataset.colorScheme), (s) => s === 'dark');
    assert.equal(scheme, 'dark');
    screen('host-frame-dark.png');
    // The focus room page opens its directory (a fresh service has no room yet).
    await browser.$('button[data-nav-id="group"]').click();
    await browser.$('//button[normalize-space(.)="加入自习室"]').click();
    await browser.$('//*[normalize-space(text())="未找到相关自习室"]').waitForDisplayed({ timeout: 10000 });
    screen('host-rooms-directory-dark.png');
    await browser.$('button[aria-label="切换到浅色模式"]').click();
    assert.equal(await eventually(() => browser.execute(() => document.body.dataset.colorScheme), (s) => s === 'light'), 'light');
    screen('host-rooms-directory-light.png');

    await browser.execute(() => location.assign('/app/stats/focus'));
    await expectShown({ path: '/app/stats/focus', active: 'stats', empty: false });
    await browser.refresh();
    await expectShown({ path: '/app/stats/focus', active: 'stats', empty: false });
    // The statistics page reached by its path: the focus tab is drawn, a tab button goes to the todos.
    await eventually(() => browser.execute(() => Boolean(document.querySelector('section[aria-label="专注统计"]'))), Boolean, 10000);
    await browser.$('//div[@role="tablist"][@aria-label="统计类型"]//button[normalize-space(.)="待办统计"]').click();
    await expectShown({ path: '/app/stats/todos', active: 'stats', empty: false });
    assert.ok(await eventually(() => browser.execute(() => Boolean(document.querySelector('section[aria-label="待办统计"]'))), Boolean, 10000));
    screen('host-stats-todos-light.png');
    await browser.$('//div[@role="tablist"][@aria-label="统计类型"]//button[normalize-space(.)="专注统计"]').click();
    await browser.$('button[aria-label="切换到深色模式"]').click();
    await eventually(() => browser.execute(() => document.body.dataset.colorScheme), (s) => s === 'dark');
    screen('host-stats-focus-dark.png');
    await browser.$('button[aria-label="切换到浅色模式"]').click();
    await eventually(() => browser.execute(() => document.body.dataset.colorScheme), (s) => s === 'light');

    await browser.$('button[aria-label="账号菜单"]').click();
    const out = await browser.$('//li[@role="menuitem"][normalize-space(.)="退出登录"]');
    await out.waitForDisplayed({ timeout: 5000 });
    await out.click();
    await expectShown({ path: '/login', active: null, empty: false });
    assert.equal(await browser.execute((key) => localStorage.getItem(key), AUTH_KEY), null);
  }
}
