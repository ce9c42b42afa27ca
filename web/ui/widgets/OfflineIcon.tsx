// The offline icon. A key the first subset lacks asks for the whole mdi set, and the icon
// is drawn again once it has arrived: the package's icon is memoised on its props, so one
// asked for before that would stay empty. Until then a neutral placeholder of the icon's size
// stands in, so that no named icon is a blank gap while the set loads. Icons the subset has
// are drawn at once.
import { Icon as OfflineIconView, type IconProps } from '@iconify/react/offline';
import { useLoaded } from '../loaded';
import { needsOfflineIconSet, offlineIconSet } from '../icons/offline_icons';

export function Icon(props: IconProps) {
  const waiting = typeof props.icon === 'string' && needsOfflineIconSet(props.icon);
  // Loads the set for a waiting icon and renders it again once the set is in.
  useLoaded(offlineIconSet, waiting);
  if (waiting) {
    const { className, style, width = '1em', height = '1em' } = props;
    const rest = Object.fromEntries(Object.entries(props).filter(([key]) => key.startsWith('data-') || key.startsWith('aria-')));
    return (
      <svg {...rest} className={className} style={style} width={width} height={height} viewBox="0 0 24 24" aria-hidden="true" data-icon-pending={props.icon as string}>
        <rect x="4" y="4" width="16" height="16" rx="5" fill="currentColor" opacity="0.22" />
      </svg>
    );
  }
  return <OfflineIconView key={waiting ? 'waiting' : 'drawn'} {...props} />;
}
