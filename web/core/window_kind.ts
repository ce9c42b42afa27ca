// Which root view a page shows, from the `window` query parameter.
export type WindowKind = 'main' | 'tray' | 'focus-float' | 'debug-storage';

export function windowKindFromSearch(search: string): WindowKind {
  const value = new URLSearchParams(search).get('window');
  switch (value) {
    case 'tray':
    case 'focus-float':
    case 'debug-storage':
      return value;
    default:
      return 'main';
  }
}
