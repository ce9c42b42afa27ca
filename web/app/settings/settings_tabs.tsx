// The tabs of the settings dialog, in their order. A tab whose panel is not built yet holds its
// place, disabled, with a word that it is not open yet; the piece that brings it gives it a render.
import {
  Archive, Compass, Info, Layers, type LucideIcon, Palette, PanelLeft, SlidersHorizontal, Trash2, UserRound,
} from 'lucide-react';
import type { ReactNode } from 'react';
import type { SyncData } from '../../core/sync_data';
import { AboutPanel } from './AboutPanel';
import { AccountPanel } from './AccountPanel';
import { AppearancePanel } from './AppearancePanel';
import { DebugPanel } from './DebugPanel';
import { DisplayModeSettings } from './DisplayModeSettings';
import { GeneralSettings } from './GeneralSettings';
import { ArchivedItemsPanel, TrashPanel } from './LifecyclePanels';
import { InterfaceGuideSettings } from '../guides/InterfaceGuideSettings';
import { DesktopUpdateSection } from '../update';
import { SidebarNavigationSettings } from './SidebarNavigationSettings';

export type SettingsTabId = 'account' | 'general' | 'appearance' | 'navigation' | 'display' | 'archived' | 'trash' | 'guide' | 'about';

/** Everything a panel may need, as the dialog received it. */
export interface SettingsPanelContext {
  user: Record<string, unknown> | null | undefined;
  userInitial: string;
  apiBase: string;
  data: SyncData;
  onClose(): void;
  onMessage(text: string): void;
  onLogout(): void;
  onRestoreArchived?(item: unknown): Promise<void> | void;
  onRestoreDeleted?(item: unknown, withList?: boolean): Promise<void> | void;
  onPermanentDelete?(item: unknown): Promise<void> | void;
  onEmptyTrash?(): Promise<void> | void;
  onCleanupExpiredTrash?(): Promise<void> | void;
  /** The about tab's developer panel. */
  debugOpen: boolean;
  openDebug(): void;
  closeDebug(): void;
}

export interface SettingsTab {
  id: SettingsTabId;
  label: string;
  icon: LucideIcon;
  /** A line above the tab in the list. */
  dividerBefore?: boolean;
  render(context: SettingsPanelContext): ReactNode;
  /** Runs each time the tab is chosen. */
  onSelect?(context: SettingsPanelContext): void;
}

export const SETTINGS_TABS: readonly SettingsTab[] = [
  {
    id: 'account',
    label: '我的账号',
    icon: UserRound,
    render: (c) => <AccountPanel user={c.user} userInitial={c.userInitial} apiBase={c.apiBase} onLogout={c.onLogout} />,
  },
  { id: 'general', label: '通用设置', icon: SlidersHorizontal, render: () => <GeneralSettings /> },
  { id: 'appearance', label: '主题皮肤', icon: Palette, render: () => <AppearancePanel /> },
  { id: 'navigation', label: '侧边栏导航', icon: PanelLeft, render: () => <SidebarNavigationSettings /> },
  { id: 'display', label: '显示模式', icon: Layers, dividerBefore: true, render: (c) => <DisplayModeSettings data={c.data} onMessage={c.onMessage} /> },
  {
    id: 'archived',
    label: '已归档',
    icon: Archive,
    render: (c) => <ArchivedItemsPanel data={c.data} onRestore={(item) => c.onRestoreArchived?.(item)} />,
  },
  {
    id: 'trash',
    label: '最近删除',
    icon: Trash2,
    render: (c) => (
      <TrashPanel
        data={c.data}
        onRestore={(item, withList) => c.onRestoreDeleted?.(item, withList)}
        onPermanentDelete={(item) => c.onPermanentDelete?.(item)}
        onEmpty={() => c.onEmptyTrash?.()}
        onCleanup={() => c.onCleanupExpiredTrash?.()}
      />
    ),
  },
  { id: 'guide', label: '界面引导', icon: Compass, render: (c) => <InterfaceGuideSettings onClose={c.onClose} /> },
  {
    id: 'about',
    label: '关于我们',
    icon: Info,
    render: (c) =>
      c.debugOpen ? <DebugPanel onBack={c.closeDebug} /> : (
        <AboutPanel
          apiBase={c.apiBase}
          onOpenDebug={c.openDebug}
          onMessage={c.onMessage}
          updateSection={<DesktopUpdateSection apiBase={c.apiBase} onMessage={c.onMessage} />}
        />
      ),
  },
];

/** A tab that can be chosen: one whose panel is built. */
export const isSettingsTabId = (value: unknown): value is SettingsTabId => SETTINGS_TABS.some((t) => t.id === value);
