// Desktop route of the ledger, joined to the desktop suite's session: the real host against a
// fresh kavro_service at the build's own address. A user creates a book with a weekly budget from
// 新建, types an expense on the keyboard with a photo that goes up through the host, records an
// income with the keypad, drags a category and renames one, reads the pane and hides the card's
// amounts. Screenshots of the screen at the minimum window size, light and dark.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { signInOnFreshService } from './harness.mjs';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { seedLedgerAccount, serviceRows } = await import(pathToFileURL(join(browserSuite, 'ledger_page.mjs')).href);

export function ledgerTests(helpers) {
  const { browser, eventually } = helpers;
  const shots = join(dirname(process.env.KAVRO_E2E_REPORT), 'screens');
  let service = null;
  let record = null;
  let base = '';

  const shot = (name) => {
    mkdirSync(shots, { recursive: true });
    execFileSync('import', ['-window', 'root', join(shots, `desktop-ledger-${name}.png`)]);
  };
  const until = async (what, read, ms = 10_000) => {
    const value = await eventually(read, Boolean, ms);
    if (!value) {
      const page = await browser.execute(() => document.body.innerText.slice(0, 300));
      throw new Error(`timed out waiting for ${what}; page: ${JSON.stringify(page)}`);
    }
    return value;
  };
  const dialog = (title) => `//*[@role="dialog"][.//h3[normalize-space(.)="${title}"]]`;
  const inDialog = async (title, xpath) => (await until(`${xpath} in ${title}`, async () => ((await browser.$(`${dialog(title)}${xpath}`).isExisting()) ? browser.$(`${dialog(title)}${xpath}`) : null)));
  const key = (label) => `//button[@aria-label="${label}" or normalize-space(.)="${label}"]`;
  const text = (xpath) => browser.execute((x) => document.evaluate(x, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue?.textContent ?? null, xpath);
  const rows = (wireKey) => serviceRows(base, record.token, 'ledger', wireKey);
  const armToasts = () =>
    browser.execute(() => {
      if (window.__toasts) return;
      window.__toasts = [];
      new MutationObserver(() => {
        const t = document.querySelector('[data-feedback="message"]')?.textContent;
        if (t && window.__toasts.at(-1) !== t) window.__toasts.push(t);
      }).observe(document.body, { childList: true, subtree: true, characterData: true });
    });
  const toast = async (wanted) => {
    const seen = await eventually(() => browser.execute(() => window.__toasts), (list) => list.some((t) => t.includes(wanted)), 30_000);
    await browser.execute(() => window.__toasts.splice(0));
    assert.ok(seen.some((t) => t.includes(wanted)), `the message "${wanted}", seen ${JSON.stringify(seen)}`);
  };
  const dark = async (on) => {
    await (await browser.$(key(on ? '切换到深色模式' : '切换到浅色模式'))).click();
    await until('the colour scheme', () => browser.execute((d) => document.body.dataset.colorScheme === (d ? 'dark' : 'light'), on));
  };
  // The system's file chooser is not ours to drive: the file is handed to the page's input as the chooser would.
  const pick = (path) =>
    browser.executeAsync((p, done) => {
      fetch(p).then((r) => r.blob()).then((b) => {
        const input = document.querySelector('[data-testid="ledger-image-input"]');
        const transfer = new DataTransfer();
        transfer.items.add(new File([b], 'receipt.png', { type: 'image/png' }));
        input.files = transfer.files;
        input.dispatchEvent(new Event('change', { bubbles: true }));
        done(true);
      }, (e) => done(String(e)));
    }, path);
  const amount = () => text(`${dialog('记一笔')}//*[@aria-label="金额"]`);

  return [
    {
      name: 'ledger: a book with a weekly budget from 新建, an expense typed on the keyboard with a photo uploaded through the host, an income on the keypad',
      fn: async () => {
        // The folder run.sh made: the host trusts its certificate (the photo goes to its object store).
        ({ service, base, record } = await signInOnFreshService(helpers, {
          email: 'desktop-ledger@kavro.test',
          seed: (at, user) => seedLedgerAccount(at, user.token, Date.now()),
          dataDir: process.env.KAVRO_E2E_SERVICE_DIR,
        }));
        await (await until('the list', async () => ((await browser.$('//*[@data-list-id][contains(., "生活")]').isExisting()) ? browser.$('//*[@data-list-id][contains(., "生活")]') : null), 20_000)).click();
        await armToasts();
        await (await browser.$('//button[normalize-space(.)="新建"]')).click();
        await (await browser.$('//*[@role="menuitem"][contains(., "记账卡片")]')).click();
        await (await inDialog('新建记账卡片', '//input[@aria-label="卡片名称"]')).click();
        await browser.keys([...'旅行账本']);
        await (await inDialog('新建记账卡片', '//*[@role="switch"]')).click();
        await (await inDialog('新建记账卡片', '//button[normalize-space(.)="每周"]')).click();
        const budget = await inDialog('新建记账卡片', '//input[@aria-label="预算金额"]');
        await budget.click();
        // One key at a time, each seen in the field before the next.
        for (const [i, digit] of [...'500'].entries()) {
          await browser.keys([digit]);
          await until(`the budget ${'500'.slice(0, i + 1)}`, async () => (await budget.getValue()) === '500'.slice(0, i + 1));
        }
        shot('settings-new-light');
        await (await inDialog('新建记账卡片', '//button[normalize-space(.)="创建"]')).click();
        await toast('记账卡片已创建');
        const book = await until('the book on the service', async () => (await rows('books')).find((b) => b.name === '旅行账本'));
        assert.deepEqual([book.budget_period, book.budget_amount_minor], ['week', 50000]);

        // The keyboard: digits and a decimal, Backspace, Enter; the photo goes up through the host.
        await (await until('the pane', async () => ((await browser.$(key('记一笔')).isExisting()) ? browser.$(key('记一笔')) : null))).click();
        await inDialog('记一笔', '//*[@aria-label="金额"]');
        await browser.keys([...'42.57']);
        await browser.keys(['Backspace']);
        assert.equal(await amount(), '¥42.5');
        assert.equal(await pick('/records/record_ref_mood_4.png'), true);
        await until('the photo in the editor', () => browser.execute(() => {
          const img = document.querySelector('[role="dialog"] button[aria-label="移除图片"]')?.parentElement?.querySelector('img');
          return Boolean(img && img.complete && img.naturalWidth > 0);
        }));
        shot('editor-light');
        await browser.keys(['Enter']);
        await toast('保存成功');
        const saved = await until('the record and its photo on the service', async () => {
          const [records, photos] = [await rows('records'), await rows('attachments')];
          return records.length === 1 && photos.length === 1 ? { record: records[0], photo: photos[0] } : null;
        }, 30_000);
        assert.deepEqual([saved.record.amount_minor, saved.record.category_name, saved.photo.record_id], [4250, '餐饮', saved.record.id]);

        // The keypad: an income of 100 + 20.5.
        await (await browser.$(key('记一笔'))).click();
        await (await inDialog('记一笔', '//*[@role="tab"][normalize-space(.)="收入"]')).click();
        for (const label of ['1', '0', '0', '加', '2', '0', '小数点', '5']) await (await inDialog('记一笔', key(label))).click();
        assert.equal(await amount(), '¥100+20.5');
        await (await inDialog('记一笔', key('='))).click();
        assert.equal(await amount(), '¥120.5');
        await (await inDialog('记一笔', key('完成'))).click();
        await toast('保存成功');
        await until('the income on the service', async () => (await rows('records')).some((r) => r.type === 'income' && r.amount_minor === 12050));
      },
    },
    {
      name: 'ledger: a category dragged and renamed, the pane light and dark at the minimum size, the card hides its amounts',
      fn: async () => {
        await (await browser.$(key('记一笔'))).click();
        await (await inDialog('记一笔', key('分类管理'))).click();
        const handle = await inDialog('分类管理', '//*[@aria-label="拖动购物"]');
        const target = await inDialog('分类管理', '//*[@data-category-row][.//button[normalize-space(.)="餐饮"]]');
        await browser.performActions([
          {
            type: 'pointer',
            id: 'mouse',
            parameters: { pointerType: 'mouse' },
            actions: [
              { type: 'pointerMove', origin: handle, x: 0, y: 0 },
              { type: 'pointerDown', button: 0 },
              { type: 'pointerMove', origin: target, x: 0, y: 0, duration: 150 },
              { type: 'pointerUp', button: 0 },
            ],
          },
        ]);
        await browser.releaseActions();
        await until('购物 first', async () => (await text(`${dialog('分类管理')}//*[@data-category-row]//button[not(@aria-label)]`)) === '购物');
        await (await inDialog('分类管理', '//button[normalize-space(.)="交通"]')).click();
        const name = await inDialog('设置分类名称', '//input');
        await name.click();
        await browser.keys(['Control', 'a']);
        await browser.keys(['Control']);
        await browser.keys([...'出行', 'Enter']);
        await inDialog('分类管理', '//button[normalize-space(.)="出行"]');
        shot('category-manager-light');
        await browser.keys(['Escape']);
        await browser.keys(['Escape']);
        await until('the sheets closed', async () => !(await browser.$('//*[@role="dialog"]').isExisting()));
        const cats = await until('the order and name on the service', async () => {
          const all = (await rows('categories')).filter((c) => c.type === 'expense');
          return all.find((c) => c.sort_index === 0)?.name === '购物' && all.some((c) => c.name === '出行') ? all : null;
        });
        assert.equal(cats.length, 37);

        // The pane: the week's budget in the overview, the photo in the record's detail.
        assert.match(await text('//section[@aria-label="本月概览"]'), /本周预算 ¥500\.00剩余 ¥457\.50/);
        await (await browser.$('//section[@aria-label="记账日历"]//button[@data-record-id][contains(., "餐饮")]')).click();
        await until('the photo in the detail', () => browser.execute(() => {
          const img = document.querySelector('[role="dialog"] img[alt="记账图片1"]');
          return Boolean(img && img.complete && img.naturalWidth > 0);
        }), 20_000);
        shot('record-detail-light');
        await browser.keys(['Escape']);
        await until('the detail closed', async () => !(await browser.$('//*[@role="dialog"]').isExisting()));
        shot('pane-light');
        await dark(true);
        shot('pane-dark');
        await dark(false);
        // The card's eye: its amounts masked, the pane's kept.
        await (await browser.$('//article[@aria-label="打开旅行账本"]//button[@aria-label="隐藏金额"]')).click();
        await until('the masked card', async () => (await text('//article[@aria-label="打开旅行账本"]'))?.includes('今日支出****'));
        assert.match(await text('//section[@aria-label="本月概览"]'), /¥42\.50/);
        await until('the hidden flag on the service', async () => (await rows('books')).some((b) => b.amount_hidden === true));
        shot('card-hidden-light');
        await dark(true);
        shot('card-hidden-dark');
        await dark(false);
        await browser.refresh();
        await service.stop();
        service = null;
      },
    },
  ];
}
