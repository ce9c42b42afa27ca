import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { attachmentImageSeam, RecordImages } from './RecordImages';

afterEach(() => {
  document.body.innerHTML = '';
});

describe('RecordImages', () => {
  it('draws nothing without images, every image otherwise, and three with "+" the rest when compact', () => {
    const { container, rerender } = render(<RecordImages ownerId="r1" value="" />);
    expect(container.innerHTML).toBe('');
    rerender(<RecordImages ownerId="r1" value="https://x.test/1.png,attachment://a2,legacy/3.jpg,https://x.test/4.png" />);
    expect(screen.getAllByRole('img').map((i) => i.getAttribute('alt') ?? i.getAttribute('aria-label'))).toEqual(['图片 1', '图片 2', '图片 3', '图片 4']);
    expect(screen.getByAltText('图片 1').getAttribute('src')).toBe('https://x.test/1.png');
    expect(screen.getByLabelText('图片 2').getAttribute('data-attachment-id')).toBe('a2');
    rerender(<RecordImages ownerId="r1" value="https://x.test/1.png,attachment://a2,legacy/3.jpg,https://x.test/4.png,b" compact label="照片" />);
    expect(screen.getAllByRole('img')).toHaveLength(3);
    expect(screen.getByText('+2')).toBeTruthy();
  });

  it('with preview a click opens the preview of that image', () => {
    const open = vi.spyOn(attachmentImageSeam, 'openPreview');
    render(<RecordImages ownerId="r1" value='["https://x.test/1.png"]' preview />);
    fireEvent.click(screen.getByRole('button'));
    expect(open).toHaveBeenCalledWith({ src: 'https://x.test/1.png' });
  });
});
