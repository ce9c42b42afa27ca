// The offline icon, drawn again once the whole mdi set has arrived: the package's icon is
// memoised on its props, so one asked for before that would stay empty.
import { Icon as OfflineIconView, type IconProps } from '@iconify/react/offline';
import { useSyncExternalStore } from 'react';
import { offlineIconSetLoaded, subscribeOfflineIcons } from '../startup/offline_icons';

export function Icon(props: IconProps) {
  const setLoaded = useSyncExternalStore(subscribeOfflineIcons, offlineIconSetLoaded);
  return <OfflineIconView key={setLoaded ? 'set' : 'first'} {...props} />;
}
