// The settings dialog of the main window: a tab column on the left, the chosen tab's panel
// beside it. It opens on the tab last shown; Escape leaves the developer panel first.
import { X } from 'lucide-react';
import { Fragment, useEffect, useMemo, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { LayerZ, useLayer } from '../../ui';
import { isSettingsTabId, SETTINGS_TABS, type SettingsPanelContext, type SettingsTabId } from './settings_tabs';
import styles from './SettingsModal.module.css';

export const SETTINGS_TAB_KEY = 'ziruvivuvu_settings_tab';

/** What the frame hands the dialog: what every panel may need, and the open flag. */
export interface SettingsModalProps extends Omit<SettingsPanelContext, 'debugOpen' | 'openDebug' | 'closeDebug'> {
  open: boolean;
}

function readLastTab(): SettingsTabId {
  try {
    const stored = sessionStorage.getItem(SETTINGS_TAB_KEY);
    return isSettingsTabId(stored) ? stored : 'account';
  } catch {
    return 'account';
  }
}

function rememberTab(tab: SettingsTabId): void {
  try {
    sessionStorage.setItem(SETTINGS_TAB_KEY, tab);
  } catch {
    // The dialog then opens on the first tab next time.
  }
}

export function SettingsModal(props: SettingsModalProps) {
  const { open, onClose } = props;
  const [tab, setTab] = useState<SettingsTabId>(readLastTab);
  const [debugOpen, setDebugOpen] = useState(false);

  const close = useRef(onClose);
  close.current = onClose;
  // The developer panel never outlives the dialog.
  useEffect(() => {
    if (!open) setDebugOpen(false);
  }, [open]);

  const context: SettingsPanelContext = useMemo(
    () => ({
      user: props.user,
      userInitial: props.userInitial,
      apiBase: props.apiBase,
      data: props.data,
      onClose: props.onClose,
      onMessage: props.onMessage,
      onLogout: props.onLogout,
      onRestoreArchived: props.onRestoreArchived,
      onRestoreDeleted: props.onRestoreDeleted,
      onPermanentDelete: props.onPermanentDelete,
      onEmptyTrash: props.onEmptyTrash,
      onCleanupExpiredTrash: props.onCleanupExpiredTrash,
      debugOpen,
      openDebug: () => setDebugOpen(true),
      closeDebug: () => setDebugOpen(false),
    }),
    [props, debugOpen],
  );

  // A layer of the window: Escape reaches it only when nothing is open above it, and then
  // leaves the developer panel before it closes the dialog.
  const debugRef = useRef(debugOpen);
  debugRef.current = debugOpen;
  const { zIndex } = useLayer(open, { onEscape: () => (debugRef.current ? setDebugOpen(false) : close.current()) });

  if (!open) return null;
  const shown = SETTINGS_TABS.find((t) => t.id === tab) ?? SETTINGS_TABS[0];
  const choose = (id: SettingsTabId) => {
    if (!isSettingsTabId(id)) return;
    setTab(id);
    rememberTab(id);
    setDebugOpen(false);
    SETTINGS_TABS.find((t) => t.id === id)?.onSelect?.(context);
  };

  return createPortal(
    <div
      className={`modal-backdrop ${styles.backdrop}`}
      data-settings-modal=""
      data-layer-z={zIndex}
      style={{ zIndex }}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <section className={styles.dialog} role="dialog" aria-modal="true" aria-label="设置">
        <nav className={styles.column} aria-label="设置分类">
          <button type="button" className={styles.close} aria-label="关闭设置" title="关闭 (Esc)" onClick={onClose}>
            <X size={16} strokeWidth={2.2} />
          </button>
          <h2 className={styles.heading}>设置</h2>
          <div role="tablist" aria-orientation="vertical" className={styles.tabs}>
            {SETTINGS_TABS.map((t) => (
              <Fragment key={t.id}>
                {t.dividerBefore ? <div className={styles.divider} role="separator" /> : null}
                <button
                  type="button"
                  role="tab"
                  id={`settings-tab-${t.id}`}
                  aria-selected={t.id === shown.id}
                  aria-controls="settings-panel"
                  data-tab={t.id}
                  className={styles.tab}
                  onClick={() => choose(t.id)}
                >
                  <t.icon size={17} strokeWidth={2} aria-hidden="true" />
                  <span>{t.label}</span>
                </button>
              </Fragment>
            ))}
          </div>
        </nav>
        <div
          className={styles.content}
          role="tabpanel"
          id="settings-panel"
          aria-labelledby={`settings-tab-${shown.id}`}
          data-panel={debugOpen && shown.id === 'about' ? 'debug' : shown.id}
        >
          <LayerZ z={zIndex}>{shown.render(context)}</LayerZ>
        </div>
      </section>
    </div>,
    document.body,
  );
}
