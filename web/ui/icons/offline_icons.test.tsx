import { act, render, waitFor } from '@testing-library/react';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { Icon } from '../widgets/OfflineIcon';
import { offlineIconSetLoaded, registerOfflineIcons } from './offline_icons';

describe('offline icons', () => {
  it('the first-frame subset is the one the script writes from the icons the interface names', () => {
    // The script fails (and so this) when the subset lacks a name or draws one otherwise.
    const script = join(__dirname, '../../../scripts/make_icon_subset.mjs');
    expect(() => execFileSync(process.execPath, [script, '--check'], { stdio: 'pipe' })).not.toThrow();
  });

  it('draws the interface icons from the subset and loads the whole set only for a key the subset lacks', async () => {
    registerOfflineIcons();
    const first = render(<Icon icon="mdi:target" data-testid="first" />);
    expect(first.container.querySelector('svg[data-testid="first"]')).not.toBeNull();
    // A tick for any effect that would ask for the set.
    await act(() => Promise.resolve());
    expect(offlineIconSetLoaded()).toBe(false);

    const { container } = render(<Icon icon="mdi:rocket-launch" data-testid="later" className="sized" />);
    // Meanwhile a placeholder of the icon's size and class holds its place, never a blank gap.
    const placeholder = container.querySelector('svg[data-testid="later"]');
    expect(placeholder?.getAttribute('data-icon-pending')).toBe('mdi:rocket-launch');
    expect(placeholder?.getAttribute('class')).toBe('sized');
    expect(placeholder?.getAttribute('width')).toBe('1em');
    await waitFor(() => expect(container.querySelector('svg[data-testid="later"]:not([data-icon-pending])')).not.toBeNull(), { timeout: 15_000 });
    expect(offlineIconSetLoaded()).toBe(true);
    expect(first.container.querySelector('svg[data-testid="first"]')).not.toBeNull();
  });
});
