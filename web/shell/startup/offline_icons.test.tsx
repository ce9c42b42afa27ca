import { act, render } from '@testing-library/react';
import mdi from '@iconify-json/mdi/icons.json';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { Icon } from '../widgets/OfflineIcon';
import uiIcons from './mdi_ui_icons.json';
import { OWN_ICONS, registerOfflineIcons } from './offline_icons';

const webRoot = join(__dirname, '../..');

/** Every "mdi:" name in the interface's own code, tests aside. */
function namedIcons(dir: string, names = new Set<string>()): Set<string> {
  for (const entry of readdirSync(dir)) {
    const path = join(dir, entry);
    if (statSync(path).isDirectory()) namedIcons(path, names);
    else if (/\.tsx?$/.test(entry) && !/\.test\.tsx?$/.test(entry)) {
      for (const match of readFileSync(path, 'utf8').matchAll(/mdi:([a-z0-9-]+)/g)) names.add(match[1]);
    }
  }
  return names;
}

describe('offline icons', () => {
  it('the first-frame subset draws every mdi icon the interface names as the package does', () => {
    const names = [...namedIcons(webRoot)].filter((name) => !OWN_ICONS[`mdi:${name}`]);
    expect(names.length).toBeGreaterThan(5);
    const set = mdi as { icons: Record<string, { body: string }>; aliases?: Record<string, { parent: string }> };
    const subset = uiIcons as { icons: Record<string, { body: string }> };
    for (const name of names) {
      const key = set.aliases?.[name]?.parent ?? name;
      expect(subset.icons[key]?.body, `mdi:${name} (run scripts/make_icon_subset.mjs)`).toBe(set.icons[key].body);
    }
  });

  it('an icon only the whole set has is drawn once that set arrives', async () => {
    const loading = registerOfflineIcons();
    const { container } = render(
      <>
        <Icon icon="mdi:rocket-launch" data-testid="later" />
        <Icon icon="mdi:target" data-testid="first" />
      </>,
    );
    expect(container.querySelector('svg[data-testid="first"]')).not.toBeNull();
    expect(container.querySelector('svg[data-testid="later"]')).toBeNull();
    await act(() => loading);
    expect(container.querySelector('svg[data-testid="later"]')).not.toBeNull();
  });
});
