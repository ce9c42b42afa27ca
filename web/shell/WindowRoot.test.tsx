import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { WindowRoot } from './WindowRoot';

describe('WindowRoot', () => {
  it('names the window kind it is in', () => {
    const { container } = render(<WindowRoot kind="tray" />);
    expect(screen.getByText('托盘面板')).toBeTruthy();
    expect(container.querySelector('[data-window-kind="tray"]')).not.toBeNull();
  });
});
