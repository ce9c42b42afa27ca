// A component exported by name from a module that is loaded when first rendered, so the
// module becomes a chunk of its own. It draws nothing until the chunk is in, then the
// component (see loaded.ts for why no suspense boundary waits on it).
import { type ComponentType, createElement } from 'react';
import { loader, useLoaded } from './loaded';

export function lazyNamed<P extends object, K extends string>(
  load: () => Promise<Record<K, ComponentType<P>>>,
  name: K,
): ComponentType<P> {
  const view = loader(() => load().then((module) => module[name]));
  return function LazyNamed(props: P) {
    const View = useLoaded(view);
    return View ? createElement(View, props) : null;
  };
}
