// Paints the three landscape window backgrounds (our own drawings: seeded ridge
// lines, gradients and grain) as SVG, renders them in Debian's Chromium and writes
// web/public/backgrounds/*.webp with cwebp. Run by hand: node scripts/make_backgrounds.mjs
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const W = 1920;
const H = 1080;

function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

// A ridge line by midpoint displacement, closed down to the bottom edge.
function ridge(rand, base, rough, amp, steps = 8) {
  let pts = [[0, base + (rand() - 0.5) * amp], [W, base + (rand() - 0.5) * amp]];
  let a = amp;
  for (let i = 0; i < steps; i++) {
    const next = [];
    for (let j = 0; j < pts.length - 1; j++) {
      const [x1, y1] = pts[j];
      const [x2, y2] = pts[j + 1];
      next.push(pts[j], [(x1 + x2) / 2, (y1 + y2) / 2 + (rand() - 0.5) * a]);
    }
    next.push(pts[pts.length - 1]);
    pts = next;
    a *= rough;
  }
  return `M0 ${H} ` + pts.map(([x, y]) => `L${x.toFixed(1)} ${y.toFixed(1)}`).join(' ') + ` L${W} ${H} Z`;
}

// Cone-shaped trees standing on a ridge band.
function forest(rand, top, count, height, color) {
  let d = '';
  for (let i = 0; i < count; i++) {
    const x = rand() * W;
    const y = top + rand() * 60;
    const h = height * (0.6 + rand() * 0.6);
    d += `M${x.toFixed(1)} ${(y - h).toFixed(1)} L${(x + h * 0.22).toFixed(1)} ${y.toFixed(1)} L${(x - h * 0.22).toFixed(1)} ${y.toFixed(1)} Z `;
  }
  return `<path d="${d}" fill="${color}"/><rect x="0" y="${top + 40}" width="${W}" height="${H}" fill="${color}"/>`;
}

const grain = `<filter id="grain"><feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="7"/><feColorMatrix values="0 0 0 0 0.5  0 0 0 0 0.5  0 0 0 0 0.5  0 0 0 0.06 0"/></filter>
<filter id="soft"><feGaussianBlur stdDeviation="18"/></filter><filter id="haze"><feGaussianBlur stdDeviation="4"/></filter>`;

function svg(body, defs) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${W}" height="${H}" viewBox="0 0 ${W} ${H}"><defs>${grain}${defs}</defs>${body}<rect width="${W}" height="${H}" filter="url(#grain)"/></svg>`;
}

function seacoast() {
  const r = random(11);
  const defs = `<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4b3f72"/><stop offset=".45" stop-color="#d9778a"/><stop offset=".62" stop-color="#f5b183"/></linearGradient>
<linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#e9a27f"/><stop offset=".25" stop-color="#8a6f8f"/><stop offset="1" stop-color="#2c3556"/></linearGradient>
<radialGradient id="sun"><stop offset="0" stop-color="#fff4d6"/><stop offset=".35" stop-color="#ffd59a" stop-opacity=".9"/><stop offset="1" stop-color="#ffb07a" stop-opacity="0"/></radialGradient>`;
  let glints = '';
  for (let i = 0; i < 90; i++) {
    const y = 690 + r() * 330;
    const w = 20 + r() * 160 * (1 - (y - 690) / 500);
    const x = 1240 + (r() - 0.5) * (y - 600) * 0.9;
    glints += `<rect x="${(x - w / 2).toFixed(0)}" y="${y.toFixed(0)}" width="${w.toFixed(0)}" height="3" rx="1.5" fill="#ffe2b8" opacity="${(0.25 + r() * 0.4).toFixed(2)}"/>`;
  }
  const body = `<rect width="${W}" height="${H}" fill="url(#sky)"/>
<circle cx="1240" cy="640" r="330" fill="url(#sun)"/><circle cx="1240" cy="660" r="62" fill="#fff1d0"/>
<g filter="url(#soft)" opacity=".55"><ellipse cx="420" cy="260" rx="380" ry="42" fill="#f3a9a5"/><ellipse cx="1500" cy="330" rx="420" ry="36" fill="#f7c0a2"/><ellipse cx="900" cy="420" rx="300" ry="24" fill="#fbd0b0"/></g>
<rect y="680" width="${W}" height="${H - 680}" fill="url(#sea)"/>${glints}
<path d="M0 1080 L0 600 C180 560 360 600 520 640 C700 680 860 690 1060 700 L1060 708 L0 1080 Z" fill="#3b2f4a"/>
<path d="M0 1080 L0 520 C120 500 220 560 300 600 C380 640 460 700 520 760 C600 840 700 900 820 1080 Z" fill="#2a2236"/>
<path d="M0 1080 L0 860 C240 820 520 900 760 1000 L880 1080 Z" fill="#c99a7c" opacity=".8"/>`;
  return svg(body, defs);
}

function snowyMountains() {
  const r = random(23);
  const defs = `<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fb8d8"/><stop offset=".55" stop-color="#d7e8f2"/><stop offset="1" stop-color="#f4f8fb"/></linearGradient>
<linearGradient id="far" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/><stop offset=".35" stop-color="#dfeaf2"/><stop offset="1" stop-color="#9db6c8"/></linearGradient>
<linearGradient id="near" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f8fbfd"/><stop offset=".3" stop-color="#c4d6e2"/><stop offset="1" stop-color="#6f8ea3"/></linearGradient>`;
  const body = `<rect width="${W}" height="${H}" fill="url(#sky)"/>
<path d="${ridge(r, 430, 0.56, 420)}" fill="url(#far)" opacity=".85"/>
<g filter="url(#soft)"><ellipse cx="360" cy="640" rx="520" ry="70" fill="#ffffff"/><ellipse cx="1300" cy="620" rx="640" ry="80" fill="#ffffff"/><ellipse cx="900" cy="700" rx="700" ry="90" fill="#f6fafc"/></g>
<path d="${ridge(r, 640, 0.55, 360)}" fill="url(#near)"/>
<g filter="url(#soft)" opacity=".9"><ellipse cx="600" cy="880" rx="760" ry="90" fill="#ffffff"/><ellipse cx="1560" cy="900" rx="600" ry="80" fill="#f4f8fb"/></g>
<path d="${ridge(r, 920, 0.5, 160)}" fill="#51707f" opacity=".9"/>`;
  return svg(body, defs);
}

function sunsetMountains() {
  const r = random(37);
  const defs = `<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2e4a7a"/><stop offset=".35" stop-color="#b9658a"/><stop offset=".6" stop-color="#f4a261"/><stop offset=".75" stop-color="#ffd29a"/></linearGradient>
<radialGradient id="glow"><stop offset="0" stop-color="#fff0c8"/><stop offset=".4" stop-color="#ffc98a" stop-opacity=".7"/><stop offset="1" stop-color="#ff9f6b" stop-opacity="0"/></radialGradient>`;
  const body = `<rect width="${W}" height="${H}" fill="url(#sky)"/>
<circle cx="640" cy="600" r="420" fill="url(#glow)"/><circle cx="640" cy="620" r="54" fill="#fff4d8"/>
<g filter="url(#soft)" opacity=".6"><ellipse cx="1300" cy="240" rx="460" ry="40" fill="#f6a3a0"/><ellipse cx="400" cy="330" rx="360" ry="30" fill="#ffc2a0"/></g>
<path d="${ridge(r, 560, 0.55, 300)}" fill="#9a5f79" opacity=".75" filter="url(#haze)"/>
<path d="${ridge(r, 660, 0.55, 280)}" fill="#6a4866"/>
<path d="${ridge(r, 780, 0.5, 220)}" fill="#3f3550"/>
${forest(r, 880, 240, 130, '#1f2a33')}`;
  return svg(body, defs);
}

const out = join(process.cwd(), 'web/public/backgrounds');
const tmp = mkdtempSync(join(tmpdir(), 'kavro-bg-'));
const browser = await chromium.launchPersistentContext(join(tmp, 'profile'), {
  executablePath: '/usr/bin/chromium',
  viewport: { width: W, height: H },
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage();
  for (const [name, make] of [['seacoast', seacoast], ['snowy-mountains', snowyMountains], ['sunset-mountains', sunsetMountains]]) {
    await page.setContent(`<html><body style="margin:0">${make()}</body></html>`);
    const png = join(tmp, `${name}.png`);
    await page.screenshot({ path: png, clip: { x: 0, y: 0, width: W, height: H } });
    execFileSync('cwebp', ['-quiet', '-q', '80', png, '-o', join(out, `${name}.webp`)]);
    console.log(`${name}.webp`);
  }
} finally {
  await browser.close();
  rmSync(tmp, { recursive: true, force: true });
}
