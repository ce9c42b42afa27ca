// The offline icon. A key the first subset lacks asks for the whole mdi set, and the icon
// is drawn again once it has arrived: the package's icon is memoised on its props, so one
// asked for before that would stay empty. Icons the subset has are left as they are.
import { Icon as OfflineIconView, type IconProps } from '@iconify/react/offline';
import { useLoaded } from '../loaded';
import { needsOfflineIconSet, offlineIconSet } from '../icons/offline_icons';

export function Icon(props: IconProps) {
  const waiting = typeof props.icon === 'string' && needsOfflineIconSet(props.icon);
  // Loads the set for a waiting icon and renders it again once the set is in, under a new key.
  useLoaded(offlineIconSet, waiting);
  return <OfflineIconView key={waiting ? 'waiting' : 'drawn'} {...props} />;
}
