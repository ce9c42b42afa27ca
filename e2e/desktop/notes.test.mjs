// Desktop route of the notes and reviews, joined to the desktop suite's session: the real host
// against a fresh kavro_service at the build's own address. A user makes a note group, writes a
// note with a title, a checklist, bold text, Chinese typed through the input method (GTK's own
// Unicode entry: Ctrl+Shift+U, hex digits, space) and two pictures, which go up through the host;
// reopens and copies it (the copy owns its pictures); writes a weekly review from the basic
// template with a score; filters and searches the records. Screenshots of the screen at the
// minimum window size, light and dark.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { signInOnFreshService, signOut } from './harness.mjs';

const browserSuite = join(process.cwd(), 'e2e/browser');
const { seedNotesAccount } = await import(pathToFileURL(join(browserSuite, 'notes_page.mjs')).href);

export function notesTests(helpers) {
  const { browser, eventually } = helpers;
  const shots = join(dirname(process.env.KAVRO_E2E_REPORT), 'screens');
  let service = null;
  let record = null;
  let base = '';

  const shot = (name) => {
    mkdirSync(shots, { recursive: true });
    execFileSync('import', ['-window', 'root', join(shots, `desktop-notes-${name}.png`)]);
  };
  const until = async (what, read, ms = 10_000) => {
    const value = await eventually(read, Boolean, ms);
    if (!value) {
      const page = await browser.execute(() => document.body.innerText.slice(0, 300));
      throw new Error(`timed out waiting for ${what}; page: ${JSON.stringify(page)}`);
    }
    return value;
  };
  const byText = (tag, text) => browser.$(`//${tag}[normalize-space(.)="${text}"]`);
  const button = (name) => browser.$(`//button[@aria-label="${name}" or normalize-space(.)="${name}"]`);
  const dialog = (title) => `//*[@role="dialog"][.//h3[normalize-space(.)="${title}"]]`;
  const inDialog = (title, xpath) => browser.$(`${dialog(title)}${xpath}`);
  // Every message the page shows, kept from the first call on (a message stays only 3.2 s).
  const armToasts = () =>
    browser.execute(() => {
      if (window.__toasts) return;
      window.__toasts = [];
      new MutationObserver(() => {
        const t = document.querySelector('[data-feedback="message"]')?.textContent;
        if (t && window.__toasts.at(-1) !== t) window.__toasts.push(t);
      }).observe(document.body, { childList: true, subtree: true, characterData: true });
    });
  const toast = async (text) => {
    await armToasts();
    const seen = await eventually(() => browser.execute(() => window.__toasts), (list) => list.some((t) => t.includes(text)), 30_000);
    await browser.execute(() => window.__toasts.splice(0));
    if (process.env.KAVRO_E2E_VERBOSE) console.log(`messages: ${JSON.stringify(seen)}`);
    assert.ok(seen.some((t) => t.includes(text)), `the message "${text}", seen ${JSON.stringify(seen)}`);
  };
  // What a click would hit at the middle of an element: the element itself, or what lies over it.
  const clickable = (xpath) =>
    until(`nothing over ${xpath}`, () => browser.execute((x) => {
      const el = document.evaluate(x, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
      if (!el) return false;
      const r = el.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return Boolean(hit && (el === hit || el.contains(hit)));
    }, xpath));
  const lines = (label) =>
    browser.execute((l) => [...document.querySelector(`[role="textbox"][aria-label="${l}"]`).querySelectorAll(':scope > [data-line]')].map((line) => {
      const kind = line.getAttribute('data-k');
      if (kind === 'img') return 'img';
      const text = [...line.childNodes]
        .filter((n) => !(n.nodeType === 1 && n.hasAttribute('data-marker')))
        .map((n) => (n.nodeType === 1 && Number(getComputedStyle(n).fontWeight) >= 600 ? `*${n.textContent}*` : n.textContent))
        .join('');
      return `${kind}${line.getAttribute('data-checked') === 'true' ? '[x]' : ''}:${text}`;
    }), label);
  const xdotool = (...args) => execFileSync('xdotool', args);
  // Chinese through GTK's own input method: Ctrl+Shift+U, the code point in hex, space.
  const imeType = (text) => {
    for (const ch of text) {
      xdotool('key', '--clearmodifiers', 'ctrl+shift+u');
      xdotool('type', '--delay', '30', ch.codePointAt(0).toString(16));
      xdotool('key', 'space');
    }
  };
  const dark = async (on) => {
    await (await button(on ? '切换到深色模式' : '切换到浅色模式')).click();
    await until('the colour scheme', () => browser.execute((d) => document.body.dataset.colorScheme === (d ? 'dark' : 'light'), on));
  };
  const pick = (paths) =>
    // The system's file chooser is not ours to drive: the picked files are handed to the page's input as the chooser would.
    browser.executeAsync((list, done) => {
      Promise.all(list.map((p) => fetch(p).then((r) => r.blob()).then((b) => new File([b], p.split('/').pop(), { type: 'image/png' })))).then((files) => {
        const input = document.querySelector('[data-testid="note-image-input"]');
        const transfer = new DataTransfer();
        for (const f of files) transfer.items.add(f);
        input.files = transfer.files;
        input.dispatchEvent(new Event('change', { bubbles: true }));
        done(true);
      }, (e) => done(String(e)));
    }, paths);

  return [
    {
      name: 'notes: a note group and a note with a checklist, bold text, Chinese from the input method and two uploaded pictures',
      fn: async () => {
        // The folder run.sh made: the host trusts its certificate (uploads and pictures go to its object store).
        // A user who has been through the interface guides: none covers the pane.
        ({ service, base, record } = await signInOnFreshService(helpers, {
          email: 'desktop-notes@kavro.test',
          seed: (at, user) => seedNotesAccount(at, user.token),
          dataDir: process.env.KAVRO_E2E_SERVICE_DIR,
        }));
        await (await until('the list', async () => ((await browser.$('//*[@data-list-id][contains(., "生活")]').isExisting()) ? browser.$('//*[@data-list-id][contains(., "生活")]') : null), 20_000)).click();
        await (await byText('button', '新建')).click();
        await (await browser.$('//*[@role="menuitem"][contains(., "笔记组")]')).click();
        const name = await inDialog('新建笔记组', '//input');
        await name.click();
        await browser.keys([...'读书笔记', 'Enter']);
        await until('the group card', () => browser.$('//section[@aria-label="读书笔记"]').isExisting());

        await (await browser.$('//section[@aria-label="读书笔记"]//button[@aria-label="添加笔记"]')).click();
        await until('the note editor', () => browser.$(dialog('新增笔记')).isExisting());
        await armToasts();
        await (await inDialog('新增笔记', '//input[@aria-label="标题"]')).click();
        await browser.keys([...'三体读后感']);
        const body = await browser.$('[role="textbox"][aria-label="笔记内容"]');
        await body.click();
        // Chinese through GTK's input method: each character composed from its code point.
        await browser.execute(() => {
          window.__ime = [];
          const root = document.querySelector('[role="textbox"][aria-label="笔记内容"]');
          for (const type of ['compositionstart', 'compositionupdate', 'compositionend']) root.addEventListener(type, (e) => window.__ime.push(`${type}:${e.data}`));
        });
        imeType('第一部读完了');
        const composed = await until('the composed text', async () => {
          const l = await lines('笔记内容');
          return l[0] === 'p:第一部读完了' ? l : null;
        });
        assert.deepEqual(composed, ['p:第一部读完了']);
        const ime = await browser.execute(() => window.__ime);
        assert.ok(ime.filter((e) => e.startsWith('compositionend')).length >= 6, `composition events: ${ime.join(', ')}`);
        await browser.keys(['Enter']);
        await (await button('勾选列表')).click();
        // One key press at a time, as a user types: a press inside a composition belongs to it.
        for (const part of ['写书评', 'Enter', '整理摘抄', 'Enter', 'Enter', '最喜欢']) await browser.keys(part === 'Enter' ? ['Enter'] : [...part]);
        await browser.keys(['Control', 'b']);
        await browser.keys(['Control']);
        await browser.keys([...'黑暗森林']);
        await browser.keys(['Control', 'b']);
        await browser.keys(['Control']);
        await browser.keys([...'一章']);
        assert.deepEqual(await lines('笔记内容'), ['p:第一部读完了', 'check:写书评', 'check:整理摘抄', 'p:最喜欢*黑暗森林*一章']);
        assert.equal(await pick(['/records/record_ref_mood_4.png', '/records/record_ref_empty.png']), true);
        await until('two pictures', async () => (await browser.$$('[role="textbox"][aria-label="笔记内容"] [data-k="img"] img')).length === 2);
        shot('note-editor-light');
        await (await inDialog('新增笔记', '//button[normalize-space(.)="保存"]')).click();
        await toast('添加成功');
        await until('the note on the card', () => browser.execute(() => document.querySelector('section[aria-label="读书笔记"]')?.textContent.includes('1 篇笔记')));
        const thumbs = await until('the uploaded thumbnails', () => browser.execute(() => {
          const imgs = [...document.querySelectorAll('section[aria-label="读书笔记"] [data-note-id] img')];
          return imgs.length === 2 && imgs.every((i) => i.complete && i.naturalWidth > 0) ? imgs.length : null;
        }), 20_000);
        assert.equal(thumbs, 2);
      },
    },
    {
      name: 'notes: the note reopens with its pictures and a copy owns copies of them',
      fn: async () => {
        await (await browser.$('//section[@aria-label="读书笔记"]//*[@data-note-id]//strong')).click();
        await until('the edit drawer', () => browser.$(dialog('编辑笔记')).isExisting());
        assert.deepEqual(await lines('笔记内容'), ['p:第一部读完了', 'check:写书评', 'check:整理摘抄', 'p:最喜欢*黑暗森林*一章', 'img', 'img', 'p:']);
        await (await inDialog('编辑笔记', '//button[normalize-space(.)="取消"]')).click();
        await until('the drawer closed', async () => !(await browser.$(dialog('编辑笔记')).isExisting()));
        shot('tasks-card-light');
        await dark(true);
        shot('tasks-card-dark');
        await dark(false);
        // The copy from the records page's note tile and its menu button.
        await clickable('//nav//button[normalize-space(.)="记录"]');
        await (await browser.$('//nav//button[normalize-space(.)="记录"]')).click();
        await (await until('the notes tab', async () => ((await browser.$('//*[@role="tab"][normalize-space(.)="笔记"]').isExisting()) ? browser.$('//*[@role="tab"][normalize-space(.)="笔记"]') : null))).click();
        await (await until('the note tile', async () => ((await browser.$('//button[@aria-label="笔记更多操作"]').isExisting()) ? browser.$('//button[@aria-label="笔记更多操作"]') : null))).click();
        await (await browser.$('//*[@role="menuitem"][contains(., "复制为新笔记")]')).click();
        await until('the copy', () => browser.$(dialog('新增笔记')).isExisting());
        const title = await inDialog('新增笔记', '//input[@aria-label="标题"]');
        await title.click();
        await until('the title focused', () => browser.execute(() => document.activeElement?.getAttribute('aria-label') === '标题'));
        await browser.keys([' ']);
        imeType('二刷');
        const typed = await eventually(() => browser.execute(() => [document.querySelector('input[aria-label="标题"]')?.value, document.activeElement?.getAttribute('aria-label'), document.querySelector('[role="textbox"][aria-label="笔记内容"]')?.textContent]), (v) => v[0] === '三体读后感 二刷');
        assert.equal(typed[0], '三体读后感 二刷', JSON.stringify(typed));
        await (await inDialog('新增笔记', '//button[normalize-space(.)="保存"]')).click();
        await toast('添加成功');
        await until('two notes', () => browser.execute(() => document.querySelectorAll('[data-note-id]').length === 2));
        const images = await until('the copied picture rows', async () => {
          const reply = await fetch(new URL('api/note/sync-download', base), { headers: { Authorization: `Bearer ${record.token}` } }).then((r) => r.json());
          const rows = (reply.data.images ?? []).filter((i) => i.status === 'active');
          return rows.length === 4 ? rows : null;
        }, 20_000);
        assert.equal(new Set(images.map((i) => i.id)).size, 4);
        assert.equal(new Set(images.map((i) => i.note_id)).size, 2);
      },
    },
    {
      name: 'notes: a weekly review from the basic template with a score, then the records filtered and searched',
      fn: async () => {
        await (await browser.$('//*[@role="tab"][normalize-space(.)="复盘"]')).click();
        await (await until('the create button', () => browser.$('//button[normalize-space(.)="新建复盘"]').isExisting().then((ok) => (ok ? browser.$('//button[normalize-space(.)="新建复盘"]') : null)))).click();
        await (await inDialog('新建复盘', '//button[normalize-space(.)="周复盘"]')).click();
        await (await inDialog('新建复盘', '//button[normalize-space(.)="开始复盘"]')).click();
        const review = await until('the review lines', async () => {
          const l = await browser.execute(() => document.querySelector('[role="textbox"][aria-label="复盘内容"]') !== null);
          return l ? lines('复盘内容') : null;
        });
        assert.deepEqual(review.slice(0, 5), ['p:*做了什么：*', 'p:*累计专注：30分钟*', 'p:', 'p:*事项：*', 'p:*【阅读】记录1次，专注30分钟*']);
        await (await browser.$('[role="textbox"][aria-label="复盘内容"] > [data-line]:nth-child(8)')).click();
        await (await button('标题1')).click();
        imeType('坚持每天读书');
        shot('review-editor-light');
        await (await browser.$('//footer//button[normalize-space(.)="完成"]')).click();
        await (await inDialog('恭喜你', '//button[@aria-label="4 分，很棒!"]')).click();
        await (await inDialog('恭喜你', '//button[normalize-space(.)="再接再厉"]')).click();
        await toast('复盘已保存');
        await until('the review tile', () => browser.execute(() => document.querySelector('[data-review-id] [aria-label="评分 4 分"]') !== null));
        await dark(true);
        shot('records-reviews-dark');
        await dark(false);
        await (await browser.$('//*[@role="tab"][normalize-space(.)="笔记"]')).click();
        await until('two notes listed', () => browser.execute(() => document.body.innerText.includes('共2条')));
        await (await byText('button', '筛选')).click();
        await (await browser.$('//*[@aria-label="筛选"]//button[normalize-space(.)="未分组"]')).click();
        await until('the empty state', () => browser.execute(() => document.querySelectorAll('[data-note-id]').length === 0));
        await (await browser.$('//*[@aria-label="筛选"]//button[normalize-space(.)="读书笔记"]')).click();
        await until('the group notes', () => browser.execute(() => document.querySelectorAll('[data-note-id]').length === 2));
        shot('records-notes-light');
        await (await button('搜索记录')).click();
        imeType('二刷');
        await until('one search result', () => browser.execute(() => document.querySelectorAll('[data-note-id]').length === 1 && document.body.innerText.includes('没有找到相关记录')));
        await browser.keys(['Escape']);
        // The suites after this one start signed out.
        await signOut(helpers, service);
        service = null;
      },
    },
  ];
}
