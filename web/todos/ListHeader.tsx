// The header of a list content, drawn into the slot the tasks page keeps above the content.
import { createContext, useContext, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { PageHeader } from '../shell';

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
