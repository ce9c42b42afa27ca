// The display-mode dialog, opened from the frame's empty state and the display-mode menu.
import { Modal } from 'antd';
import { DISPLAY_MODE_LABELS } from '../../core/display_modes';
import { useRawAppState } from '../state/main_state';
import { DisplayModeEditor } from './DisplayModeEditor';

export interface DisplayModeDialogProps {
  targetMode: 'work' | 'life' | null;
  onClose(): void;
}

export function DisplayModeDialog({ targetMode, onClose }: DisplayModeDialogProps) {
  const { state, display } = useRawAppState();
  return (
    <Modal
      open
      width={600}
      centered
      title={targetMode ? `设置${DISPLAY_MODE_LABELS[targetMode]}显示内容` : '管理显示内容'}
      footer={null}
      onCancel={onClose}
      destroyOnHidden
    >
      <DisplayModeEditor
        lists={state.data}
        preferences={display.preferences}
        targetMode={targetMode}
        onCancel={onClose}
        onSave={(preferences) => {
          display.savePreferences(preferences);
          onClose();
        }}
      />
    </Modal>
  );
}
