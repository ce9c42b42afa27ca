// Paints the pictures of the focus room screens (our own drawings): seven room avatars, the
// default and "custom" avatars, the lock mark, the two empty states, and the two focus figures
// (a reader at a desk, a writer at a laptop) in their member-tile and chooser forms. SVG rendered
// in Debian's Chromium to transparent PNGs under web/public/focus-group/.
// Run by hand: node scripts/make_room_pictures.mjs
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const out = join(process.cwd(), 'web/public/focus-group');
mkdirSync(out, { recursive: true });

const svg = (w, h, body) => `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">${body}</svg>`;

// Room avatars: a rounded tile in a colour with a simple study motif.
const MOTIFS = {
  book: '<path d="M30 40 Q48 34 64 42 L64 92 Q48 84 30 90 Z" fill="#fff"/><path d="M98 40 Q80 34 64 42 L64 92 Q80 84 98 90 Z" fill="#fff" opacity=".85"/>',
  lamp: '<path d="M46 40 L82 40 L92 66 L36 66 Z" fill="#fff"/><rect x="61" y="66" width="6" height="22" fill="#fff"/><rect x="44" y="88" width="40" height="7" rx="3" fill="#fff"/>',
  pencil: '<g transform="rotate(-35 64 64)"><rect x="56" y="26" width="16" height="62" rx="3" fill="#fff"/><path d="M56 88 L72 88 L64 104 Z" fill="#fff" opacity=".8"/></g>',
  clock: '<circle cx="64" cy="64" r="32" fill="none" stroke="#fff" stroke-width="8"/><path d="M64 46 L64 66 L78 74" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round"/>',
  leaf: '<path d="M36 92 Q36 42 92 36 Q92 92 36 92 Z" fill="#fff"/><path d="M40 88 L78 50" stroke-width="4" stroke="currentColor"/>',
  star: '<path d="M64 30 L73 54 L98 55 L78 71 L85 96 L64 82 L43 96 L50 71 L30 55 L55 54 Z" fill="#fff"/>',
  mountain: '<path d="M24 94 L54 48 L70 70 L80 58 L104 94 Z" fill="#fff"/><circle cx="88" cy="40" r="9" fill="#fff" opacity=".85"/>',
};
const AVATARS = [
  ['avatar1', '#ff8a3d', 'book'], ['avatar2', '#3b82f6', 'lamp'], ['avatar3', '#10b981', 'pencil'], ['avatar4', '#8b5cf6', 'clock'],
  ['avatar5', '#22a06b', 'leaf'], ['avatar6', '#f43f5e', 'star'], ['avatar7', '#0ea5e9', 'mountain'],
];
const tile = (color, motif) =>
  svg(128, 128, `<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#fff" stop-opacity=".28"/><stop offset="1" stop-color="#fff" stop-opacity="0"/></linearGradient></defs>
  <rect width="128" height="128" rx="28" fill="${color}"/><rect width="128" height="128" rx="28" fill="url(#g)"/><g style="color:${color}">${motif}</g>`);

const DEFAULT = svg(128, 128, `<rect width="128" height="128" rx="28" fill="#c8ced8"/>
  <circle cx="46" cy="56" r="13" fill="#fff"/><circle cx="82" cy="56" r="13" fill="#fff"/><path d="M22 98 Q46 70 64 96 Q82 70 106 98 Z" fill="#fff"/>`);
const DIY = svg(128, 128, `<rect x="4" y="4" width="120" height="120" rx="26" fill="#f2f4f7" stroke="#aab2c0" stroke-width="4" stroke-dasharray="10 8"/>
  <path d="M64 40 L64 88 M40 64 L88 64" stroke="#8a94a6" stroke-width="8" stroke-linecap="round"/>`);
const LOCK = svg(32, 32, `<rect x="6" y="14" width="20" height="15" rx="4" fill="#f5a623"/><path d="M10 14 V10 a6 6 0 0 1 12 0 V14" fill="none" stroke="#f5a623" stroke-width="3.5"/><circle cx="16" cy="21" r="2.5" fill="#fff"/>`);

const EMPTY_PLAN = svg(320, 240, `<ellipse cx="160" cy="214" rx="118" ry="12" fill="#d9dee7" opacity=".6"/>
  <rect x="60" y="120" width="200" height="12" rx="6" fill="#c8a27a"/><rect x="78" y="132" width="10" height="78" fill="#b48b62"/><rect x="232" y="132" width="10" height="78" fill="#b48b62"/>
  <path d="M98 120 L112 72 L142 72 L128 120 Z" fill="#ffd2a8"/><rect x="152" y="88" width="70" height="32" rx="4" fill="#7aa7f0"/><rect x="156" y="92" width="62" height="24" rx="2" fill="#dbe8ff"/>
  <circle cx="240" cy="70" r="22" fill="#ffb547" opacity=".35"/><path d="M230 62 L250 62 L244 90 L236 90 Z" fill="#ffb547"/><rect x="232" y="90" width="16" height="30" fill="#e0a040"/>`);
const EMPTY_GROUP = svg(320, 240, `<ellipse cx="160" cy="214" rx="110" ry="12" fill="#d9dee7" opacity=".6"/>
  <circle cx="142" cy="108" r="58" fill="#f4f6fa" stroke="#c9d1de" stroke-width="8"/><path d="M184 150 L232 198" stroke="#c9d1de" stroke-width="18" stroke-linecap="round"/>
  <path d="M118 100 Q142 80 166 100" fill="none" stroke="#aab2c0" stroke-width="6" stroke-linecap="round"/><circle cx="126" cy="120" r="5" fill="#aab2c0"/><circle cx="158" cy="120" r="5" fill="#aab2c0"/>`);

// A figure at a desk: type 0 reads a book, type 1 writes at a laptop.
function figure(kind) {
  const hair = kind === 0 ? '#3b2a22' : '#6b4226';
  const shirt = kind === 0 ? '#ff8a3d' : '#3b82f6';
  const prop =
    kind === 0
      ? '<path d="M84 118 Q100 110 116 118 L116 134 Q100 128 84 134 Z" fill="#fff" stroke="#d0d5dd" stroke-width="2"/><path d="M116 118 Q132 110 148 118 L148 134 Q132 128 116 134 Z" fill="#f7f8fa" stroke="#d0d5dd" stroke-width="2"/>'
      : '<rect x="92" y="100" width="56" height="34" rx="4" fill="#59627a"/><rect x="96" y="104" width="48" height="26" rx="2" fill="#9ec5ff"/><rect x="84" y="134" width="72" height="6" rx="3" fill="#8790a6"/>';
  return svg(240, 240, `<ellipse cx="120" cy="204" rx="84" ry="10" fill="#d9dee7" opacity=".6"/>
    <rect x="36" y="140" width="168" height="12" rx="6" fill="#c8a27a"/><rect x="52" y="152" width="10" height="50" fill="#b48b62"/><rect x="178" y="152" width="10" height="50" fill="#b48b62"/>
    <path d="M80 140 Q80 96 120 96 Q160 96 160 140 Z" fill="${shirt}"/>
    <circle cx="120" cy="74" r="26" fill="#ffd7b5"/><path d="M94 72 Q96 44 120 44 Q146 44 146 72 Q132 58 110 62 Q100 64 94 72 Z" fill="${hair}"/>
    <circle cx="111" cy="78" r="2.6" fill="#3b2a22"/><circle cx="129" cy="78" r="2.6" fill="#3b2a22"/><path d="M114 88 Q120 92 126 88" fill="none" stroke="#c0704a" stroke-width="2.4" stroke-linecap="round"/>
    ${prop}
    <rect x="168" y="112" width="18" height="28" rx="4" fill="#fff" stroke="#d0d5dd" stroke-width="2"/><path d="M172 108 Q177 98 182 108" fill="none" stroke="#aab2c0" stroke-width="2"/>`);
}
// The chooser shows the figure on a soft round backdrop.
const chooser = (kind) =>
  figure(kind).replace('<ellipse', `<circle cx="120" cy="120" r="112" fill="${kind === 0 ? '#fff1e6' : '#e8f1ff'}"/><ellipse`);

const pictures = [
  ...AVATARS.map(([name, color, motif]) => [`${name}.png`, tile(color, MOTIFS[motif]), 128, 128]),
  ['default_avatar.png', DEFAULT, 128, 128],
  ['diy_group_avatar.png', DIY, 128, 128],
  ['lock.png', LOCK, 32, 32],
  ['empty_plan.png', EMPTY_PLAN, 320, 240],
  ['empty_group.png', EMPTY_GROUP, 320, 240],
  ['focus_image_0.png', figure(0), 240, 240],
  ['focus_image_1.png', figure(1), 240, 240],
  ['focus_image_focus_type0.png', chooser(0), 240, 240],
  ['focus_image_focus_type1.png', chooser(1), 240, 240],
];

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium' });
try {
  const page = await browser.newPage({ deviceScaleFactor: 1 });
  for (const [name, body, width, height] of pictures) {
    await page.setViewportSize({ width, height });
    await page.setContent(`<html><body style="margin:0;background:transparent">${body}</body></html>`);
    await page.locator('svg').screenshot({ path: join(out, name), omitBackground: true });
    console.log(name);
  }
} finally {
  await browser.close();
}
