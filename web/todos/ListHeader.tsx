// The header a list content places into the tasks page's header slot.
import { createContext, type ReactNode, useContext } from 'react';
import { createPortal } from 'react-dom';
import { PageHeader } from '../shell/widgets/PageHeader';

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

/** The handle between list and pane; the window-drag region leaves it alone. */
export function SplitResizer({ dragging, onDragStart }: { dragging: boolean; onDragStart: (event: React.MouseEvent) => void }) {
  return (
    <div
      role="separator"
      aria-orientation="vertical"
      aria-label="调整列表宽度"
      data-dragging={dragging ? 'true' : undefined}
      data-no-window-drag=""
      style={{ cursor: 'col-resize', width: 4 }}
      onMouseDown={(event) => {
        if (event.button === 0) onDragStart(event);
      }}
    />
  );
}
