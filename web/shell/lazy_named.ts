// A component exported by name from a module that is loaded when first rendered, so the
// module becomes a chunk of its own (React's lazy wants a default export).
import { type ComponentType, lazy } from 'react';

// Any props, as React's own lazy takes.
export function lazyNamed<M extends Record<K, ComponentType<any>>, K extends keyof M & string>(
  load: () => Promise<M>,
  name: K,
) {
  return lazy(() => load().then((module) => ({ default: module[name] })));
}
