import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { RecordImages } from './RecordImages';

afterEach(() => {
  document.body.innerHTML = '';
});

describe('RecordImages', () => {
  it('draws nothing without images, every image otherwise, and three with "+" the rest when compact', () => {
    const { container, rerender } = render(<RecordImages ownerId="r1" value="" />);
    expect(container.innerHTML).toBe('');
    rerender(<RecordImages ownerId="r1" value="https://x.test/1.png,attachment://a2,legacy/3.jpg,https://x.test/4.png" />);
    expect(screen.getByAltText('图片 1').getAttribute('src')).toBe('https://x.test/1.png');
    expect(screen.getByAltText('图片 4').getAttribute('src')).toBe('https://x.test/4.png');
    // Stored ids have no address of their own: without a signed-in store they stay placeholders.
    expect(screen.queryByAltText('图片 2')).toBeNull();
    rerender(<RecordImages ownerId="r1" value="https://x.test/1.png,attachment://a2,legacy/3.jpg,https://x.test/4.png,b" compact label="照片" />);
    const cells = [...container.querySelectorAll(':scope > span > span')];
    expect(cells.map((c) => c.textContent)).toEqual(['', '', '', '+2']);
  });

  it('with preview a click opens the full-window preview of that image, and Escape closes it', () => {
    render(<RecordImages ownerId="r1" value='["https://x.test/1.png"]' preview />);
    fireEvent.click(screen.getByRole('button', { name: '图片 1' }));
    const dialog = screen.getByRole('dialog', { name: '图片预览' });
    expect(dialog.querySelector('img')?.getAttribute('src')).toBe('https://x.test/1.png');
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByRole('dialog', { name: '图片预览' })).toBeNull();
  });
});
