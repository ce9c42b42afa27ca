// The two display-mode boxes of the task-list editor: in which of the work and life modes the
// list shows. They are plain form fields ("display_work", "display_life"), read when the form saves.
import { Checkbox } from 'antd';
import type { DisplayPreferences, ModeFlags } from '../../core/display_modes';
import { useRawAppState } from '../../core/state/AppStateProvider';
import styles from './ListDisplayModeFields.module.css';

/** An existing list starts from its stored entry (none: both off); a new one from the current mode. */
export function initialListModes(list: { id?: unknown } | null | undefined, preferences: DisplayPreferences): ModeFlags {
  const id = list?.id;
  if (id !== undefined && id !== null && String(id) !== '') return preferences.lists[String(id)] ?? { work: false, life: false };
  return { work: preferences.mode === 'work', life: preferences.mode === 'life' };
}

export function ListDisplayModeFields({ list }: { list?: { id?: unknown } | null }) {
  const { display } = useRawAppState();
  const initial = initialListModes(list, display.preferences);
  return (
    <fieldset className={styles.fields} data-list-display-modes="">
      <legend className={styles.legend}>显示模式</legend>
      <Checkbox name="display_work" defaultChecked={initial.work}>工作</Checkbox>
      <Checkbox name="display_life" defaultChecked={initial.life}>生活</Checkbox>
    </fieldset>
  );
}
