// Browser route, end to end: focus sessions settled into effort points, a skin redeemed with them
// in the skin dialog, and a room joined whose presence the service shows as focusing.
// Usage: node e2e/browser/rewards_flow.mjs SERVICE_BINARY RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildTestPage, emailCode, finishSuite, openProfile, serveStatic, serviceCall, startService, stepRunner, tempDir, until } from './support.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [binary, results] = process.argv.slice(2);
const shots = join(results, 'screens');
const cases = [];
const step = stepRunner(cases);

/** A call to the service as a signed-in user (the room owner, or a check on the page's user). */
async function asUser(base, token, path, body) {
  const response = await fetch(new URL(path, base), {
    method: body === undefined ? 'GET' : 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const envelope = await response.json();
  if (!response.ok || envelope.success !== true) throw new Error(`${path}: ${response.status} ${envelope.message}`);
  return envelope.data;
}

const rpc = (base, token, method, ...args) => asUser(base, token, 'api/focus-groups/rpc', { method, args }).then((d) => d.result);

async function main() {
  if (!binary || !existsSync(binary)) {
    cases.push({ name: 'rewards and rooms', seconds: 0, skipped: `kavro_service not built (${binary})` });
    return;
  }
  await mkdir(shots, { recursive: true });
  const outDir = await buildTestPage(join(here, 'rewards'), { publicDir: join(here, '../../web/public'), build: { assetsInlineLimit: 0 } });
  const { server, origin } = await serveStatic(outDir);
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-rewards-service-'), corsOrigin: origin });
  const { context, page } = await openProfile();
  await page.setViewportSize({ width: 1280, height: 820 });
  const call = (method, ...args) => page.evaluate(([m, a]) => window.kavroRewards[m](...a), [method, args]);
  // Screenshots wait for the dialogs' opening animations to end.
  const shoot = async (name) => {
    await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running'));
    await page.screenshot({ path: join(shots, name) });
  };
  const pageToken = () => page.evaluate(() => JSON.parse(localStorage.getItem('ziruvivuvu.desktop.auth')).token);
  try {
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction(() => Boolean(window.kavroRewards));
    const email = 'focus@kavro.test';
    await call('signIn', service.base, email, await emailCode(service.base, email));

    await step('completed focus sessions are settled into effort points by the service', async () => {
      // One 500-minute run on each of the last seven days, uploaded on its day (the service's
      // clock moved there): 100 points a day, the daily cap.
      const DAY = 86_400_000;
      for (let day = 7; day >= 1; day -= 1) {
        const { now } = await serviceCall(service.base, '__test/clock', { offset_ms: -day * DAY });
        const record = await call('recordSession', `s-${day}`, 30_000, now - 60_000);
        assert.equal(record.delta, 100);
        assert.equal(record._pending, true);
      }
      await serviceCall(service.base, '__test/clock', { offset_ms: 0 });
      // An eighth run, uploaded days after it ended, claims points the service does not grant.
      const extra = await call('recordSession', 's-extra', 3_600, Date.now() - 3 * DAY);
      assert.equal(extra.delta, 12);
      const assets = await call('refresh');
      assert.equal(assets.balance, 700);
      assert.equal(assets.pending_points, 0);
      const account = await asUser(service.base, await pageToken(), 'api/effort-assets/summary');
      assert.equal(account.balance, 700);
      assert.equal(account.lifetime_earned, 700);
    });

    await step('a skin is redeemed with those points in the skin dialog', async () => {
      await page.getByRole('button', { name: '换肤' }).click();
      const dialog = page.getByRole('dialog', { name: '换一身新装' });
      await dialog.waitFor();
      await until('the balance', async () => (await dialog.getByTestId('effort-balance').textContent()) === '700', 15_000);
      await shoot('chromium-skin-dialog-jars.png');
      await dialog.getByRole('tab', { name: '水果皮肤' }).click();
      await dialog.getByRole('option', { name: /幻彩珍珠/ }).click();
      await shoot('chromium-skin-dialog.png');
      await dialog.getByRole('button', { name: '660 努力值兑换' }).click();
      const confirm = page.getByRole('dialog', { name: '兑换皮肤' });
      await confirm.getByText('使用 660 努力值兑换并使用「幻彩珍珠」？').waitFor();
      await shoot('chromium-skin-redeem.png');
      await confirm.getByRole('button', { name: '确认兑换' }).click();
      await confirm.waitFor({ state: 'hidden' });
      await until('the new balance', async () => (await dialog.getByTestId('effort-balance').textContent()) === '40', 15_000);
      await dialog.getByRole('option', { name: /幻彩珍珠/ }).getByText('已使用').waitFor();
      await shoot('chromium-skin-redeemed.png');
      await dialog.getByRole('button', { name: /取\s?消/ }).click();
      await dialog.waitFor({ state: 'hidden' });
      const account = await asUser(service.base, await pageToken(), 'api/effort-assets/summary');
      assert.equal(account.balance, 40);
      assert.deepEqual(account.fruit_unlocks, ['pearl']);
      assert.equal(account.selected_fruit_skin, 'pearl');
      assert.deepEqual(await call('messages'), []);
    });

    await step('the sessions\' fruit boxes open into fruits and a recipe card that reach the service', async () => {
      const opened = await call('openAllBoxes');
      assert.equal(opened.catalogue, 4);
      // Seven boxes of 500 minutes and one of 60: the third box at the latest holds a card.
      assert.equal(opened.drops.length, 8);
      assert.ok(opened.drops.some((d) => d.recipe !== null));
      assert.ok(opened.collections.every((r) => r.isDirty === false && r.isServerSynced === true));
      const remote = await asUser(service.base, await pageToken(), 'api/fruit/download');
      assert.deepEqual(remote.fruit_collection_records.map((r) => r.id).sort(), opened.collections.map((r) => r.id).sort());
      assert.ok(remote.fruit_recipe_cards.length >= 1);
      await page.getByRole('button', { name: '合成台' }).click();
      const panel = page.getByRole('dialog', { name: '水果合成' });
      await panel.getByText('只能使用本月罐罐里的水果；合成会用掉这些水果，配方卡只能用一次。').waitFor();
      await shoot('chromium-craft-panel.png');
      await panel.getByRole('button', { name: 'Close' }).click();
      await panel.waitFor({ state: 'hidden' });
    });

    await step('a joined room shows the user as focusing on the service', async () => {
      const ownerEmail = 'owner@kavro.test';
      const login = await serviceCall(service.base, 'api/auth/email-login', { email: ownerEmail, code: await emailCode(service.base, ownerEmail) });
      const owner = login.token;
      const created = await rpc(service.base, owner, 'create', {
        name: '晚自习', introduction: '一起专注', capacity: 20, category: 1, public: false, passwordEnabled: false, password: '', avatar: '/assets/focus-group/avatar2.png',
      });
      assert.equal(created.ok, true);
      const { inviteCode } = await rpc(service.base, owner, 'getGroup', created.id);
      const joined = await call('joinRoom', created.id, inviteCode);
      assert.deepEqual(joined.groups.map((g) => g.name), ['晚自习']);
      await call('startPresence');
      const member = await until('the member to be focusing', async () => {
        const members = await rpc(service.base, owner, 'getMembers', created.id);
        return members.find((m) => m.name === 'focus' && m.focusing);
      }, 15_000);
      assert.equal(member.displaySeconds, 1500);
      assert.equal(member.clockRate, 1);
      assert.equal((await rpc(service.base, owner, 'getGroup', created.id)).focusingCount, 1);
    });
  } finally {
    await context.close();
    await service.stop();
    server.close();
  }
}

await finishSuite(main, { cases, report: join(results, 'e2e-browser-rewards.xml'), suite: 'e2e-browser-rewards', setUp: 'rewards and rooms' });
