// The offline icon. A key the first subset lacks asks for the whole mdi set, and the icon
// is drawn again once it has arrived: the package's icon is memoised on its props, so one
// asked for before that would stay empty.
import { Icon as OfflineIconView, type IconProps } from '@iconify/react/offline';
import { useEffect, useSyncExternalStore } from 'react';
import {
  loadOfflineIconSet,
  needsOfflineIconSet,
  offlineIconSetLoaded,
  subscribeOfflineIcons,
} from '../startup/offline_icons';

export function Icon(props: IconProps) {
  const setLoaded = useSyncExternalStore(subscribeOfflineIcons, offlineIconSetLoaded);
  const name = typeof props.icon === 'string' ? props.icon : '';
  const needsSet = !setLoaded && needsOfflineIconSet(name);
  useEffect(() => {
    if (needsSet) void loadOfflineIconSet();
  }, [needsSet]);
  return <OfflineIconView key={setLoaded ? 'set' : 'first'} {...props} />;
}
