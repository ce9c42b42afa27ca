// Desktop end-to-end tests of the status item's panel, the floating focus
// window and the focus clock. Uses the suite's session and helpers.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';

const uptimeMillis = () => Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]) * 1000;

export function trayTests({ browser, use, invoke, record, seen, eventually }) {
  const labels = async () => {
    const found = [];
    const current = await browser.getWindowHandle();
    for (const handle of await browser.getWindowHandles()) {
      await browser.switchToWindow(handle);
      found.push(await browser.execute(() => (window.__KAVRO_IPC__ ? window.__KAVRO_IPC__.label : null)));
    }
    await browser.switchToWindow(current);
    return found;
  };

  // The answer as the page sees it, serialised in the page so that the key
  // order is the bridge's and not the driver's.
  const invokeText = (command) =>
    browser.executeAsync((command, done) => {
      window.__KAVRO_IPC__.invoke(command, {}).then(
        (value) => done(JSON.stringify(value)),
        (err) => done(JSON.stringify({ err })),
      );
    }, command);

  return [
    {
      name: 'focus_float_toggle opens the floating window, then closes it',
      fn: async () => {
        await use('main');
        assert.deepEqual(await invoke('focus_float_toggle'), { ok: true });
        await use('focus-float');
        assert.equal(await browser.execute(() => location.search), '?window=focus-float');
        // As large as defined, not as GTK would size an empty view.
        const size = await eventually(
          () => invoke('plugin:window|inner_size'),
          (r) => r.ok && r.ok.width === 340 && r.ok.height === 156,
        );
        assert.deepEqual(size, { ok: { width: 340, height: 156 } });
        await use('main');
        assert.deepEqual(await invoke('focus_float_toggle'), { ok: false });
        const after = await eventually(labels, (l) => !l.includes('focus-float'));
        assert.ok(!after.includes('focus-float'), `still open: ${after}`);
      },
    },
    {
      name: 'focus_clock_read: one 42-character boot id and a clock that follows /proc/uptime',
      fn: async () => {
        await use('main');
        const first = await invoke('focus_clock_read');
        const uptime = uptimeMillis();
        const second = await invoke('focus_clock_read');
        assert.ok(first.ok && second.ok, JSON.stringify({ first, second }));
        assert.deepEqual(Object.keys(JSON.parse(await invokeText('focus_clock_read'))), ['elapsedMillis', 'clockId']);
        assert.match(first.ok.clockId, /^linux-[0-9a-f-]{36}$/);
        assert.equal(first.ok.clockId.length, 42);
        assert.equal(second.ok.clockId, first.ok.clockId);
        assert.ok(second.ok.elapsedMillis >= first.ok.elapsedMillis);
        assert.ok(Math.abs(first.ok.elapsedMillis - uptime) < 1000, `${first.ok.elapsedMillis} vs ${uptime}`);
      },
    },
    {
      name: 'the automation activation opens the tray panel and announces it; tray_hide_panel hides it',
      fn: async () => {
        await use('main');
        await record('tray-panel-shown');
        assert.deepEqual(await invoke('tray_automation_activate', { rect: { x: 1800, y: 0, width: 24, height: 24 } }), {
          ok: null,
        });
        const shown = await eventually(() => seen('tray-panel-shown'), (s) => s.length === 1);
        assert.deepEqual(shown, [null]);
        assert.deepEqual(await invoke('tray_hide_panel'), { ok: null });
        assert.deepEqual(await invoke('tray_set_title', { title: '24:59' }), { ok: null });
        assert.deepEqual(await invoke('tray_set_title', {}), { ok: null });
      },
    },
    {
      name: 'tray_open_main with a page brings main forward and sends tray-navigate',
      fn: async () => {
        await use('main');
        await record('tray-navigate');
        assert.deepEqual(await invoke('tray_open_main', { page: 'focus' }), { ok: null });
        assert.deepEqual(await eventually(() => seen('tray-navigate'), (s) => s.length === 1), ['focus']);
      },
    },
  ];
}
