// The display-mode menu of the top bar: switch between the standard, work and life modes,
// manage what each shows, and reach the password lock.
import type { MenuProps } from 'antd';
import { TopBarDropdown, usePasswordLock } from '../../ui';
import { Check } from 'lucide-react';
import { useRawAppState } from '../state/main_state';
import { DISPLAY_MODE_LABELS, type DisplayMode } from '../../core/display_modes';
import { useFrameDialogs } from './frame_dialogs';
import { DisplayModeButton, MODE_ICONS } from './TopBarButtons';
import styles from './TopBar.module.css';

const MODES: readonly DisplayMode[] = ['standard', 'work', 'life'];

export function DisplayModeSwitcher() {
  const { display } = useRawAppState();
  const dialogs = useFrameDialogs();
  const lock = usePasswordLock();
  const { preferences } = display;
  const current = preferences.mode;

  const choose = (mode: DisplayMode) => {
    if ((mode === 'work' || mode === 'life') && !preferences.configured[mode]) {
      dialogs.openDisplayModeDialog(mode);
      return;
    }
    display.savePreferences({ ...preferences, mode });
  };

  const items: MenuProps['items'] = [
    ...MODES.map((mode) => {
      const ModeIcon = MODE_ICONS[mode];
      return {
        key: `mode:${mode}`,
        icon: <ModeIcon size={15} />,
        label: (
          <span className={styles.modeItem} data-mode={mode}>
            {DISPLAY_MODE_LABELS[mode]}
            {mode === current ? <Check size={15} aria-label="当前模式" /> : null}
          </span>
        ),
      };
    }),
    { type: 'divider' as const },
    { key: 'manage', label: '管理显示内容' },
    { key: 'lock-settings', label: '密码锁设置' },
    { key: 'lock', label: lock.enabled ? '立即锁定' : '开启密码锁' },
  ];

  const onClick: MenuProps['onClick'] = ({ key }) => {
    if (key.startsWith('mode:')) choose(key.slice(5) as DisplayMode);
    else if (key === 'manage') dialogs.openDisplayModeDialog(null);
    else if (key === 'lock-settings' || !lock.enabled) lock.settings();
    else lock.lock();
  };

  return (
    <TopBarDropdown trigger={['click']} placement="bottomRight" menu={{ items, onClick }}>
      <DisplayModeButton mode={current} />
    </TopBarDropdown>
  );
}
