import { Input, Modal } from 'antd';
import { useState } from 'react';
import { ColorDots } from './ColorDots';
import { PRESET_COLORS } from './dynamic_property';
import { initialOptionColor } from './property_editor_model';

export interface OptionPopupProps {
  option?: { label: string; color: string } | null;
  usedColors: readonly string[];
  onConfirm: (result: { label: string; color: string }) => void;
  onClose: () => void;
}

/** Adds or edits one option of a choice property. */
export function OptionPopup({ option, usedColors, onConfirm, onClose }: OptionPopupProps) {
  const [label, setLabel] = useState(option?.label ?? '');
  const [color, setColor] = useState(() => initialOptionColor(option?.color, usedColors));
  const own = option?.color?.toLowerCase();
  const othersUse = usedColors.filter((c) => c.toLowerCase() !== own);
  const trimmed = label.trim();
  const confirm = () => {
    if (trimmed) onConfirm({ label: trimmed, color });
  };
  return (
    <Modal
      open
      title={option ? '编辑选项' : '添加选项'}
      onCancel={onClose}
      onOk={confirm}
      okText="确定"
      cancelText="取消"
      okButtonProps={{ disabled: !trimmed }}
      width={360}
      destroyOnHidden
    >
      <label style={{ display: 'block', marginBottom: 12 }}>
        <span style={{ display: 'block', marginBottom: 6 }}>名称</span>
        <Input autoFocus value={label} placeholder="选项名称" aria-label="名称" onChange={(e) => setLabel(e.target.value)} onPressEnter={confirm} />
      </label>
      <ColorDots colors={PRESET_COLORS} selected={color} used={othersUse} onPick={setColor} />
    </Modal>
  );
}
