import { Modal } from 'antd';
import { useState } from 'react';
import { ColorDots } from './ColorDots';
import { colorPresetDots } from './property_editor_model';

export interface ColorPresetPopupProps {
  color: string;
  onConfirm: (color: string) => void;
  onClose: () => void;
}

/** The event's theme colour picker: the presets, and the current colour first when it is none of them. */
export function ColorPresetPopup({ color, onConfirm, onClose }: ColorPresetPopupProps) {
  const [{ dots, selected: initial }] = useState(() => colorPresetDots(color));
  const [selected, setSelected] = useState(initial);
  return (
    <Modal
      open
      title="主题色"
      onCancel={onClose}
      onOk={() => onConfirm(selected)}
      okText="确定"
      cancelText="取消"
      okButtonProps={{ disabled: !selected }}
      width={360}
      destroyOnHidden
    >
      <ColorDots colors={dots} selected={selected} onPick={setSelected} />
    </Modal>
  );
}
