// Lets a running interface guide open and close the "more" menu of a given button.
import { useEffect, useRef, useState, type RefObject } from 'react';

export const GUIDE_MENU_EVENT = 'ziruvivuvu-interface-guide-menu';

type GuideMenuDetail = { anchor?: Element | null; open: boolean };

export function openGuideMenu(anchor: Element): void {
  window.dispatchEvent(new CustomEvent<GuideMenuDetail>(GUIDE_MENU_EVENT, { detail: { anchor, open: true } }));
}

export function closeGuideMenus(): void {
  window.dispatchEvent(new CustomEvent<GuideMenuDetail>(GUIDE_MENU_EVENT, { detail: { open: false } }));
}

/** Whether a guide holds the menu of `button` open; a guide's close also calls `onClose`. */
export function useGuideMenu(button: RefObject<Element | null>, onClose?: () => void): boolean {
  const [held, setHeld] = useState(false);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const heldRef = useRef(false);
  useEffect(() => {
    const onEvent = (event: Event) => {
      const detail = (event as CustomEvent<GuideMenuDetail>).detail;
      if (!detail) return;
      if (detail.open) {
        if (detail.anchor && detail.anchor === button.current) {
          heldRef.current = true;
          setHeld(true);
        }
      } else if (heldRef.current) {
        heldRef.current = false;
        setHeld(false);
        closeRef.current?.();
      }
    };
    window.addEventListener(GUIDE_MENU_EVENT, onEvent);
    return () => window.removeEventListener(GUIDE_MENU_EVENT, onEvent);
  }, [button]);
  return held;
}
