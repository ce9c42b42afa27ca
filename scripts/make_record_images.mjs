// Paints the pictures of the records page and the review editor (our own drawings): the five
// mood faces, the filled and empty score star and the empty-state notebook, as SVG rendered in
// Debian's Chromium to transparent PNGs under web/public/records/.
// Run by hand: node scripts/make_record_images.mjs
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const out = join(process.cwd(), 'web/public/records');
mkdirSync(out, { recursive: true });

// Mood 1 (bad) to 5 (great): colour and the curve of the mouth.
const MOODS = [
  ['#e5614f', 'M30 46 Q40 36 50 46'],
  ['#f0904a', 'M30 44 Q40 39 50 44'],
  ['#f5b83d', 'M30 43 L50 43'],
  ['#8cc152', 'M30 41 Q40 48 50 41'],
  ['#3fb37f', 'M28 39 Q40 54 52 39'],
];

function face([color, mouth], mood) {
  const cheeks = mood >= 4 ? '<circle cx="24" cy="42" r="4" fill="#fff" opacity=".25"/><circle cx="56" cy="42" r="4" fill="#fff" opacity=".25"/>' : '';
  const brows = mood === 1 ? '<path d="M24 26 L33 29 M56 26 L47 29" stroke="#4a2a1a" stroke-width="3" stroke-linecap="round"/>' : '';
  return `<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80" viewBox="0 0 80 80">
    <defs><radialGradient id="g" cx="35%" cy="30%" r="75%"><stop offset="0" stop-color="#fff" stop-opacity=".45"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>
    <circle cx="40" cy="40" r="36" fill="${color}"/><circle cx="40" cy="40" r="36" fill="url(#g)"/>
    ${brows}<circle cx="30" cy="33" r="4" fill="#4a2a1a"/><circle cx="50" cy="33" r="4" fill="#4a2a1a"/>
    ${cheeks}<path d="${mouth}" fill="none" stroke="#4a2a1a" stroke-width="3.5" stroke-linecap="round"/>
  </svg>`;
}

const STAR = 'M40 6 L49.8 28.5 L74 30.6 L55.7 46.6 L61.2 70.4 L40 57.8 L18.8 70.4 L24.3 46.6 L6 30.6 L30.2 28.5 Z';
const star = (filled) => `<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80" viewBox="0 0 80 80">
  <path d="${STAR}" fill="${filled ? '#f7b52c' : '#e4e6eb'}" stroke="${filled ? '#e69b12' : '#c9cdd4'}" stroke-width="3" stroke-linejoin="round"/>
</svg>`;

const EMPTY = `<svg xmlns="http://www.w3.org/2000/svg" width="320" height="240" viewBox="0 0 320 240">
  <ellipse cx="160" cy="214" rx="112" ry="12" fill="#d9dee7" opacity=".6"/>
  <rect x="86" y="40" width="148" height="168" rx="14" fill="#f4f6fa" stroke="#c9d1de" stroke-width="3"/>
  <rect x="86" y="40" width="26" height="168" rx="10" fill="#ffb98a"/>
  ${[70, 96, 122, 148].map((y) => `<rect x="128" y="${y}" width="${y === 148 ? 54 : 86}" height="8" rx="4" fill="#d5dbe6"/>`).join('')}
  ${[62, 92, 122, 152, 182].map((y) => `<circle cx="99" cy="${y}" r="4" fill="#fff"/>`).join('')}
  <g transform="rotate(38 232 120)"><rect x="222" y="60" width="20" height="112" rx="6" fill="#4f8ef7"/>
  <path d="M222 172 L242 172 L232 194 Z" fill="#f3d3a8"/><path d="M228 186 L236 186 L232 194 Z" fill="#3a3f4a"/>
  <rect x="222" y="60" width="20" height="16" rx="6" fill="#ff8a7a"/></g>
  <circle cx="64" cy="74" r="6" fill="#ffd36b"/><circle cx="262" cy="52" r="4" fill="#8fd3b6"/><circle cx="56" cy="170" r="4" fill="#b9a6f5"/>
</svg>`;

const pictures = [
  ...MOODS.map((m, i) => [`record_ref_mood_${i + 1}.png`, face(m, i + 1), 80, 80]),
  ['record_ref_star.png', star(true), 80, 80],
  ['record_ref_star_empty.png', star(false), 80, 80],
  ['record_ref_empty.png', EMPTY, 320, 240],
];

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
try {
  const page = await browser.newPage({ deviceScaleFactor: 1 });
  for (const [name, svg, width, height] of pictures) {
    await page.setViewportSize({ width, height });
    await page.setContent(`<html><body style="margin:0;background:transparent">${svg}</body></html>`);
    await page.locator('svg').screenshot({ path: join(out, name), omitBackground: true });
    console.log(name);
  }
} finally {
  await browser.close();
}
