// Draws the pictures of the ledger categories and the menstrual-cycle options: a round badge
// of our own with a glyph of Material Design Icons (Pictogrammers, Apache-2.0, the installed
// @iconify-json/mdi package) inside. Ledger icons are written as SVG; the cycle options as PNG,
// rasterised by the system Chromium. Run by hand after changing a table:
//   node scripts/draw_life_pictures.mjs
import { mkdir, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const mdi = createRequire(import.meta.url)('@iconify-json/mdi/icons.json');

function glyph(name) {
  const icon = mdi.icons[name] ?? mdi.icons[mdi.aliases?.[name]?.parent];
  if (!icon) throw new Error(`no glyph ${name}`);
  return icon.body;
}

// Category icon ids the default categories use, with their glyphs.
const NAMED = {
  0: 'silverware-fork-knife', 1: 'food-apple', 2: 'cookie', 3: 'cup', 4: 'carrot', 5: 'glass-wine', 21: 'gamepad-variant',
  28: 'movie-open', 37: 'run', 59: 'hospital-box', 60: 'shopping', 61: 'basket', 62: 'tshirt-crew', 76: 'lipstick', 77: 'gift',
  78: 'hand-heart', 79: 'account-group', 80: 'paw', 81: 'ticket', 82: 'wallet-giftcard', 83: 'truck-delivery', 84: 'star-face',
  85: 'briefcase', 86: 'cellphone-link', 96: 'phone', 102: 'home', 103: 'home-heart', 104: 'wrench', 105: 'cash-multiple',
  106: 'cash-refund', 107: 'cash-minus', 113: 'book-open-variant', 114: 'school', 124: 'bus', 125: 'airplane', 126: 'car',
  138: 'cash', 140: 'trophy-award', 141: 'hand-coin', 142: 'bank', 143: 'bank-transfer', 144: 'laptop', 145: 'receipt-text',
  146: 'chart-line', 147: 'cash-plus', 148: 'qrcode-scan', 149: 'dots-horizontal',
};

// Glyphs for the remaining ids, offered to custom categories.
const POOL = [
  'coffee', 'beer', 'pizza', 'hamburger', 'noodles', 'rice', 'bread-slice', 'fish', 'egg', 'cake-variant', 'ice-cream', 'candy',
  'cupcake', 'food-croissant', 'bottle-soda', 'tea', 'glass-cocktail', 'fruit-cherries', 'fruit-grapes', 'fruit-watermelon',
  'chess-knight', 'cards-playing', 'puzzle', 'dice-multiple', 'controller-classic', 'music', 'microphone-variant', 'headphones',
  'guitar-acoustic', 'piano', 'palette', 'camera', 'television', 'theater', 'ticket-confirmation', 'party-popper', 'balloon',
  'bike', 'swim', 'basketball', 'soccer', 'tennis', 'dumbbell', 'yoga', 'hiking', 'ski', 'golf', 'table-tennis', 'badminton',
  'skateboard', 'fishing', 'tent', 'pill', 'stethoscope', 'medical-bag', 'tooth', 'bandage', 'needle', 'shoe-heeled',
  'sunglasses', 'hanger', 'watch', 'ring', 'bag-personal', 'necklace', 'hair-dryer', 'spray', 'lotion', 'content-cut',
  'baby-carriage', 'human-male-child', 'human-female', 'dog', 'cat', 'flower', 'sprout', 'tree', 'water', 'flash',
  'fire', 'lightbulb', 'fan', 'sofa', 'bed', 'lamp', 'washing-machine', 'fridge', 'stove', 'broom', 'hammer', 'brush',
  'key', 'lock', 'umbrella', 'train', 'subway-variant', 'taxi', 'ferry', 'gas-station', 'parking', 'motorbike', 'map-marker',
  'earth', 'ticket-percent', 'printer', 'pencil', 'paperclip', 'calculator', 'desktop-classic', 'keyboard', 'router-wireless',
  'cellphone', 'sim', 'email', 'newspaper', 'library', 'translate', 'certificate', 'flask', 'telescope', 'church', 'heart',
  'star', 'emoticon-happy', 'crown', 'diamond-stone', 'piggy-bank', 'credit-card', 'safe', 'scale-balance', 'shield-check',
  'file-document', 'calendar', 'clock', 'bell', 'flag', 'bookmark', 'tag', 'cart', 'store', 'storefront', 'package-variant',
];

function ledgerGlyphs() {
  const names = [];
  let next = 0;
  for (let id = 0; id < 150; id += 1) {
    if (NAMED[id]) {
      names.push(NAMED[id]);
      continue;
    }
    while (POOL[next] && (!mdi.icons[POOL[next]] || Object.values(NAMED).includes(POOL[next]))) next += 1;
    if (!POOL[next]) throw new Error('glyph pool too small');
    names.push(POOL[next]);
    next += 1;
  }
  return names;
}

const HUES = [18, 36, 150, 200, 222, 262, 330, 0, 172, 48];

/** A round badge of the glyph (24 units) centred in 48 units. */
function badge(body, fill, ink, size = 48) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 48 48">` +
    `<circle cx="24" cy="24" r="24" fill="${fill}"/>` +
    `<g transform="translate(12 12)" fill="${ink}">${body.replaceAll('currentColor', ink)}</g></svg>`;
}

async function drawLedger() {
  const dir = join(root, 'web/public/ledger-icons');
  await mkdir(dir, { recursive: true });
  const names = ledgerGlyphs();
  await Promise.all(names.flatMap((name, id) => {
    const hue = HUES[id % HUES.length];
    return [
      writeFile(join(dir, `cat_${id}.svg`), `${badge(glyph(name), `hsl(${hue} 70% 56%)`, '#ffffff')}\n`),
      writeFile(join(dir, `cat_un_${id}.svg`), `${badge(glyph(name), '#eef0f3', '#8a909c')}\n`),
    ];
  }));
}

const PERIOD = {
  period_love_0: ['heart-off', '#f06292'], period_love_1: ['shield-outline', '#f06292'], period_love_2: ['pill', '#f06292'],
  period_love_3: ['heart-half-full', '#f06292'],
  period_mood_0: ['emoticon-excited', '#ffb300'], period_mood_1: ['emoticon-happy', '#ffc107'], period_mood_2: ['emoticon-neutral', '#8bc34a'],
  period_mood_3: ['emoticon-sad', '#64b5f6'], period_mood_4: ['emoticon-angry', '#ef5350'],
  period_1: ['head-flash', '#9575cd'], period_2: ['head-sync', '#9575cd'], period_3: ['face-woman-outline', '#9575cd'],
  period_4: ['thermometer', '#9575cd'], period_5: ['sleep-off', '#9575cd'],
  period_6: ['emoticon-sick', '#4db6ac'], period_7: ['water-alert', '#4db6ac'], period_8: ['stomach', '#4db6ac'],
  period_9: ['food-off', '#4db6ac'], period_10: ['food-drumstick', '#4db6ac'],
  period_11: ['stomach', '#f48fb1'], period_12: ['arrow-down-bold-circle-outline', '#f48fb1'], period_13: ['heart-pulse', '#f48fb1'],
  period_14: ['water-off', '#f48fb1'], period_15: ['water', '#f48fb1'], period_16: ['human-handsdown', '#f48fb1'],
  period_17: ['human', '#f48fb1'], period_18: ['human-greeting-variant', '#f48fb1'],
  period_19: ['alert-circle-outline', '#7986cb'], period_20: ['water-outline', '#7986cb'], period_21: ['power-sleep', '#7986cb'],
  period_22: ['virus', '#7986cb'],
  period_bleed: ['water', '#e53960'], period_cramps: ['lightning-bolt', '#e53960'],
};

async function drawPeriod() {
  const dir = join(root, 'web/public/period');
  await mkdir(dir, { recursive: true });
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 96, height: 96 } });
    for (const [file, [name, color]] of Object.entries(PERIOD)) {
      const svg = badge(glyph(name), `${color}22`, color, 96);
      await page.setContent(`<html><body style="margin:0;background:transparent">${svg}</body></html>`);
      await writeFile(join(dir, `${file}.png`), await page.screenshot({ omitBackground: true, clip: { x: 0, y: 0, width: 96, height: 96 } }));
    }
  } finally {
    await browser.close();
  }
}

await drawLedger();
await drawPeriod();
console.log('drew 300 ledger icons and', Object.keys(PERIOD).length, 'cycle pictures');
