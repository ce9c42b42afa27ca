// Desktop route of the editors: the real host's main window at its minimum size against a fresh
// kavro_service at the build's own service address. A new user on an empty account creates a
// todo list with an icon found in the picker and a normal list, an event with two properties and
// a goal, records it from its card, adds todos from the quadrant's "新增" and from the quick
// entry's date chip, changes the list's icon and the event's quick record, and finds them again
// after a reload.
// Screens of the host window with the editors open, light and dark.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { signInOnFreshService, signOut } from './harness.mjs';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { until } = await import(pathToFileURL(join(browserSuite, 'support.mjs')).href);

const literal = (text) => (text.includes("'") ? `"${text}"` : `'${text}'`);
/** A dialog of the component library by its title: the nearest one around it, since a dialog opened from an editor sits inside it. */
const titled = (test) => `(//div[contains(@class,"ant-modal-title")][${test}]/ancestor::div[@role="dialog"][1])`;
const dialog = (title) => titled(`normalize-space(.)=${literal(title)}`);

export function editorsTests(helpers) {
  const { browser, use, invoke, eventually } = helpers;
  const shots = join(dirname(process.env.KAVRO_E2E_REPORT), 'screens');
  let service = null;
  let record = null;

  const rows = async (domain, wireKey) => {
    const response = await fetch(new URL(`api/${domain}/sync-download`, service.base), { headers: { Authorization: `Bearer ${record.token}` } });
    return (await response.json()).data[wireKey] ?? [];
  };
  const stored = (domain, wireKey, match) => until(`a stored ${wireKey} row`, async () => (await rows(domain, wireKey)).find(match), 15_000);
  const shown = (xpath, ms = 20_000) => eventually(() => browser.$(xpath).isDisplayed().catch(() => false), Boolean, ms);
  // Gone from the page or hidden in it.
  const gone = (xpath, ms = 10_000) => eventually(() => browser.$(xpath).isDisplayed().then((d) => !d, () => true), Boolean, ms);
  const click = async (xpath) => {
    assert.ok(await shown(xpath), `not shown: ${xpath}`);
    await browser.$(xpath).click().catch((error) => {
      throw new Error(`${xpath}: ${error.message}`);
    });
  };
  const button = (label, scope = '') => `${scope}//button[@aria-label=${literal(label)} or normalize-space(.)=${literal(label)}]`;
  const field = (label, scope = '') => `${scope}//*[(self::input or self::textarea) and @aria-label=${literal(label)}]`;
  // Emptied with the keys a user presses, then typed: the driver's own clearing bypasses the
  // page's form state. (The driver types Chinese only into a field that starts empty.)
  const type = async (xpath, text) => {
    assert.ok(await shown(xpath), `not shown: ${xpath}`);
    const input = browser.$(xpath);
    await input.click();
    const old = await input.getValue();
    await browser.keys('End');
    // One call per press: the driver merges a key sent twice in one call.
    for (let i = 0; i < old.length; i += 1) await browser.keys('Backspace');
    await input.addValue(text);
  };
  const listButton = (name) => `//button[@data-list-id][.//*[normalize-space(.)=${literal(name)}]]`;
  const eventCard = (name) => `//*[@data-event-id][.//*[normalize-space(.)=${literal(name)}]]`;
  const rightClick = async (xpath) => {
    assert.ok(await shown(xpath), `not shown: ${xpath}`);
    await browser.$(xpath).click({ button: 'right' });
  };
  const settled = () =>
    eventually(
      () => browser.execute(() => !document.querySelector('[class*="-appear"], [class*="-enter"], [class*="-leave"]') && document.getAnimations().every((a) => a.playState !== 'running')),
      Boolean,
    );
  // The host window as the screen shows it, cut from the whole screen.
  const screen = async (name) => {
    await settled();
    const { ok: at } = await invoke('plugin:window|outer_position');
    const { ok: size } = await invoke('plugin:window|outer_size');
    mkdirSync(shots, { recursive: true });
    execFileSync('import', ['-window', 'root', '-crop', `${size.width}x${size.height}+${at.x}+${at.y}`, '+repage', join(shots, `host-editors-${name}.png`)]);
  };
  // The picker's grid shows `key` drawn and no icon in it is still a placeholder (the whole icon
  // set arrives as a chunk of its own; until then an icon is a grey square).
  const iconsDrawn = (key) =>
    eventually(
      () =>
        browser.execute(
          (drawn) => document.querySelector(drawn) !== null && document.querySelector('[data-icon-key] [data-icon-pending]') === null,
          `[data-icon-key="${key}"] svg:not([data-icon-pending])`,
        ),
      Boolean,
      10_000,
    );
  /** "YYYY-MM-15" of the month after the page's current one (the schedule editor is one "下个月" away). */
  const nextMonthDay = () =>
    browser.execute(() => {
      const d = new Date();
      const next = new Date(d.getFullYear(), d.getMonth() + 1, 15);
      return `${next.getFullYear()}-${String(next.getMonth() + 1).padStart(2, '0')}-15`;
    });
  const pickScheduleDay = async (key) => {
    const editor = '//div[@role="dialog"][@aria-label="待办时间安排"]';
    assert.ok(await shown(editor));
    await click(button('下个月', editor));
    await click(`${editor}//*[@role="gridcell"][@aria-label="${key}"]`);
    await click(button('完成', editor));
    assert.ok(await gone(editor));
  };
  const pickIcon = async (editorXpath, search, key) => {
    await click(button('选择图标', editorXpath));
    const picker = titled('starts-with(normalize-space(.),"选择图标")');
    assert.ok(await shown(picker));
    await type(field('搜索图标', picker), search);
    await click(`${picker}//button[@data-icon-key="${key}"]`);
    assert.ok(await gone(picker));
  };

  return [
    {
      name: 'editors: a new user creates lists, an event with properties and a goal, a record and todos, and edits them',
      fn: async () => {
        // Past the interface guides: they are not what these steps drive.
        ({ service, record } = await signInOnFreshService(helpers, { email: 'desktop-editors@kavro.test' }));
        assert.ok(await shown('//*[normalize-space(.)="暂无清单"]', 20_000));
        await invoke('plugin:window|center');

        // A todo list with an icon found by a search in the picker.
        await click(button('新建清单'));
        const newList = dialog('新建清单');
        assert.ok(await shown(newList));
        await screen('list-new');
        await click(`${newList}//*[@role="radio"][.//*[normalize-space(text())="待办清单"]]`);
        await type(field('清单名称', newList), '桌面待办');
        await pickIcon(newList, '日历', 'mdi:calendar-heart');
        await click(button('保存清单', newList));
        assert.ok(await gone(newList));
        const todoList = await stored('task', 'task_lists', (l) => l.name === '桌面待办');
        assert.deepEqual([todoList.type, todoList.icon], ['TODO', 'mdi:calendar-heart']);

        // A normal list; from the todo list it starts as a todo list.
        await click(button('新建清单'));
        assert.ok(await shown(newList));
        assert.equal(await browser.$(`${newList}//*[@role="radio"][.//*[normalize-space(text())="待办清单"]]`).getAttribute('aria-checked'), 'true');
        await click(`${newList}//*[@role="radio"][.//*[normalize-space(text())="普通清单"]]`);
        await type(field('清单名称', newList), '桌面记录');
        await click(button('保存清单', newList));
        assert.ok(await gone(newList));
        assert.equal((await stored('task', 'task_lists', (l) => l.name === '桌面记录')).type, 'NORMAL');

        // An event with two properties and a goal.
        await click('//button[normalize-space(.)="新建"]');
        await click('//*[@role="menuitem"][normalize-space(.)="新建事件"]');
        const newEvent = dialog('新建事件');
        assert.ok(await shown(newEvent));
        await type(field('事件名称', newEvent), '跳绳');
        for (const [kind, name] of [['数字', '次数'], ['文本', '感受']]) {
          await click(button('添加属性', newEvent));
          await click(`//section[@aria-label="选择属性类型"]//button[./span[normalize-space(.)="${kind}"]]`);
          const panel = '//section[@aria-label="添加属性"]';
          await type(`${panel}//input[@placeholder="输入名称"]`, name);
          await click(`${panel}//button[normalize-space(.)="确定"]`);
          assert.ok(await gone(panel));
        }
        await click(`${newEvent}//button[.//*[normalize-space(.)="事件目标"]]`);
        const goal = dialog('目标设置');
        assert.ok(await shown(goal));
        await click(`${goal}//button[@role="switch"][@aria-label="启用目标"]`);
        await type(field('目标量', goal), '3');
        await click(button('保存目标设置', goal));
        assert.ok(await gone(goal));
        await screen('event-new');
        await click(button('保存事件', newEvent));
        assert.ok(await gone(newEvent));
        const event = await stored('event', 'event_items', (e) => e.name === '跳绳');
        assert.deepEqual(JSON.parse(event.dynamic_properties).map((p) => [p.name, p.type]), [['次数', 'NUMBER'], ['感受', 'TEXT']]);
        assert.deepEqual(JSON.parse(event.extra_info).eventGoal.targetAmount, 3);
        assert.match(event.color, /^#[0-9a-f]{6}$/i);

        // A record from the card's button, its end moved by +10.
        await click(`${eventCard('跳绳')}//button[@aria-label="新建记录"]`);
        const newRecord = dialog('新建事件记录');
        assert.ok(await shown(newRecord));
        await click(button('结束时间推后 10 分钟', newRecord));
        await type(field('次数', newRecord), '300');
        await screen('record-new');
        await click(button('保存记录', newRecord));
        assert.ok(await gone(newRecord));
        const saved = await stored('event', 'event_records', (r) => r.event_id === event.id);
        assert.equal(saved.end_timestamp - saved.start_timestamp, 55 * 60_000);

        // A todo from the quadrant's 新增 with a date, and one from the quick entry's chip.
        await click(listButton('桌面待办'));
        await click(button('待办视图与显示设置'));
        await click('//*[@role="menuitemradio"][contains(normalize-space(.),"四象限视图")]');
        await click(button('新增重要且紧急待办'));
        const newTodo = dialog('新建待办');
        assert.ok(await shown(newTodo));
        await type(field('待办名称', newTodo), '桌面周会');
        const day = await nextMonthDay();
        await click(`${newTodo}//button[starts-with(@aria-label,"日期：")]`);
        await screen('todo-new-schedule');
        await pickScheduleDay(day);
        await click(button('创建待办', newTodo));
        assert.ok(await gone(newTodo));
        const [y, m] = day.split('-').map(Number);
        const quadrantTodo = await stored('todo', 'todos', (t) => t.name === '桌面周会');
        assert.deepEqual([quadrantTodo.quadrant, quadrantTodo.due_date], ['URGENT_IMPORTANT', new Date(y, m - 1, 15).getTime()]);
        await click(button('待办视图与显示设置'));
        await click('//*[@role="menuitemradio"][contains(normalize-space(.),"列表视图")]');
        await type(field('新建待办'), '桌面报告');
        await click('//button[starts-with(@aria-label,"创建日期：")]');
        await pickScheduleDay(day);
        await browser.$(field('新建待办')).click();
        await browser.keys('Enter');
        assert.equal((await stored('todo', 'todos', (t) => t.name === '桌面报告')).due_date, new Date(y, m - 1, 15).getTime());

        // Edits: the list's icon from its menu, the event's quick record from its card's menu.
        await rightClick(listButton('桌面待办'));
        await click('//*[@role="menuitem"][normalize-space(.)="编辑"]');
        const editList = dialog('编辑清单');
        assert.ok(await shown(editList));
        await pickIcon(editList, 'book-heart', 'mdi:book-heart');
        await click(button('保存清单', editList));
        assert.ok(await gone(editList));
        await click(listButton('桌面记录'));
        await rightClick(eventCard('跳绳'));
        await click('//*[@role="menuitem"][normalize-space(.)="编辑"]');
        const editEvent = dialog('编辑事件');
        assert.ok(await shown(editEvent));
        await click(`${editEvent}//button[@role="switch"][@aria-label="启用快速记录"]`);
        await click(button('保存事件', editEvent));
        assert.ok(await gone(editEvent));
        await stored('event', 'event_items', (e) => e.id === event.id && e.is_quick_record === true);
        await stored('task', 'task_lists', (l) => l.id === todoList.id && l.icon === 'mdi:book-heart');

        // After a reload, the lists and the event come back.
        await browser.refresh();
        assert.ok(await shown(listButton('桌面待办'), 20_000));
        await click(listButton('桌面记录'));
        // The quick-record event's card now records at once.
        assert.ok(await shown(`${eventCard('跳绳')}//button[@aria-label="快速记录"]`));
      },
    },
    {
      name: 'editors: screens of the editors in the dark scheme, then signed out',
      fn: async () => {
        try {
          await use('main');
          await click(button('切换到深色模式'));
          await click(button('新建清单'));
          assert.ok(await shown(dialog('新建清单')));
          await click(button('选择图标', dialog('新建清单')));
          assert.ok(await iconsDrawn('mdi:folder-wrench'), 'the picker still shows placeholders for its icons');
          await screen('icon-picker-dark');
          await browser.keys('Escape');
          await browser.keys('Escape');
          assert.ok(await gone(dialog('新建清单')));
          await rightClick(eventCard('跳绳'));
          await click('//*[@role="menuitem"][normalize-space(.)="编辑"]');
          assert.ok(await shown(dialog('编辑事件')));
          await screen('event-edit-dark');
          await browser.keys('Escape');
          assert.ok(await gone(dialog('编辑事件')));
          await click(button('切换到浅色模式'));
        } finally {
          await signOut(helpers, service);
          service = null;
        }
      },
    },
  ];
}
