import { act, render } from '@testing-library/react';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { Icon } from '../widgets/OfflineIcon';
import { registerOfflineIcons } from './offline_icons';

describe('offline icons', () => {
  it('the first-frame subset is the one the script writes from the icons the interface names', () => {
    // The script fails (and so this) when the subset lacks a name or draws one otherwise.
    const script = join(__dirname, '../../../scripts/make_icon_subset.mjs');
    expect(() => execFileSync(process.execPath, [script, '--check'], { stdio: 'pipe' })).not.toThrow();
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
