// The header a list content places into the tasks page's header slot.
import { createContext, type ReactNode, useContext } from 'react';
import { createPortal } from 'react-dom';
import { PageHeader } from '../ui';

/** The element the tasks page keeps for the header of the list it shows; null when it has none. */
export const ListHeaderSlotContext = createContext<HTMLElement | null>(null);

export interface ListHeaderProps {
  title: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
}

export function ListHeader({ title, subtitle, actions }: ListHeaderProps) {
  const slot = useContext(ListHeaderSlotContext);
  if (!slot) return null;
  return createPortal(<PageHeader variant="embedded" title={title} subtitle={subtitle} actions={actions} />, slot);
}

