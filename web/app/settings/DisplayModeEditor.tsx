// The display-mode table: which lists and contents each of the work and life modes shows.
// Shared by the settings tab and the display-mode dialog.
import { Button, Checkbox } from 'antd';
import { useState } from 'react';
import { DISPLAY_MODE_LABELS, type DisplayMode, type DisplayPreferences } from '../../core/display_modes';
import type { SyncData } from '../../core/sync_data';
import { type DisplayModeRow, displayModeRows, savedDisplayPreferences, withRowFlag } from './display_mode_edit';
import styles from './DisplayModeEditor.module.css';

export interface DisplayModeEditorProps {
  lists: SyncData;
  preferences: DisplayPreferences;
  onSave(preferences: DisplayPreferences): void;
  targetMode?: DisplayMode | null;
  onCancel?(): void;
}

const MODES = ['work', 'life'] as const;

export function DisplayModeEditor({ lists, preferences, onSave, targetMode = null, onCancel }: DisplayModeEditorProps) {
  const [edited, setEdited] = useState(preferences);
  const { lists: listRows, other } = displayModeRows(lists, edited);

  const row = (r: DisplayModeRow) => (
    <tr key={r.key.kind === 'list' ? `list:${r.key.id}` : `feature:${r.key.feature}`}>
      <th scope="row">
        <span className={styles.name}>{r.name}</span>
        {r.type ? <span className={styles.type}>{r.type}</span> : null}
      </th>
      {MODES.map((mode) => (
        <td key={mode}>
          <Checkbox
            aria-label={`${r.name}在${DISPLAY_MODE_LABELS[mode]}显示`}
            checked={r.flags[mode]}
            onChange={(e) => setEdited((p) => withRowFlag(p, r.key, mode, e.target.checked))}
          />
        </td>
      ))}
    </tr>
  );

  return (
    <div className={styles.editor} data-display-mode-editor="">
      <div className={styles.scroll}>
        <table className={styles.table}>
          <thead>
            <tr>
              <th scope="col">清单</th>
              <th scope="col">工作模式</th>
              <th scope="col">生活模式</th>
            </tr>
          </thead>
          <tbody>
            {listRows.length === 0 ? (
              <tr>
                <td colSpan={3} className={styles.none}>还没有清单</td>
              </tr>
            ) : (
              listRows.map(row)
            )}
            <tr className={styles.sectionRow}>
              <th colSpan={3} scope="rowgroup">其他内容</th>
            </tr>
            {other.map(row)}
          </tbody>
        </table>
      </div>
      <div className={styles.footer}>
        {onCancel ? <Button onClick={onCancel}>取消</Button> : null}
        <Button type="primary" onClick={() => onSave(savedDisplayPreferences(edited, preferences, targetMode))}>
          {targetMode ? '保存并切换' : '保存'}
        </Button>
      </div>
    </div>
  );
}
