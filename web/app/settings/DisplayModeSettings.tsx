// The display-mode tab: the table over the current preferences, saved at once.
import type { SyncData } from '../../core/sync_data';
import { SettingsPageHeader } from '../../ui';
import { useRawAppState } from '../state/main_state';
import { DisplayModeEditor } from './DisplayModeEditor';

export function DisplayModeSettings({ data, onMessage }: { data: SyncData; onMessage(text: string): void }) {
  const { display } = useRawAppState();
  return (
    <div data-display-mode-settings="">
      <SettingsPageHeader title="显示模式" />
      <DisplayModeEditor
        key={display.revision}
        lists={data}
        preferences={display.preferences}
        onSave={(preferences) => {
          display.savePreferences(preferences);
          onMessage('显示范围已保存');
        }}
      />
    </div>
  );
}
