import { cleanup, render } from '@testing-library/react';
import { afterEach, expect, test } from 'vitest';
import { TodoTags } from './TodoTags';

afterEach(cleanup);

test('draws the named live tags in their colours, and nothing without any', () => {
  const tags = [{ id: 'a', name: '家', color: 0xff00ff00, sort_order: 1 }, { id: 'b', name: '旧', status: 'deleted' }];
  const { container, rerender } = render(<TodoTags todo={{ tag_ids: 'a,b' }} tags={tags} />);
  const spans = [...container.querySelectorAll('span > span')] as HTMLElement[];
  expect(spans.map((s) => [s.textContent, s.style.color])).toEqual([['#家', 'rgb(0, 255, 0)']]);
  rerender(<TodoTags todo={{ tag_ids: 'b' }} tags={tags} />);
  expect(container.innerHTML).toBe('');
});
