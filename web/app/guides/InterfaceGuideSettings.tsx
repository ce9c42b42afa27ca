// The guide tab of the settings: replay the guides of any page.
import { Button } from 'antd';
import { SettingsPageHeader } from '../../ui';
import { GUIDE_SETTINGS_ENTRIES } from './interface_guides';
import { useInterfaceGuide } from './InterfaceGuideProvider';
import shared from '../settings/Settings.module.css';

export function InterfaceGuideSettings({ onClose }: { onClose(): void }) {
  const { replay } = useInterfaceGuide();
  return (
    <div data-guide-settings="">
      <SettingsPageHeader
        title="界面引导"
        description="了解各个入口能做什么，以及三个点菜单中的设置。选择一个页面重新查看；事项中的不同清单和详情，会在你打开时继续介绍。"
      />
      <div className={shared.card}>
        {GUIDE_SETTINGS_ENTRIES.map((entry) => (
          <div key={entry.id} className={shared.row}>
            <div className={shared.rowText}>
              <span className={shared.rowTitle}>{entry.label}</span>
              <p className={shared.hint}>{entry.description}</p>
            </div>
            <Button
              aria-label={`重新查看${entry.label}引导`}
              onClick={() => {
                onClose();
                replay(entry.id);
              }}
            >
              重新查看
            </Button>
          </div>
        ))}
      </div>
    </div>
  );
}
