import { cleanup, render } from '@testing-library/react';
import { useRef } from 'react';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { useTodoArchiveTransition } from './todo_animation';

interface RowSpec {
  key: string;
  top: number;
  archived: boolean;
}

function Rows({ rows, listId = 'L', vars = true }: { rows: RowSpec[]; listId?: string; vars?: boolean }) {
  const box = useRef<HTMLDivElement>(null);
  useTodoArchiveTransition(box, listId, [rows]);
  return (
    <div ref={box} style={vars ? ({ '--duration-slow': '320ms', '--ease-out': 'ease-out' } as React.CSSProperties) : undefined}>
      {rows.map((r) => (
        <div key={r.key} data-todo-occurrence={r.key} data-todo-archived={String(r.archived)} data-top={r.top} />
      ))}
    </div>
  );
}

const animate = vi.fn();
beforeEach(() => {
  animate.mockReset().mockImplementation(() => ({ cancel: vi.fn() }));
  Object.defineProperty(HTMLElement.prototype, 'animate', { configurable: true, value: animate });
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    const top = Number(this.dataset.top ?? 0);
    return { top, left: 0, width: 100, height: 40, right: 100, bottom: top + 40, x: 0, y: top, toJSON: () => ({}) } as DOMRect;
  });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  delete (HTMLElement.prototype as { animate?: unknown }).animate;
});

const before: RowSpec[] = [
  { key: 'a::', top: 0, archived: false },
  { key: 'b::', top: 40, archived: false },
];
const after: RowSpec[] = [
  { key: 'b::', top: 0, archived: false },
  { key: 'a::', top: 200, archived: true },
  { key: 'c::', top: 40, archived: false },
];

describe('archive transition', () => {
  test('a row that became archived slides from its old place; a new open row fades in', () => {
    const { rerender } = render(<Rows rows={before} />);
    expect(animate).not.toHaveBeenCalled();
    rerender(<Rows rows={after} />);
    const calls = animate.mock.calls.map(([frames, options]) => [frames, options]);
    expect(calls).toContainEqual([
      [{ transform: 'translate(0px, -200px)', opacity: 0.7 }, { transform: 'translate(0, 0)', opacity: 1 }],
      { duration: 320, easing: 'ease-out' },
    ]);
    expect(calls).toContainEqual([[{ opacity: 0 }, { opacity: 1 }], { duration: 320, easing: 'ease-out' }]);
    expect(animate).toHaveBeenCalledTimes(2);
  });

  test.each([
    ['no row became archived', { rows: [...before, { key: 'c::', top: 80, archived: false }] }],
    ['the list changed', { rows: after, listId: 'other' }],
    ['the duration and easing variables are missing', { rows: after, vars: false }],
  ] as Array<[string, { rows: RowSpec[]; listId?: string; vars?: boolean }]>)('nothing animates when %s', (_name, next) => {
    const { rerender } = render(<Rows rows={before} vars={next.vars ?? true} />);
    rerender(<Rows {...next} />);
    expect(animate).not.toHaveBeenCalled();
  });
});
