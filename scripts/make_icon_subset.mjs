// Writes web/ui/icons/mdi_ui_icons.json: the mdi icons the interface names in its
// own code ("mdi:…" in web/, tests aside), so a window draws them with its first frame
// while the whole set (3 MB) loads only when an icon the subset lacks is drawn. Run
// again when the code names a new icon.
// With --check it writes nothing and fails when the file is not what it would write
// (a test runs that).
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const root = new URL('..', import.meta.url).pathname;
const set = JSON.parse(readFileSync(join(root, 'node_modules/@iconify-json/mdi/icons.json'), 'utf8'));

function namedIcons(dir) {
  const names = new Set();
  for (const entry of readdirSync(dir)) {
    const path = join(dir, entry);
    if (statSync(path).isDirectory()) {
      for (const name of namedIcons(path)) names.add(name);
    } else if (/\.tsx?$/.test(entry) && !/\.test\.tsx?$/.test(entry)) {
      for (const match of readFileSync(path, 'utf8').matchAll(/mdi:([a-z0-9-]+)/g)) names.add(match[1]);
    }
  }
  return names;
}

const subset = { prefix: set.prefix, width: set.width, height: set.height, icons: {}, aliases: {} };
for (const name of [...namedIcons(join(root, 'web'))].sort()) {
  const alias = set.aliases?.[name];
  if (alias) {
    subset.aliases[name] = alias;
    subset.icons[alias.parent] = set.icons[alias.parent];
  } else if (set.icons[name]) {
    subset.icons[name] = set.icons[name];
  }
}
const file = join(root, 'web/ui/icons/mdi_ui_icons.json');
const text = `${JSON.stringify(subset, null, 2)}\n`;
if (process.argv.includes('--check')) {
  if (readFileSync(file, 'utf8') !== text) {
    console.error(`${file} is not the subset the code names: run node scripts/make_icon_subset.mjs`);
    process.exit(1);
  }
} else {
  writeFileSync(file, text);
  console.log(`${Object.keys(subset.icons).length} icons, ${Object.keys(subset.aliases).length} aliases`);
}
