// Desktop route of the goal page and the countdowns, joined to the desktop suite's session: the
// real host at its smallest window against a fresh kavro_service holding a goal list with a plan
// and a normal list with a countdown from another device. A user checks the plan in, follows it
// on the goal and in the plan pane, and opens the countdown's live pane; screens light and dark.
// Then, in the same list, a water card made from 新建 takes a quick amount.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { signInOnFreshService, signOut as signOutOf } from './harness.mjs';

async function call(base, token, path, body) {
  const response = await fetch(new URL(path, base), {
    method: body === undefined ? 'GET' : 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const envelope = await response.json();
  assert.equal(envelope.success, true, JSON.stringify(envelope));
  return envelope.data;
}

/** A goal list with its goal, a group and a daily plan of 10 pages a day over this month, and a normal list with a countdown. */
async function seed(base, token, now) {
  const day = new Date(now);
  const stamp = { status: 'active', created_at: now, updated_at: now };
  const monthStart = new Date(day.getFullYear(), day.getMonth(), 1).getTime();
  const monthEnd = new Date(day.getFullYear(), day.getMonth() + 1, 0).getTime();
  await call(base, token, 'api/task/sync-upload', {
    task_lists: [
      { id: 'l-goal', name: '读完三本书', type: 'GOAL', icon: '', sort_order: 0, ...stamp },
      { id: 'l-days', name: '日子', type: 'NORMAL', icon: '', sort_order: 1, ...stamp },
    ],
  });
  await call(base, token, 'api/goal/sync-upload', {
    goals: [{ id: 'g-read', task_list_id: 'l-goal', title: '读完三本书', start_date: monthStart, end_date: 0, encouragement: '每天一点点', enable_real_time_countdown: false, background_type: 'DEFAULT', custom_background_path: '', ...stamp }],
    plan_groups: [{ id: 'pg-read', task_list_id: 'l-goal', name: '阅读', sort_order: 0, ...stamp }],
    plans: [{
      id: 'p-read', plan_group_id: 'pg-read', name: '读书', date_type: 'DATE_RANGE', start_date: monthStart, end_date: monthEnd, repeat_type: 'DAILY',
      week_days: [], month_days: [], interval_days: 1, interval_weeks: 1, interval_months: 1, weekly_days: 1, monthly_days: 1, custom_rule: '',
      record_type: 'QUANTIFIED', has_target_amount: true, target_amount: 10, unit: '页', check_in_swipe_amount: 1, linked_entity_type: null,
      linked_entity_id: null, linked_entity_name: null, linked_property_id: null, linked_property_name: null, linked_stats_mode: 'INCLUDE_HISTORY',
      linked_stats_start_at: null, extra_info: '{}', today_completed_count: 0, total_completed_count: 0, sort_order: 0, ...stamp,
    }],
  });
  await call(base, token, 'api/countdown/sync-upload', {
    countdowns: [{
      id: 'cd-trip', task_list_id: 'l-days', title: '出发旅行', calendar_type: 'solar', target_at: now + 40 * 86_400_000, lunar_month: null, lunar_day: null,
      lunar_leap: null, repeat_type: 'none', reminders: '', reminder_time: null, background_type: 'color', background_value: '#4c9a6a',
      background_full_value: null, display_unit: 'd', card_style: 'big_number', ...stamp,
    }],
  });
}

export function goalsTests(helpers) {
  const { browser, eventually } = helpers;
  const shots = join(dirname(process.env.KAVRO_E2E_REPORT), 'screens');
  let service = null;
  const shot = (name) => {
    mkdirSync(shots, { recursive: true });
    execFileSync('import', ['-window', 'root', join(shots, `desktop-goals-${name}.png`)]);
  };
  const until = async (what, read, ms = 15_000) => {
    const value = await eventually(read, Boolean, ms);
    if (!value) {
      const page = await browser.execute(() => `${innerWidth}×${innerHeight}: ${document.body.innerText.slice(0, 300)}`);
      throw new Error(`timed out waiting for ${what}; page: ${JSON.stringify(page)}`);
    }
    return value;
  };
  const exists = (xpath) => browser.$(xpath).isExisting();
  const clickWhenThere = async (what, xpath) => {
    const el = await until(what, async () => ((await exists(xpath)) ? browser.$(xpath) : null));
    try {
      await el.click();
    } catch (error) {
      shot('intercepted');
      throw new Error(`${what}: ${error.message}`);
    }
  };
  const textOf = (selector) => browser.execute((s) => document.querySelector(s)?.textContent ?? '', selector);
  const settled = () => until('no running animation', () => browser.execute(() => document.getAnimations().every((a) => a.playState !== 'running')));
  const scheme = async (dark) => {
    await (await browser.$(`button[aria-label="${dark ? '切换到深色模式' : '切换到浅色模式'}"]`)).click();
    await until('the colour scheme', () => browser.execute((d) => document.body.dataset.colorScheme === (d ? 'dark' : 'light'), dark));
  };

  let base = '';
  let record = null;
  const signOut = async () => {
    await signOutOf(helpers, service);
    service = null;
  };

  return [
    {
      name: 'goals: a plan checked in on the goal page and followed in its pane, a countdown\'s live pane, light and dark',
      fn: async () => {
        try {
          // A signed-in user who has seen the interface guides: none covers the tasks page.
          ({ service, base, record } = await signInOnFreshService(helpers, { email: 'desktop-goals@kavro.test', seed: (at, user) => seed(at, user.token, Date.now()) }));
          await clickWhenThere('the goal list', '//*[@data-list-id][contains(., "读完三本书")]');
          await until('the goal page', async () => (await textOf('[data-testid="goal-overview"]')).includes('每天一点点'));
          await clickWhenThere('the check-in', '//button[@aria-label="输入完成量：读书"]');
          const amount = '//*[@role="dialog"]//input[@aria-label="完成量"]';
          await until('the check-in dialog', () => exists(amount));
          await settled();
          await browser.pause(300);
          await (await browser.$(amount)).click();
          await browser.keys(['Control', 'a']);
          await browser.keys(['1', '2']);
          await clickWhenThere('保存记录', '//*[@role="dialog"]//button[normalize-space(.)="保存记录"]');
          await until('the check-in dialog closed', async () => !(await exists(amount)));
          await settled();
          // Today's 10 pages are reached: the plan moves under the group's done ones.
          await clickWhenThere('the done plans', '//button[normalize-space(.)="已完成计划（1）"]');
          await until('the plan row moved', async () => (await textOf('[data-plan-id="p-read"]')).includes('已完成 12 /'));
          await until('the record on the service', async () => {
            const data = await call(base, record.token, 'api/goal/sync-download');
            return (data.plan_completion_records ?? []).some((r) => r.plan_id === 'p-read' && r.completed_amount === 12);
          });
          await settled();
          shot('goal-page-light');
          await (await browser.$('[data-plan-id="p-read"]')).click({ x: -80 });
          await until('the plan pane', async () => (await textOf('[data-testid="plan-detail"]')).includes('实际完成量12 页'));
          await settled();
          shot('plan-pane-light');
          // The pane's drawer lies over the top bar: the scheme is switched with the pane closed.
          await browser.keys('Escape');
          await until('the pane closed', async () => !(await exists('//*[@data-testid="plan-detail"]')));
          await scheme(true);
          await (await browser.$('[data-plan-id="p-read"]')).click({ x: -80 });
          await until('the plan pane again', async () => (await textOf('[data-testid="plan-detail"]')).includes('实际完成量12 页'));
          await settled();
          shot('plan-pane-dark');
          await browser.keys('Escape');
          await until('the pane closed', async () => !(await exists('//*[@data-testid="plan-detail"]')));
          await clickWhenThere('the normal list', '//*[@data-list-id][contains(., "日子")]');
          // Beside the list, not in a drawer over the top bar and its scheme button: the list
          // shows its pane column once the window's size has reached the page.
          await until('the list beside its pane', () => exists('//*[@data-testid="event-detail-column"]'));
          await clickWhenThere('the countdown card', '//*[@data-card-kind="countdown"][contains(., "出发旅行")]');
          await until('the countdown pane', async () => (await textOf('[data-testid="countdown-detail"]')).includes('距离目标日还有'));
          assert.match(await textOf('[data-card-kind="countdown"]'), /1月/);
          await settled();
          shot('countdown-pane-dark');
          await scheme(false);
          await settled();
          shot('countdown-pane-light');
        } catch (error) {
          await signOut();
          throw error;
        }
      },
    },
    {
      name: 'health: a water card made from 新建 in the normal list, a quick amount recorded and seen on the card and on the service',
      fn: async () => {
        try {
          assert.ok(service, 'the goals step signed the user in');
          await clickWhenThere('新建', '//button[normalize-space(.)="新建"]');
          await clickWhenThere('the water entry', '//*[@role="menuitem"][contains(., "喝水卡片")]');
          const title = '//*[@role="dialog"]//input[@aria-label="卡片标题"]';
          await until('the water editor', () => exists(title));
          await settled();
          // Typed as an input method commits text: the driver's keys may not carry Chinese whole.
          await browser.execute((x) => {
            const input = document.evaluate(x, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
            input.focus();
            document.execCommand('insertText', false, '每天喝水');
          }, title);
          await until('the title typed', async () => (await (await browser.$(title)).getValue()) === '每天喝水');
          await clickWhenThere('保存', '//*[@role="dialog"]//button[normalize-space(.)="保 存" or normalize-space(.)="保存"]');
          const card = '//*[@data-card-kind="water"][contains(., "每天喝水")]';
          await until('the water card', async () => (await textOf('[data-card-kind="water"]')).includes('还差 1800ml'));
          await clickWhenThere('+250ml', `${card}//button[normalize-space(.)="+250ml"]`);
          await until('the amount on the card', async () => (await textOf('[data-card-kind="water"]')).includes('还差 1550ml'));
          await until('the record on the service', async () => {
            const data = await call(base, record.token, 'api/water/sync-download');
            return (data.water_records ?? []).some((r) => r.amount === 250);
          });
          await settled();
          shot('water-card-light');
        } finally {
          await signOut();
        }
      },
    },
  ];
}
