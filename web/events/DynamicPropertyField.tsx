import { Checkbox, Input } from 'antd';
import { propertyOptions } from '../core/model_properties';
import { ChoiceGroup } from './ChoiceGroup';
import styles from './DynamicPropertyField.module.css';
import { isRequiredProperty, normalizePropertyType, propertyTypeSymbol, type PropertyLike } from './dynamic_property';
import { propertyDefaultValue } from './property_editor_model';
import { RatingControl } from './RatingControl';
import { RecordImages } from './RecordImages';

export interface DynamicPropertyFieldProps {
  property: PropertyLike;
  options?: ReadonlyArray<Record<string, unknown>>;
  /** The record's stored value of this property, when editing a record. */
  value?: string | null;
  recordId?: string;
}

/** One field card of the record form. Fields are plain form controls named "prop_" + the property id. */
export function DynamicPropertyField({ property, options, value, recordId }: DynamicPropertyFieldProps) {
  const id = String(property.id ?? '');
  const name = `prop_${id}`;
  const type = normalizePropertyType(property.type);
  const shown = value !== undefined && value !== null ? value : propertyDefaultValue(property);
  const unit = typeof property.unit === 'string' ? property.unit : '';
  let control: React.ReactNode;
  switch (type) {
    case 'NUMBER':
      control = <Input type="number" name={name} defaultValue={shown} placeholder="0" aria-label={String(property.name ?? '')} />;
      break;
    case 'RATING':
      control = <RatingControl name={name} value={shown} />;
      break;
    case 'SINGLE_CHOICE':
    case 'MULTIPLE_CHOICE':
      control = (
        <ChoiceGroup name={name} propertyId={id} options={options ?? propertyOptions(property)} multiple={type === 'MULTIPLE_CHOICE'} value={shown} />
      );
      break;
    case 'SWITCH':
      control = (
        <Checkbox name={name} defaultChecked={shown === 'true' || shown === '1'}>
          是
        </Checkbox>
      );
      break;
    case 'IMAGE': {
      // Read-only here; the hidden field carries the stored list so a save keeps it.
      const stored = value ?? '';
      control = (
        <>
          {recordId && stored.trim() ? <RecordImages ownerId={recordId} value={stored} /> : <span className={styles.note}>可在手机上添加图片</span>}
          <input type="hidden" name={name} value={stored} />
        </>
      );
      break;
    }
    default:
      control = <Input name={name} defaultValue={shown} placeholder="输入文本内容" aria-label={String(property.name ?? '')} />;
  }
  return (
    <div className={styles.card} data-type={type}>
      <div className={styles.head}>
        <span className={styles.icon} aria-hidden>
          {propertyTypeSymbol(type)}
        </span>
        <span>
          {String(property.name ?? '')}
          {isRequiredProperty(property) && <span className={styles.required}> *</span>}
        </span>
        {unit && <span className={styles.unit}>{unit}</span>}
      </div>
      {control}
    </div>
  );
}
