import { Button } from 'antd';
import { X } from 'lucide-react';
import { PROPERTY_TYPE_OPTIONS } from './dynamic_property';
import styles from './PropertyTypePicker.module.css';

export interface PropertyTypePickerProps {
  onClose: () => void;
  onSelect: (type: string) => void;
}

/** The first step of adding a property: which of the seven types it has. */
export function PropertyTypePicker({ onClose, onSelect }: PropertyTypePickerProps) {
  return (
    <section className={styles.picker} aria-label="选择属性类型">
      <header className={styles.header}>
        <h3 className={styles.title}>选择属性类型</h3>
        <Button type="text" aria-label="关闭" icon={<X size={16} />} onClick={onClose} />
      </header>
      <ul className={styles.list}>
        {PROPERTY_TYPE_OPTIONS.map((option) => (
          <li key={option.type}>
            <button type="button" className={styles.row} onClick={() => onSelect(option.type)}>
              <span className={styles.symbol} aria-hidden>
                {option.symbol}
              </span>
              <span className={styles.label}>{option.label}</span>
              <span className={styles.example}>{option.example}</span>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );
}
