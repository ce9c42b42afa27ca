import { act, cleanup, render, screen } from '@testing-library/react';
import { type ReactNode, Suspense } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { lazyNamed } from './lazy_named';
import { loader, useLoaded } from './loaded';

afterEach(cleanup);

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe('loader', () => {
  it('shares one load between callers, keeps the result and tries a failed load again', async () => {
    const first = deferred<string>();
    const load = vi.fn().mockReturnValueOnce(Promise.reject(new Error('offline'))).mockReturnValueOnce(first.promise);
    const get = loader(load);
    await expect(get()).rejects.toThrow('offline');
    expect(get.current).toBeNull();
    const a = get();
    const b = get();
    expect(load).toHaveBeenCalledTimes(2);
    first.resolve('view');
    await expect(Promise.all([a, b])).resolves.toEqual(['view', 'view']);
    expect(get.current).toBe('view');
    await get();
    expect(load).toHaveBeenCalledTimes(2);
  });
});

describe('useLoaded', () => {
  function Probe({ get, wanted }: { get: ReturnType<typeof loader<string>>; wanted?: boolean }) {
    return <output>{useLoaded(get, wanted) ?? 'nothing yet'}</output>;
  }

  it('loads only while wanted, draws nothing until the value is in and draws it at once after', async () => {
    const gate = deferred<string>();
    const load = vi.fn(() => gate.promise);
    const get = loader(load);
    const { rerender } = render(<Probe get={get} wanted={false} />);
    expect(load).not.toHaveBeenCalled();
    rerender(<Probe get={get} wanted />);
    expect(load).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('status').textContent).toBe('nothing yet');
    await act(async () => gate.resolve('in'));
    expect(screen.getByRole('status').textContent).toBe('in');

    cleanup();
    render(<Probe get={get} />);
    expect(screen.getByRole('status').textContent).toBe('in');
  });
});

describe('lazyNamed', () => {
  it('draws the named component once its module is in, without suspending the boundary above it', async () => {
    const gate = deferred<{ Page: (props: { title: string }) => ReactNode }>();
    const Page = lazyNamed(() => gate.promise, 'Page');
    render(
      <Suspense fallback={<p>fallback</p>}>
        <Page title="事项" />
      </Suspense>,
    );
    expect(screen.queryByText('fallback')).toBeNull();
    await act(async () => gate.resolve({ Page: ({ title }) => <h1>{title}</h1> }));
    expect(screen.getByRole('heading').textContent).toBe('事项');
    expect(screen.queryByText('fallback')).toBeNull();
  });
});
