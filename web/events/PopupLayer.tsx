// The layer the record popups and focus dialogs open in: above whatever opened them (a drawer,
// a sheet or another popup), focus taken on opening and given back on closing, Escape consumed by
// the top layer only, Tab kept inside, and a press outside closes.
import { useEffect, useRef, type KeyboardEvent as ReactKeyboardEvent, type ReactNode, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import { LayerZ, useLayer } from '../ui';
import styles from './RecordPopups.module.css';

/** What Tab moves between: the popup's buttons and its elements with tab index 0. */
export const POPUP_TAB_STOPS = 'button:not([disabled]):not([role="menuitem"]), [tabindex="0"]';
export const FORM_TAB_STOPS = 'button:not([disabled]), input:not([disabled]), textarea:not([disabled]), select:not([disabled]), [tabindex="0"]';

export interface PopupLayerProps {
  label: string;
  /** Kept for callers; every popup now opens above what opened it. */
  elevated?: boolean;
  onClose: () => void;
  /** Receives the focus on opening. */
  initialFocus: RefObject<{ focus: () => void } | null>;
  /** Runs first on Escape; returning true means it was handled (a menu closed). */
  onEscape?: () => boolean;
  tabStops?: string;
  className?: string;
  children: ReactNode;
  as?: 'section' | 'form';
  onSubmit?: (event: React.FormEvent) => void;
}

export function PopupLayer({
  label, onClose, initialFocus, onEscape, tabStops = POPUP_TAB_STOPS, className, children, as = 'section', onSubmit,
}: PopupLayerProps) {
  const box = useRef<HTMLElement | null>(null);
  const anchor = useRef<HTMLSpanElement>(null);
  const close = useRef(onClose);
  close.current = onClose;
  const escape = useRef(onEscape);
  escape.current = onEscape;
  const { zIndex } = useLayer(true, {
    anchor,
    onEscape: () => {
      if (!escape.current?.()) close.current();
    },
  });

  useEffect(() => {
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    initialFocus.current?.focus();
    return () => {
      if (before && before.isConnected) before.focus();
    };
  }, [initialFocus]);

  const onKeyDown = (event: ReactKeyboardEvent) => {
    if (event.key !== 'Tab' || !box.current) return;
    const stops = Array.from(box.current.querySelectorAll<HTMLElement>(tabStops));
    if (stops.length === 0) return;
    event.preventDefault();
    const at = stops.indexOf(document.activeElement as HTMLElement);
    const next = event.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : at < 0 || at === stops.length - 1 ? 0 : at + 1;
    stops[next].focus();
  };

  const Box = as;
  const layer = createPortal(
    <div
      className={styles.backdrop}
      style={{ zIndex }}
      data-layer-z={zIndex}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <Box
        ref={box as never}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        className={`${styles.popup} ${className ?? ''}`}
        onKeyDown={onKeyDown}
        onSubmit={onSubmit}
        noValidate={as === 'form' ? true : undefined}
      >
        <LayerZ z={zIndex}>{children}</LayerZ>
      </Box>
    </div>,
    document.body,
  );
  // The anchor stays where the popup was opened, so that one opened inside a library dialog lies above it.
  return (
    <>
      <span ref={anchor} hidden />
      {layer}
    </>
  );
}
