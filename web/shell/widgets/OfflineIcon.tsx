// The offline icon. A key the first subset lacks asks for the whole mdi set, and the icon
// is drawn again once it has arrived: the package's icon is memoised on its props, so one
// asked for before that would stay empty. Icons the subset has are left as they are.
import { Icon as OfflineIconView, type IconProps } from '@iconify/react/offline';
import { useEffect, useSyncExternalStore } from 'react';
import {
  loadOfflineIconSet,
  needsOfflineIconSet,
  offlineIconSetLoaded,
  subscribeOfflineIcons,
} from '../startup/offline_icons';

export function Icon(props: IconProps) {
  // Renders again once the set is in, when a waiting icon changes its key.
  useSyncExternalStore(subscribeOfflineIcons, offlineIconSetLoaded);
  const waiting = typeof props.icon === 'string' && needsOfflineIconSet(props.icon);
  useEffect(() => {
    if (waiting) void loadOfflineIconSet();
  }, [waiting]);
  return <OfflineIconView key={waiting ? 'waiting' : 'drawn'} {...props} />;
}
