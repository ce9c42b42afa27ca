// A component exported by name from a module that is loaded when first rendered, so the
// module becomes a chunk of its own. It draws nothing until the chunk is in, then the
// component (see loaded.ts for why no suspense boundary waits on it).
import { type ComponentProps, type ComponentType, createElement } from 'react';
import { loader, useLoaded } from './loaded';

// Any props, as the named component takes.
export function lazyNamed<M extends Record<K, ComponentType<any>>, K extends keyof M & string>(
  load: () => Promise<M>,
  name: K,
): ComponentType<ComponentProps<M[K]>> {
  const view = loader(() => load().then((module) => module[name]));
  return function LazyNamed(props: ComponentProps<M[K]>) {
    const View = useLoaded(view);
    return View ? createElement(View, props) : null;
  };
}
