// Notes and reviews in Chromium, end to end against a fresh kavro_service that serves the
// build's web app: on a normal list a user makes a note group, writes a note with a title, a
// checklist, bold text and two pictures (the browser cannot upload pictures: it says so and
// keeps the text), reopens and copies it; on the records page a weekly review from the basic
// template with a heading and a score; then filters and searches the records. Screenshots at
// the minimum window size, light and dark.
// Usage: node e2e/browser/notes_flow.mjs BUILD_DIR RESULTS_DIR
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { join } from 'node:path';
import { MainFramePage } from './main_frame_page.mjs';
import { NotesPage, seedNotesAccount } from './notes_page.mjs';
import { buildApiBase, emailSignInRecord, finishSuite, openProfile, startService, stepRunner, tempDir } from './support.mjs';

const [buildDir, results] = process.argv.slice(2);
const shots = join(results, 'screens');
await mkdir(shots, { recursive: true });
const cases = [];
const step = stepRunner(cases);
const binary = join(buildDir, 'service/kavro_service');
const webDir = join(buildDir, 'web-dist');
const picture = (name) => ({ name, mimeType: 'image/png', buffer: readFileSync(join(webDir, 'records', name)) });

async function main() {
  const { base, port } = await buildApiBase(buildDir);
  if (!existsSync(binary) || !existsSync(join(webDir, 'index.html')) || port === null) {
    cases.push({ name: 'notes flow', seconds: 0, skipped: `kavro_service, the web build or a local service address missing in ${buildDir}` });
    return;
  }
  const service = await startService(binary, { dataDir: await tempDir('kavro-e2e-notes-'), corsOrigin: base.slice(0, -1), port, webDir });
  const { context, page } = await openProfile();
  await context.route('**/*', (route) => (route.request().url().startsWith(base) ? route.continue() : route.abort()));
  await page.setViewportSize({ width: 1080, height: 720 });
  const app = new MainFramePage(page, base);
  const notes = new NotesPage(page);
  const shoot = async (name) => {
    await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== 'running'));
    await page.screenshot({ path: join(shots, `chromium-notes-${name}.png`) });
  };
  const dark = async (on) => {
    const name = on ? '切换到深色模式' : '切换到浅色模式';
    await page.getByRole('button', { name }).click();
    await page.waitForFunction((d) => document.body.dataset.colorScheme === (d ? 'dark' : 'light'), on);
  };
  try {
    await step('a signed-in user opens the normal list and makes a note group from 新建', async () => {
      const record = await emailSignInRecord(base, 'notes-user@kavro.test');
      await seedNotesAccount(base, record.token);
      await app.goto('/app/today');
      await app.storeSignIn(record);
      await app.railButton('事项').click();
      await page.locator('[data-list-id]', { hasText: '生活' }).click();
      await page.getByRole('button', { name: '新建', exact: true }).click();
      await page.getByRole('menuitem', { name: '笔记组' }).click();
      const sheet = notes.drawer('新建笔记组');
      await sheet.getByLabel('笔记组名称').pressSequentially('读书笔记');
      await sheet.getByLabel('笔记组名称').press('Enter');
      await notes.groupCard('读书笔记').waitFor();
      assert.match(await notes.groupCard('读书笔记').textContent(), /0 篇笔记暂无笔记/);
    });

    await step('a note with a title, a checklist, bold text, a tag and two pictures; the browser keeps the text and says why the pictures stay out', async () => {
      await notes.groupCard('读书笔记').getByRole('button', { name: '添加笔记' }).click();
      const drawer = notes.drawer('新增笔记');
      await drawer.waitFor();
      await drawer.getByLabel('标题').pressSequentially('三体读后感');
      await notes.editorBody().click();
      await notes.typeLines(['第一部读完了']);
      await page.keyboard.press('Enter');
      await notes.tool('勾选列表').click();
      await notes.typeLines(['写书评', '整理摘抄']);
      await page.keyboard.press('Enter');
      await page.keyboard.press('Enter');
      await page.keyboard.type('最喜欢');
      await page.keyboard.press('Control+b');
      await page.keyboard.type('黑暗森林');
      await page.keyboard.press('Control+b');
      await page.keyboard.type('一章');
      assert.deepEqual(await notes.editorLines(), ['p:第一部读完了', 'check:写书评', 'check:整理摘抄', 'p:最喜欢*黑暗森林*一章']);
      // The first check box ticked with the mouse.
      await notes.editorBody().locator('[data-k="check"] [data-marker]').first().click();
      await notes.tool('选择标签').click();
      await drawer.getByRole('button', { name: '#读书' }).click();
      await page.getByTestId('note-image-input').setInputFiles([picture('record_ref_mood_4.png'), picture('record_ref_empty.png')]);
      await drawer.getByText('2/9 张').waitFor();
      await notes.editorBody().locator('[data-k="img"] img').nth(1).waitFor();
      await shoot('note-editor-light');
      await drawer.getByRole('button', { name: '保存' }).click();
      await notes.toast('图片上传失败：浏览器版暂不支持上传图片，请在桌面端或手机上添加');
      await drawer.waitFor({ state: 'detached' });
      const card = notes.groupCard('读书笔记');
      await card.getByText('1 篇笔记').waitFor();
      assert.match(await card.textContent(), /三体读后感第一部读完了 写书评 整理摘抄 最喜欢黑暗森林一章#读书/);
    });

    await step('the note reopens as it was saved and is copied as a new note', async () => {
      await notes.groupCard('读书笔记').locator('[data-note-id]').click();
      const drawer = notes.drawer('编辑笔记');
      await drawer.waitFor();
      assert.equal(await drawer.getByLabel('标题').inputValue(), '三体读后感');
      // The pictures stayed out; the paragraph that followed them is kept.
      assert.deepEqual(await notes.editorLines(), ['p:第一部读完了', 'check[x]:写书评', 'check:整理摘抄', 'p:最喜欢*黑暗森林*一章', 'p:']);
      // Untouched: 取消 closes without asking.
      await drawer.getByRole('button', { name: '取消' }).click();
      await drawer.waitFor({ state: 'detached' });
      await notes.groupCard('读书笔记').locator('[data-note-id]').click({ button: 'right' });
      await page.getByRole('menuitem', { name: '复制为新笔记' }).click();
      const copy = notes.drawer('新增笔记');
      await copy.waitFor();
      // Escape on an untouched copy still asks; 取消 goes back to the text.
      await page.keyboard.press('Escape');
      await notes.drawer('检测到内容发生变动').getByRole('button', { name: '取消' }).click();
      await copy.getByLabel('标题').fill('三体读后感（二刷）');
      await copy.getByRole('button', { name: '保存' }).click();
      await notes.toast('添加成功');
      await notes.groupCard('读书笔记').getByText('2 篇笔记').waitFor();
      await shoot('tasks-card-light');
      await dark(true);
      await shoot('tasks-card-dark');
      await dark(false);
    });

    await step('a weekly review from the basic template, with a heading and a score', async () => {
      await app.railButton('记录').click();
      await page.getByRole('button', { name: '新建复盘' }).click();
      const start = notes.drawer('新建复盘');
      await start.getByRole('button', { name: '周复盘' }).click();
      await start.getByText(/已选：.* \(间隔7天\)/).waitFor();
      assert.equal(await start.getByRole('radio', { name: /基础模板/ }).getAttribute('aria-checked'), 'true');
      await shoot('review-start-light');
      await start.getByRole('button', { name: '开始复盘' }).click();
      const body = notes.editorBody('复盘内容');
      await body.waitFor();
      const lines = await notes.editorLines('复盘内容');
      assert.deepEqual(lines.slice(0, 6), ['p:*做了什么：*', 'p:*累计专注：30分钟*', 'p:', 'p:*事项：*', 'p:*【阅读】记录1次，专注30分钟*', 'p:']);
      assert.equal(lines[6], 'p:*有什么收获：*');
      await body.locator('[data-line]').nth(7).click();
      await notes.tool('标题1').click();
      await page.keyboard.type('坚持每天读书');
      await page.keyboard.press('Enter');
      await page.keyboard.type('周末去了图书馆');
      assert.equal(await body.locator('.heading-1').textContent(), '坚持每天读书');
      await shoot('review-editor-light');
      await page.getByRole('button', { name: '完成' }).click();
      const score = notes.drawer('恭喜你');
      await score.getByText('完成第 1 次复盘！').waitFor();
      await score.getByRole('radio', { name: '4 分，很棒!' }).click();
      await shoot('review-score-light');
      await score.getByRole('button', { name: '再接再厉' }).click();
      await notes.toast('复盘已保存');
      const tile = page.locator('[data-review-id]');
      await tile.waitFor();
      assert.ok(await tile.getByRole('img', { name: '评分 4 分' }).isVisible());
      assert.match(await tile.textContent(), /周复盘.*做了什么：/);
      await page.getByText('共1条复盘').waitFor();
    });

    await step('the records are filtered and searched', async () => {
      await page.getByRole('tab', { name: '笔记' }).click();
      await page.getByText('共2条').waitFor();
      await page.getByRole('button', { name: '筛选' }).click();
      await page.getByRole('group', { name: '筛选' }).getByRole('button', { name: '未分组' }).click();
      await page.getByText('记录生活的点滴', { exact: true }).last().waitFor();
      assert.equal(await notes.noteTile('三体').count(), 0);
      await page.getByRole('group', { name: '筛选' }).getByRole('button', { name: '读书笔记' }).click();
      await page.getByRole('group', { name: '筛选' }).getByRole('button', { name: '双列' }).click();
      assert.equal(await notes.noteTile('三体').count(), 2);
      await shoot('records-notes-light');
      await dark(true);
      await shoot('records-notes-dark');
      await dark(false);
      await page.getByRole('button', { name: '搜索记录' }).click();
      await page.getByRole('textbox', { name: '搜索记录' }).pressSequentially('二刷');
      await page.getByRole('heading', { name: '复盘' }).waitFor();
      assert.equal(await notes.noteTile('三体').count(), 1);
      assert.equal(await page.locator('[data-review-id]').count(), 0);
      await page.getByText('没有找到相关记录').waitFor();
      await shoot('records-search-light');
      await page.keyboard.press('Escape');
      await page.getByRole('tab', { name: '复盘' }).click();
      await page.locator('[data-review-id]').waitFor();
      await dark(true);
      await shoot('records-reviews-dark');
      await dark(false);
    });
  } finally {
    await context.close();
    await service.stop();
  }
}

await finishSuite(main, { cases, report: join(results, 'e2e-browser-notes.xml'), suite: 'e2e-browser-notes', setUp: 'notes flow' });
