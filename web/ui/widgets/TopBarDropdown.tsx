// The top bar's menus. The component library's dropdown registers its styles when it first
// renders and brings the menu code with it: in the desktop host that was about 15 ms of the
// main window's first frame for two menus nobody has opened yet. So the trigger is drawn on its
// own in the first frame and the dropdown wraps it once the frame is on screen; a press that
// comes before that opens the menu as soon as it is there.
import type { DropdownProps } from 'antd';
import { type MouseEvent, type ReactElement, cloneElement, useEffect, useState } from 'react';
import { afterNextPaint } from '../../core/after_paint';
import { loader, useLoaded } from '../loaded';

/** The library's dropdown, from its own chunk; every caller shares one load. */
export const loadTopBarDropdown = loader(() => import('./top_bar_dropdown_view').then((module) => module.Dropdown));

export type TopBarDropdownProps = Omit<DropdownProps, 'open' | 'onOpenChange' | 'children'> & {
  children: ReactElement<{ onClick?: (event: MouseEvent) => void }>;
};

export function TopBarDropdown({ children, ...props }: TopBarDropdownProps) {
  const [painted, setPainted] = useState(false);
  const View = useLoaded(loadTopBarDropdown, painted);
  const [open, setOpen] = useState(false);
  useEffect(() => (View ? undefined : afterNextPaint(() => setPainted(true))), [View]);
  if (!View) {
    return cloneElement(children, {
      onClick: (event: MouseEvent) => {
        children.props.onClick?.(event);
        setOpen(true);
      },
    });
  }
  return (
    <View {...props} open={open} onOpenChange={setOpen}>
      {children}
    </View>
  );
}
