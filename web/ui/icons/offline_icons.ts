// Registers the "mdi" icon collection from the package, so every "mdi:" icon key
// resolves without a network, plus our own vectors for the keys the set lacks. The icons
// the interface names itself come with the window's first script; the whole set (3 MB
// of JSON, for the icons records name) is a chunk of its own, loaded the first time a
// window draws an icon the subset lacks: parsed and held by every window, it cost each
// one tens of megabytes and a slower first frame.
import { addCollection, addIcon } from '@iconify/react/offline';
import type { IconifyJSON } from '@iconify/react/offline';
import { loader } from '../loaded';
import uiIcons from './mdi_ui_icons.json';

const evenOdd = (d: string) => `<path fill="currentColor" fill-rule="evenodd" d="${d}"/>`;

export const OWN_ICONS: Record<string, { body: string; width: number; height: number }> = {
  'mdi:bubble-tea': {
    width: 24,
    height: 24,
    body: evenOdd(
      'M13.3 1l1.6.4L13.8 5H17a1 1 0 0 1 1 1v1h1v2h-.9l-1.5 12.1A2 2 0 0 1 14.6 23H9.4a2 2 0 0 1-2-1.9L5.9 9H5V7h1V6a1 1 0 0 1 1-1h5.1Z' +
        'M7.9 9l1.5 12h5.2l1.5-12Z' +
        'M10 19.5a1.1 1.1 0 1 0 0-2.2 1.1 1.1 0 0 0 0 2.2Zm4 0a1.1 1.1 0 1 0 0-2.2 1.1 1.1 0 0 0 0 2.2Zm-2-2.6a1.1 1.1 0 1 0 0-2.2 1.1 1.1 0 0 0 0 2.2Z',
    ),
  },
  'mdi:folder-target-outline': {
    width: 24,
    height: 24,
    body: evenOdd(
      'M4 4h6l2 2h8a2 2 0 0 1 2 2v10a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2Zm0 4v10h16V8Z' +
        'M12 8.6a4.4 4.4 0 1 1 0 8.8 4.4 4.4 0 0 1 0-8.8Zm0 1.7a2.7 2.7 0 1 0 0 5.4 2.7 2.7 0 0 0 0-5.4Zm0 1.5a1.2 1.2 0 1 1 0 2.4 1.2 1.2 0 0 1 0-2.4Z',
    ),
  },
};

export function registerOwnIcons(): void {
  for (const [key, icon] of Object.entries(OWN_ICONS)) addIcon(key, icon);
}

const firstFrameNames = new Set<string>([
  ...Object.keys((uiIcons as IconifyJSON).icons).map((name) => `mdi:${name}`),
  ...Object.keys((uiIcons as IconifyJSON).aliases ?? {}).map((name) => `mdi:${name}`),
  ...Object.keys(OWN_ICONS),
]);

let registered = false;

// The whole set: every window that draws an icon the subset lacks shares this one load.
export const offlineIconSet = loader(() => {
  registerOfflineIcons();
  return import('@iconify-json/mdi/icons.json').then((module) => {
    addCollection(module.default as IconifyJSON);
    return true;
  });
});

/** The interface's icons and our own; the whole set waits until an icon needs it. */
export function registerOfflineIcons(): void {
  if (registered) return;
  registered = true;
  addCollection(uiIcons as IconifyJSON);
  registerOwnIcons();
}

/** Loads the whole mdi set once; settles when it is in. */
export async function loadOfflineIconSet(): Promise<void> {
  await offlineIconSet();
}

/** Whether drawing `name` needs the whole set (a key of the set that the first subset lacks). */
export function needsOfflineIconSet(name: string): boolean {
  return !offlineIconSetLoaded() && name.startsWith('mdi:') && !firstFrameNames.has(name);
}

export function offlineIconSetLoaded(): boolean {
  return offlineIconSet.current !== null;
}
