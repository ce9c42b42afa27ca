// Page model of the focus timer harness: one window's timer as a user sees and drives it.
export class FocusTimerPage {
  constructor(page, name) {
    this.page = page;
    this.name = name;
  }

  async open(url) {
    await this.page.goto(url);
    await this.page.getByTestId('status').waitFor();
  }

  click(label) {
    return this.page.getByRole('button', { name: label, exact: true }).click();
  }

  async shown() {
    const [status, time] = await Promise.all([
      this.page.getByTestId('status').textContent(),
      this.page.getByTestId('time').textContent(),
    ]);
    return { status, time };
  }

  /** Wall time at which this window last began to show `status`. */
  shownAt(status) {
    return this.page.evaluate((s) => (window.__focusShown ?? []).filter((n) => n.status === s).at(-1)?.at ?? null, status);
  }

  /** The stored timer record as every window of the origin sees it. */
  stored() {
    return this.page.evaluate(() => JSON.parse(localStorage.getItem('ziruvivuvu_focus_timer_ledger_v1') ?? 'null'));
  }

  /** Titles this window asked the status item to show. */
  titles() {
    return this.page.evaluate(() => window.__titles ?? []);
  }
}

// Stands in for the host's bridge in a plain browser, installed before any script of the page:
// the continuous clock, the status item title, and app-wide events over a broadcast channel
// (every window of the origin, the sender included).
export function fakeHostBridge() {
  const kind = new URLSearchParams(location.search).get('window');
  const label = kind === 'tray' ? 'tray-panel' : 'main';
  const BOOT_WALL = 1_700_000_000_000;
  const channel = new BroadcastChannel('kavro-e2e-host-events');
  const listeners = new Map();
  const deliver = (event, payload) => {
    for (const handler of [...(listeners.get(event) ?? [])]) handler(JSON.parse(JSON.stringify(payload ?? null)), event);
  };
  channel.onmessage = (message) => deliver(message.data.event, message.data.payload);
  window.__titles = [];
  window.__KAVRO_IPC__ = Object.freeze({
    label,
    invoke(command, args = {}) {
      if (command === 'focus_clock_read') {
        return Promise.resolve({ elapsedMillis: Date.now() - BOOT_WALL, clockId: 'linux-e2e-boot' });
      }
      if (command === 'tray_set_title') {
        window.__titles.push(args.title ?? null);
        return Promise.resolve(null);
      }
      return Promise.reject(`Command ${command} not found`);
    },
    listen(event, handler) {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return Promise.resolve(() => set.delete(handler));
    },
    emit(event, payload) {
      channel.postMessage({ event, payload: payload ?? null });
      deliver(event, payload);
      return Promise.resolve();
    },
  });
}
