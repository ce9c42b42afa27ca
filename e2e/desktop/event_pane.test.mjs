// Desktop route of the event pane, joined to the desktop suite's session: the real host against a
// fresh kavro_service at the build's own address, holding what another device recorded. A user
// opens a normal list, selects an event with records and sessions, reads each tab (screens of the
// host window at its smallest size, light and dark), deletes a record from its context menu, adds
// one from the floating button and edits it from its context menu,
// switches the timeline to one property, sets and clears a push reminder, archives the event and
// moves another event to another list; the service holds each change.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { signInOnFreshService, signOut } from './harness.mjs';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { JOURNAL, seedEventJournal, serviceReminder, serviceRows } = await import(pathToFileURL(join(browserSuite, 'event_fixture.mjs')).href);

export function eventPaneTests(helpers) {
  const { browser, eventually } = helpers;
  const shots = join(dirname(process.env.KAVRO_E2E_REPORT), 'screens');
  const { names, events, lists } = JOURNAL;
  let service = null;
  let record = null;

  const shot = (name) => {
    mkdirSync(shots, { recursive: true });
    execFileSync('import', ['-window', 'root', join(shots, `desktop-event-pane-${name}.png`)]);
  };
  const until = async (what, read, ms = 15_000) => {
    const value = await eventually(read, Boolean, ms);
    if (!value) {
      const page = await browser.execute(() => `${innerWidth}×${innerHeight}: ${document.body.innerText.slice(0, 300)}`);
      throw new Error(`timed out waiting for ${what}; page: ${JSON.stringify(page)}`);
    }
    return value;
  };
  const PANE = '//*[@data-testid="event-detail-column"]//*[@data-pane-frame]';
  const inPane = (xpath) => browser.$(`${PANE}${xpath}`);
  const card = (name) => `//*[@data-event-id][@aria-label="${name}"]`;
  const exists = (xpath) => browser.$(xpath).isExisting();
  const gone = (xpath) => browser.$(xpath).isExisting().then((found) => !found);
  const clickWhenThere = async (what, xpath) => (await until(what, async () => ((await exists(xpath)) ? browser.$(xpath) : null))).click();
  const paneText = () => browser.execute(() => document.querySelector('[data-testid="event-detail-column"] [data-pane-frame]')?.textContent ?? '');
  const tab = (name) => clickWhenThere(`the tab ${name}`, `${PANE}//*[@role="tab"][normalize-space(.)="${name}"]`);
  // An item with a submenu ends with its arrow.
  const menuItem = (name) => clickWhenThere(`the menu item ${name}`, `//*[@role="menuitem"][normalize-space(.)="${name}" or normalize-space(.)="${name}▸"]`);
  const paneMenu = async (item) => {
    await (await inPane('//button[@aria-label="更多操作"]')).click();
    await menuItem(item);
  };
  const dialog = (name) => `//*[@role="dialog"][@aria-label="${name}" or .//*[normalize-space(.)="${name}"][self::h3 or self::div[contains(@class, "ant-modal-title")]]]`;
  const answer = async (question, button) => {
    await until(`the question ${question}`, () => exists(dialog(question)));
    // The dialog zooms in: a click during it lands on the mask.
    await settled();
    await clickWhenThere(`the question ${question}`, `${dialog(question)}//button[normalize-space(.)="${button}"]`);
    await until(`the question ${question} gone`, () => gone(dialog(question)));
  };
  const scheme = async (dark) => {
    await (await browser.$(`button[aria-label="${dark ? '切换到深色模式' : '切换到浅色模式'}"]`)).click();
    await until('the colour scheme', () => browser.execute((d) => document.body.dataset.colorScheme === (d ? 'dark' : 'light'), dark));
  };
  const settled = () => until('no running animation', () => browser.execute(() => document.getAnimations().every((a) => a.playState !== 'running')));
  const rows = (domain, key) => serviceRows(service.base, record.token, domain, key);

  return [
    {
      name: 'event pane: the journal of another device, each tab of the pane light and dark, a record deleted, added and edited',
      fn: async () => {
        // A user who has been through the interface guides: none covers the pane.
        ({ service, record } = await signInOnFreshService(helpers, { email: 'desktop-journal@kavro.test', seed: (base, user) => seedEventJournal(base, user.token) }));
        await clickWhenThere('the list', `//*[@data-list-id][contains(., "${names.life}")]`);
        await until('the event cards', () => exists(card(names.lunch)));
        // The pane sits beside the list only once the window's new size has reached the page; a
        // card clicked before opens its pane in a drawer over the whole window instead.
        await until('the list beside its pane', () => exists('//*[@data-testid="event-detail-column"]'));
        assert.ok(await exists(`${card(names.run)}//button[@aria-label="快速记录"]`));
        assert.ok(await exists(`${card(names.read)}//button[@aria-label="进入专注"]`));
        await (await browser.$(card(names.lunch))).click({ x: -80, y: -20 });
        await until('the pane', async () => (await paneText()).includes('7 次记录 · 3 次专注'));
        const tabs = await browser.execute(() => [...document.querySelectorAll('[data-testid="event-detail-column"] [role="tab"]')].map((t) => t.textContent));
        assert.deepEqual(tabs, ['时间线', '日历', '事件统计', '专注统计']);

        const read = [
          ['时间线', 'timeline', '专注感悟: 一口气把面吃完了'],
          ['日历', 'calendar', '专注时长:50分钟'],
          ['事件统计', 'stats', '记录次数热力图'],
          ['专注统计', 'focus', '近 14 天专注趋势'],
        ];
        for (const dark of [false, true]) {
          if (dark) await scheme(true);
          for (const [name, file, text] of read) {
            await tab(name);
            await until(`the ${name} tab`, async () => (await paneText()).includes(text));
            await settled();
            shot(`${file}-${dark ? 'dark' : 'light'}`);
          }
        }
        await scheme(false);
        // The charts of the statistics, scrolled into view one after another.
        await tab('事件统计');
        for (const [chart, n] of [['line', 0], ['donut', 0], ['donut', 1]]) {
          await browser.execute((c, i) => document.querySelectorAll(`[data-testid="event-detail-column"] [data-chart="${c}"]`)[i]?.scrollIntoView({ block: 'center' }), chart, n);
          await settled();
          shot(`chart-${chart}-${n}-light`);
        }

        await tab('时间线');
        const entry = `${PANE}//*[@aria-label="时间线"]//button[contains(., "太咸")]`;
        await (await until('the record', async () => ((await exists(entry)) ? browser.$(entry) : null))).click({ button: 'right' });
        await menuItem('删除');
        await answer('删除记录', '删除');
        await until('the record gone', () => gone(entry));
        await until('the deletion on the service', async () => (await rows('event', 'event_records')).find((r) => r.id === 'r-lunch-4')?.status === 'deleted');

        // A record from the floating button, then its amount changed from its context menu.
        const amount = async (editor, value) => {
          // Found afresh at each use: the dialog may draw its field again while it opens.
          const field = `${dialog(editor)}//input[@aria-label="金额"]`;
          // A click while the dialog zooms in lands where the field is not yet: on the mask, which
          // closes the dialog, or beside the field, and the keys then go to another field.
          await until(`the dialog ${editor} zoomed in`, () => browser.execute((x) => {
            const shown = document.evaluate(x, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
            return Boolean(shown) && !/-(appear|enter)\b/.test(shown.className);
          }, dialog(editor)));
          await browser.$(field).click();
          await until('the amount field focused', () => browser.execute((x) => document.evaluate(x, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue === document.activeElement, field));
          // One key per call: the driver merges a key sent twice in one call.
          const text = await browser.$(field).getValue();
          for (let i = text.length; i > 0; i -= 1) await browser.keys('Backspace');
          await browser.$(field).addValue(value);
          await until(`the amount ${value} typed`, async () => (await browser.$(field).getValue()) === value);
        };
        const amountOf = (r) => JSON.parse(r.property_values)['p-amount'];
        await (await inPane('//button[@aria-label="添加事件记录"]')).click();
        await amount('新建事件记录', '66');
        await settled();
        shot('record-new-light');
        await (await browser.$(`${dialog('新建事件记录')}//button[normalize-space(.)="保存记录"]`)).click();
        await until('the editor closed', () => gone(dialog('新建事件记录')));
        const added = `${PANE}//*[@aria-label="时间线"]//button[contains(., "金额:66 元")]`;
        await (await until('the new record', async () => ((await exists(added)) ? browser.$(added) : null))).click({ button: 'right' });
        const saved = await until('the new record on the service', async () => (await rows('event', 'event_records')).find((r) => r.event_id === events.lunch && amountOf(r) === '66'));
        await menuItem('编辑');
        await amount('编辑事件记录', '68');
        await (await browser.$(`${dialog('编辑事件记录')}//button[normalize-space(.)="保存修改"]`)).click();
        await until('the edited record', () => exists(`${PANE}//*[@aria-label="时间线"]//button[contains(., "金额:68 元")]`));
        await until('the edit on the service', async () => amountOf((await rows('event', 'event_records')).find((r) => r.id === saved.id)) === '68');
      },
    },
    {
      name: 'event pane: the compact timeline, a reminder set and cleared, an archive and a move, each on the service',
      fn: async () => {
        try {
          await (await inPane('//button[@aria-label="时间线显示设置"]')).click();
          await clickWhenThere('the compact mode', `${dialog('时间线显示设置')}//*[@role="tab"][normalize-space(.)="简洁"]`);
          await (await browser.$(`${dialog('时间线显示设置')}//*[@role="radio"][normalize-space(.)="备注"]`)).click();
          await (await browser.$(`${dialog('时间线显示设置')}//button[normalize-space(.)="确认"]`)).click();
          await until('only the chosen property', async () => {
            const text = await paneText();
            return text.includes('备注:牛肉面') && !text.includes('金额:');
          });
          await until('the property stored in the event', async () => {
            const lunch = (await rows('event', 'event_items')).find((e) => e.id === events.lunch);
            return JSON.parse(lunch.extra_info).timeline_display_property_id === 'p-note';
          });

          await paneMenu('提醒设置');
          const sheet = dialog('提醒设置');
          await clickWhenThere('the weekday', `${sheet}//button[normalize-space(.)="日"]`);
          await until('the summary', () => exists(`${sheet}//*[contains(., "每周一、二、三、四、五、六 09:00")]`));
          await settled();
          shot('reminder-light');
          await (await browser.$(`${sheet}//button[normalize-space(.)="保存"]`)).click();
          await until('the dialog closed', () => gone(sheet));
          const saved = await until('the reminder on the service', () => serviceReminder(service.base, record.token, events.lunch));
          assert.deepEqual(saved.weekDays, [1, 2, 3, 4, 5, 6]);
          await paneMenu('提醒设置');
          await clickWhenThere('关闭提醒', `${sheet}//button[normalize-space(.)="关闭提醒"]`);
          await until('the dialog closed', () => gone(sheet));
          assert.deepEqual((await serviceReminder(service.base, record.token, events.lunch)).times, []);

          await (await browser.$(card(names.run))).click({ x: -80, y: -20 });
          await until('the pane of the other event', async () => (await paneText()).includes('1 次记录'));
          await paneMenu('归档');
          await answer('归档事件', '归档');
          await until('the card gone', () => gone(card(names.run)));
          await until('the archive on the service', async () => (await rows('event', 'event_items')).find((e) => e.id === events.run)?.status === 'archived');

          await (await browser.$(card(names.read))).click({ button: 'right', x: -80, y: -20 });
          await menuItem('移动到');
          await menuItem(names.sport);
          await until('the card moved away', () => gone(card(names.read)));
          await until('the move on the service', async () => (await rows('event', 'event_items')).find((e) => e.id === events.read)?.task_list_id === lists.sport);
          await clickWhenThere('the other list', `//*[@data-list-id][contains(., "${names.sport}")]`);
          await until('the card in its new list', () => exists(card(names.read)));
        } finally {
          await signOut(helpers, service);
          service = null;
        }
      },
    },
  ];
}
