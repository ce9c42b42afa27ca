// Desktop route of 罐罐, joined to the desktop suite's session: the real host against a fresh
// kavro_service at the build's own address. A user whose fruits were collected on another device
// opens the jar from the rail at the minimum window size: the fruits fall into the jar and, the
// sway turned off, rest;
// a shake stirs them and a tap shows a fruit's detail; the service's 3-D shelf loads in its frame.
// Screenshots of the screen light and dark.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { signInOnFreshService, signOut } from './harness.mjs';

const JAR_LABEL = '水果物理罐，拖动水果可以让它们滚动和碰撞';
const FRUITS = ['APPLE', 'PEAR', 'TOMATO', 'APPLE', 'PEAR', 'TOMATO', 'APPLE', 'TOMATO', 'PEAR', 'APPLE', 'TOMATO', 'APPLE'];

/** Fruits collected on another device this month, as that device uploads them. */
async function uploadFruits(base, token) {
  const now = Date.now();
  const records = FRUITS.map((fruit, i) => ({
    id: `fruit_record_${now}_${1000 + i}`, fruit_id: fruit, quantity: 1, session_id: null, source: 'FOCUS_SESSION',
    collected_at: now - (FRUITS.length - i) * 1000, is_server_synced: false, synced_at: null, status: 'active',
    created_at: now, updated_at: now,
  }));
  const response = await fetch(new URL('api/fruit/upload', base), {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ fruit_collection_records: records }),
  });
  const envelope = await response.json();
  assert.equal(envelope.success, true, JSON.stringify(envelope));
}

export function jarTests(helpers) {
  const { browser, eventually } = helpers;
  const shots = join(dirname(process.env.KAVRO_E2E_REPORT), 'screens');
  let service = null;
  const shot = (name) => {
    mkdirSync(shots, { recursive: true });
    execFileSync('import', ['-window', 'root', join(shots, `desktop-jar-${name}.png`)]);
  };
  const until = async (what, read, ms = 20_000) => {
    const value = await eventually(read, Boolean, ms);
    if (!value) throw new Error(`timed out waiting for ${what}; page: ${JSON.stringify(await browser.execute(() => document.body.innerText.slice(0, 300)))}`);
    return value;
  };
  const button = (name) => browser.$(`//button[@aria-label="${name}" or normalize-space(.)="${name}"]`);
  const fruitPlaces = () =>
    browser.execute((label) =>
      [...document.querySelectorAll(`[aria-label="${label}"] [data-key]`)]
        .filter((n) => n.style.visibility === 'visible')
        .map((n) => n.style.transform), JAR_LABEL);
  // The pile rests when every fruit stays where it was over reads spanning a whole second (a
  // loaded machine may run no frame between two quick reads).
  const resting = async () => {
    let since = 0;
    let last = '';
    return until('the fruits at rest', async () => {
      const now = JSON.stringify(await fruitPlaces());
      if (now !== last || JSON.parse(now).length !== FRUITS.length) {
        last = now;
        since = Date.now();
        return false;
      }
      return Date.now() - since >= 1000;
    }, 30_000);
  };
  // Where a user would tap: the jar in view, the centre of the fruit lying on top of the pile (no
  // fruit above it), a point that is the jar's and not some layer's over it.
  const fruitToTap = () =>
    until('a fruit in view to tap', () => browser.execute((label) => {
      const jar = document.querySelector(`[aria-label="${label}"]`);
      jar.scrollIntoView({ block: 'center' });
      const fruits = [...jar.querySelectorAll('[data-key]')].filter((n) => n.style.visibility === 'visible');
      const inView = fruits.map((n) => n.getBoundingClientRect()).map((r) => ({ x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) }))
        .filter((p) => p.x > 0 && p.y > 0 && p.x < innerWidth && p.y < innerHeight && jar.contains(document.elementFromPoint(p.x, p.y)));
      return inView.sort((a, b) => a.y - b.y)[0] ?? null;
    }, JAR_LABEL));

  return [
    {
      name: 'jar: fruits from another device fall into the jar, a shake stirs them and a tap shows one; the 3-D shelf loads',
      fn: async () => {
        // A user who has been through the interface guides: none covers the jar.
        ({ service } = await signInOnFreshService(helpers, { email: 'desktop-jar@kavro.test', seed: (at, user) => uploadFruits(at, user.token), path: '/app/today' }));
        await (await until('the rail', async () => ((await browser.$('.app-root:not([inert]) button[data-nav-id="jar"]').isExisting()) ? browser.$('.app-root:not([inert]) button[data-nav-id="jar"]') : null))).click();
        await until('the twelve fruits in the jar', async () => (await browser.execute(() => document.body.innerText)).includes('这罐装着 12 颗果实'), 40_000);
        // The gentle sway keeps the pile moving on purpose; without it the fruits come to rest.
        await (await browser.$('//label[contains(., "轻轻摇晃")]')).click();
        await until('the sway off', () => browser.execute(() => [...document.querySelectorAll('input[type="checkbox"]')].some((c) => !c.checked)));
        await resting();
        shot('light');
        const before = JSON.stringify(await fruitPlaces());
        await (await browser.$('//button[contains(., "摇一摇")]')).click();
        await until('the fruits moved by the shake', async () => JSON.stringify(await fruitPlaces()) !== before);
        await resting();
        // A tap on a fruit of the resting pile: its detail, with no run on this device.
        const target = await fruitToTap();
        await browser.action('pointer').move({ x: target.x, y: target.y, origin: 'viewport' }).down().up().perform();
        await until('the fruit detail', async () => (await browser.execute(() => document.body.innerText)).includes('一颗果实，一段专注'));
        assert.ok((await browser.execute(() => document.body.innerText)).includes('暂无关联记录'));
        shot('fruit-detail');
        await browser.keys(['Escape']);
        // The service's 3-D shelf in its frame: the page loads and reads the user's fruits.
        await (await browser.$('//button[contains(., "3D 果架")]')).click();
        const frame = await until('the shelf frame', async () => ((await browser.$('iframe[title="3D zu果架"]').isExisting()) ? browser.$('iframe[title="3D zu果架"]') : null));
        await browser.switchFrame(frame);
        try {
          await until('the shelf with the fruits', async () => /共 12 颗果实/.test(await browser.execute(() => document.getElementById('status')?.textContent ?? '')), 30_000);
        } finally {
          await browser.switchFrame(null);
        }
        shot('shelf');
        await (await button('关闭 3D 果架')).click();
      },
    },
    {
      name: 'jar: the jar in the dark scheme',
      fn: async () => {
        try {
          await (await button('切换到深色模式')).click();
          await until('the dark scheme', () => browser.execute(() => document.body.dataset.colorScheme === 'dark'));
          await resting();
          shot('dark');
          await (await button('切换到浅色模式')).click();
        } finally {
          await signOut(helpers, service);
          service = null;
        }
      },
    },
  ];
}
