// Desktop end-to-end tests of the page's start-up in the real host: each window's
// root view, dragging the main window by an empty drag region (real pointer events
// through xdotool under Xvfb) and the font level's zoom.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';

const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' });

export function pageTests({ browser, use, invoke, eventually }) {
  // What start-up left on the document of the current window.
  const startState = () =>
    browser.execute(() => ({
      kinds: Array.from(document.querySelectorAll('[data-window-kind]')).map((e) => e.getAttribute('data-window-kind')),
      desktop: document.documentElement.classList.contains('desktop-runtime'),
      tray: document.body.getAttribute('data-tray-window'),
      float: document.body.getAttribute('data-focus-float'),
      lock: document.querySelector('[data-lock-scope]')?.getAttribute('data-lock-scope') ?? null,
      background: document.body.getAttribute('data-window-bg'),
      primary: document.body.style.getPropertyValue('--color-primary'),
      // The stack's first family: in the host, the one Linux has (not the Apple and Windows ones).
      font: getComputedStyle(document.body).fontFamily.split(',')[0].replace(/["']/g, '').trim(),
      // The small shadow as unblurred rings: the host's engine blurs on the CPU.
      shadow: document.body.style
        .getPropertyValue('--shadow-sm')
        .split(/,(?![^(]*\))/)
        .every((layer) => /^\s*\S+ \S+ 0 /.test(layer))
        ? 'rings'
        : 'blurred',
    }));
  const waitForRoot = (kind) =>
    eventually(startState, (s) => s.kinds.length === 1 && s.kinds[0] === kind, 10000);

  const position = async () => (await invoke('plugin:window|outer_position')).ok;

  return [
    {
      name: 'page: every window starts the root view of its kind',
      fn: async () => {
        const common = { desktop: true, background: 'gradient', primary: '#3376f3', font: 'Noto Sans CJK SC', shadow: 'rings' };
        await use('main');
        assert.deepEqual(await waitForRoot('main'), { ...common, kinds: ['main'], tray: null, float: null, lock: 'main' });
        await use('tray-panel');
        assert.deepEqual(await waitForRoot('tray'), { ...common, kinds: ['tray'], tray: '1', float: null, lock: 'auxiliary' });

        await use('main');
        assert.deepEqual(await invoke('focus_float_toggle'), { ok: true });
        await use('focus-float');
        assert.deepEqual(await waitForRoot('focus-float'), { ...common, kinds: ['focus-float'], tray: null, float: '1', lock: null });
        await use('main');
        assert.deepEqual(await invoke('focus_float_toggle'), { ok: false });

        assert.deepEqual(await invoke('debug_storage_open'), { ok: null });
        await use('debug-storage');
        assert.deepEqual(await waitForRoot('debug-storage'), { ...common, kinds: ['debug-storage'], tray: null, float: null, lock: null });
        // Closed from main: a window closing under a pending script leaves the driver no answer.
        await use('main');
        assert.deepEqual(await invoke('plugin:window|close', { label: 'debug-storage' }), { ok: null });
      },
    },
    {
      name: 'page: a press on an empty drag region moves the main window with the pointer; a press on the content does not',
      fn: async () => {
        await use('main');
        await invoke('plugin:window|show');
        await waitForRoot('main');
        // Client point (30, 400) lies on the frame beside the content panel.
        const spot = await browser.execute(() => {
          const el = document.elementFromPoint(30, 400);
          return {
            region: Boolean(el?.closest('[data-window-drag-region]')),
            blocked: Boolean(el?.closest('[data-no-window-drag]')),
          };
        });
        assert.deepEqual({ region: spot.region, blocked: spot.blocked }, { region: true, blocked: false });
        // A point on content that is no drag region (the signed-out window shows the login view).
        const content = await browser.execute(() => {
          const box = document.querySelector('[data-no-window-drag]').getBoundingClientRect();
          return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };
        });
        // The window can still be settling from the login view's resize and centring before this
        // test: start from where it stands still over three reads.
        const reads = [];
        const start = await eventually(
          async () => {
            reads.push(await position());
            const [a, b, c] = reads.slice(-3);
            return c && [a, b].every((p) => p.x === c.x && p.y === c.y) ? c : null;
          },
          (p) => p !== null,
          10000,
        );
        assert.ok(start, `the main window kept moving: ${JSON.stringify(reads.slice(-3))}`);

        // Press on the content: the window stays.
        xdotool('mousemove', start.x + content.x, start.y + content.y);
        xdotool('mousedown', 1);
        for (let i = 1; i <= 10; i++) xdotool('mousemove', start.x + content.x + i * 10, start.y + content.y + i * 5);
        xdotool('mouseup', 1);
        assert.deepEqual(await position(), start);

        // Press on the empty frame and move until the window follows.
        xdotool('mousemove', start.x + 30, start.y + 400);
        xdotool('mousedown', 1);
        let step = 0;
        const moved = await eventually(
          async () => {
            step = Math.min(step + 1, 15);
            xdotool('mousemove', start.x + 30 + step * 10, start.y + 400 + step * 6);
            return position();
          },
          (p) => p.x !== start.x || p.y !== start.y,
          10000,
        );
        // Finish the move at a known offset, then let go.
        xdotool('mousemove', start.x + 30 + 150, start.y + 400 + 90);
        const settled = await eventually(position, (p) => p.x === start.x + 150 && p.y === start.y + 90, 5000);
        xdotool('mouseup', 1);
        assert.notDeepEqual(moved, start);
        assert.deepEqual(settled, { x: start.x + 150, y: start.y + 90 });

        // After the release the pointer moves alone.
        xdotool('mousemove', start.x + 400, start.y + 500);
        assert.deepEqual(await position(), settled);
        assert.deepEqual(await invoke('plugin:window|center'), { ok: null });
      },
    },
    {
      name: 'page: the stored font level sets the zoom of the window at start',
      fn: async () => {
        await use('main');
        const widthAt = async (level) => {
          await browser.execute((level) => {
            if (level === null) localStorage.removeItem('ziruvivuvu.font-size-level');
            else localStorage.setItem('ziruvivuvu.font-size-level', level);
          }, level);
          await browser.refresh();
          await waitForRoot('main');
          // The zoom is applied asynchronously after start; wait for the layout width to settle on it.
          return browser.execute(() => window.innerWidth);
        };
        const inner = (await invoke('plugin:window|inner_size')).ok.width;
        const expect = async (level, factor) => {
          const want = Math.round(inner / factor);
          await widthAt(level);
          const got = await eventually(() => browser.execute(() => window.innerWidth), (w) => Math.abs(w - want) <= 1, 5000);
          assert.ok(Math.abs(got - want) <= 1, `${level}: layout width ${got}, want ${want}`);
        };
        await expect('LARGE', 1.3);
        await expect('SMALL', 0.9);
        await expect('GIANT', 1);
        await expect('MEDIUM', 1.15);
        await expect(null, 1);
      },
    },
    {
      name: 'page: the main window follows the stored scheme and picture; screenshots of the screen',
      fn: async () => {
        const shots = join(dirname(process.env.KAVRO_E2E_REPORT), 'screens');
        mkdirSync(shots, { recursive: true });
        await use('main');
        const looks = [
          ['light', {}, 'gradient', 'rgb(229, 234, 242)'],
          ['dark', { colorScheme: 'dark' }, 'gradient', 'rgb(20, 24, 33)'],
          ['seacoast', { windowBackground: 'seacoast' }, 'seacoast', null],
        ];
        for (const [name, prefs, background, color] of looks) {
          await browser.execute((text) => localStorage.setItem('ziruvivuvu_ui_prefs', text), JSON.stringify(prefs));
          await browser.refresh();
          await waitForRoot('main');
          const look = await browser.execute(() => ({
            bg: document.body.getAttribute('data-window-bg'),
            color: getComputedStyle(document.body).backgroundColor,
            image: getComputedStyle(document.body).backgroundImage,
          }));
          assert.equal(look.bg, background);
          if (color) assert.equal(look.color, color);
          else assert.match(look.image, /backgrounds\/seacoast\.webp/);
          // The picture is decoded from the embedded catalogue before the screen is taken.
          const width = await browser.executeAsync((done) => {
            const image = new Image();
            image.onload = () => done(image.naturalWidth);
            image.onerror = () => done(0);
            image.src = '/backgrounds/seacoast.webp';
          });
          assert.equal(width, 1920);
          execFileSync('import', ['-window', 'root', join(shots, `host-main-${name}.png`)]);
        }
        // Chinese text and emoji on the page's own font stack, for the eye.
        await browser.execute(() => {
          const p = document.createElement('p');
          p.textContent = '卡沃zu 今天的待办 ✅ 🍵 12:30';
          p.style.cssText = 'position:fixed;left:120px;top:40px;margin:0;font-size:28px;color:var(--color-text-primary)';
          document.body.append(p);
        });
        execFileSync('import', ['-window', 'root', join(shots, 'host-main-text.png')]);
        await browser.execute(() => localStorage.removeItem('ziruvivuvu_ui_prefs'));
        await browser.refresh();
      },
    },
  ];
}
