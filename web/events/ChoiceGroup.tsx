import { useState } from 'react';
import { readableChoiceColor } from './choice_color';
import styles from './ChoiceGroup.module.css';
import { OptionPopup } from './OptionPopup';
import { choiceChip, choiceGroupState, newOptionId, type ChoiceChip } from './property_editor_model';

export interface ChoiceGroupProps {
  /** The form field name ("prop_" and the property id). */
  name: string;
  propertyId: string;
  options: ReadonlyArray<Record<string, unknown>>;
  multiple: boolean;
  value: string;
  now?: () => number;
}

/** Washed chip background: the colour mixed 18 % over white, as the readable text colour assumes. */
function chipBackground(color: string): string {
  return `color-mix(in srgb, ${color} 18%, #ffffff)`;
}

/** The chips of a choice field, a chip for a stored value that no option knows, and "+ 新增". */
export function ChoiceGroup({ name, propertyId, options, multiple, value, now = Date.now }: ChoiceGroupProps) {
  // The stored value is read once: later edits live in the chips' own state.
  const [initial] = useState(() => choiceGroupState(options, value));
  const [added, setAdded] = useState<Array<Record<string, string>>>([]);
  const [selected, setSelected] = useState<string[]>(initial.selected);
  const [keptOn, setKeptOn] = useState(initial.keptValue !== null);
  const [adding, setAdding] = useState(false);
  const chips: ChoiceChip[] = [...initial.chips, ...added.map((o, i) => choiceChip(o, options.length + i))];

  const pick = (chipValue: string) => {
    if (multiple) setSelected((s) => (s.includes(chipValue) ? s.filter((v) => v !== chipValue) : [...s, chipValue]));
    else {
      setSelected([chipValue]);
      setKeptOn(false);
    }
  };
  const pickKept = () => {
    if (multiple) setKeptOn((on) => !on);
    else {
      setSelected([]);
      setKeptOn(true);
    }
  };
  const addOption = ({ label, color }: { label: string; color: string }) => {
    const id = newOptionId(propertyId, now());
    setAdded((list) => [...list, { id, label, name: label, value: id, color }]);
    if (multiple) setSelected((s) => [...s, id]);
    else {
      setSelected([id]);
      setKeptOn(false);
    }
    setAdding(false);
  };

  const inputType = multiple ? 'checkbox' : 'radio';
  return (
    <div className={styles.group} role="group">
      {chips.map((chip) => {
        const on = selected.includes(chip.value);
        return (
          <label
            key={chip.value}
            className={styles.chip}
            data-selected={on}
            style={{ background: chipBackground(chip.color), color: readableChoiceColor(chip.color) }}
          >
            <input type={inputType} name={name} value={chip.value} checked={on} onChange={() => pick(chip.value)} />
            {chip.label}
          </label>
        );
      })}
      {initial.keptValue !== null && (
        <label
          className={styles.chip}
          data-selected={keptOn}
          style={{ background: chipBackground(initial.keptColor), color: readableChoiceColor(initial.keptColor) }}
        >
          <input type={inputType} checked={keptOn} onChange={pickKept} aria-label={initial.keptValue} />
          {initial.keptValue}
        </label>
      )}
      <input type="hidden" name={`${name}_custom`} value={keptOn && initial.keptValue !== null ? initial.keptValue : ''} />
      {added.length > 0 && <input type="hidden" name="added_property_options" value={JSON.stringify({ propertyId, options: added })} />}
      <button type="button" className={styles.add} onClick={() => setAdding(true)}>
        + 新增
      </button>
      {adding && (
        <OptionPopup usedColors={[...chips.map((c) => c.color), ...(initial.keptValue !== null ? [initial.keptColor] : [])]} onConfirm={addOption} onClose={() => setAdding(false)} />
      )}
    </div>
  );
}
