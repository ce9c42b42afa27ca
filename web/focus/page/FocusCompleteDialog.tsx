// The dialog after a finished run: minutes, effort, mood and reflection, and the fruit box.
import { Button, Input, Modal } from 'antd';
import { useState } from 'react';
import { FOCUS_MOOD_OPTIONS } from '../../core/model_status';
import { MysteryBox } from '../../rewards';
import type { FocusMood } from '../focus_sessions';
import styles from './focus.module.css';

export type CompleteChoice = 'discard' | 'keep' | 'open' | 'done';

export interface FocusCompleteDialogProps {
  name: string;
  seconds: number;
  privacyHidden: boolean;
  effortPoints: number;
  effortNote: string;
  allowRewards: boolean;
  offersBox: boolean;
  firstFocusBox: boolean;
  initialReflection: string;
  onChoose(choice: CompleteChoice, mood: FocusMood, reflection: string): void;
  onShowRules?(): void;
}

export function FocusCompleteDialog(props: FocusCompleteDialogProps) {
  const { name, seconds, privacyHidden, effortPoints, effortNote, allowRewards, offersBox, firstFocusBox, initialReflection, onChoose, onShowRules } = props;
  const [mood, setMood] = useState<FocusMood>('normal');
  const [reflection, setReflection] = useState(initialReflection);
  const [busy, setBusy] = useState(false);
  const choose = (choice: CompleteChoice) => {
    if (busy) return;
    if (choice !== 'discard') setBusy(true);
    onChoose(choice, mood, reflection);
  };
  const rewards = allowRewards && !privacyHidden;
  return (
    <Modal open title="专注完成" closable={false} mask={{ closable: false }} keyboard={false} width={460}
      footer={[
        <Button autoInsertSpace={false} key="discard" disabled={busy} onClick={() => choose('discard')}>放弃</Button>,
        ...(rewards && offersBox
          ? [
              <Button autoInsertSpace={false} key="keep" disabled={busy} onClick={() => choose('keep')}>先存着</Button>,
              <Button autoInsertSpace={false} key="open" type="primary" disabled={busy} onClick={() => choose('open')}>现在开启</Button>,
            ]
          : [<Button autoInsertSpace={false} key="done" type="primary" disabled={busy} onClick={() => choose('done')}>完成</Button>]),
      ]}>
      <div className={styles.complete}>
        <div className={styles.completeName}>{privacyHidden ? '专注记录' : name}</div>
        <div className={styles.completeMinutes}>{`${Math.round(seconds / 60)} 分钟`}</div>
        {privacyHidden ? null : (
          <div className={styles.effortLine}>
            <strong>{`努力值 +${effortPoints}`}</strong>
            <span>{effortNote}</span>
          </div>
        )}
        <div className={styles.moodTitle}>你的状态</div>
        <div className={styles.moods} role="radiogroup" aria-label="你的状态">
          {FOCUS_MOOD_OPTIONS.map((o) => (
            <button key={o.value} type="button" role="radio" aria-checked={mood === o.value} className={styles.mood} onClick={() => setMood(o.value)}>
              <span className={styles.moodEmoji}>{o.emoji}</span>
              {o.label}
            </button>
          ))}
        </div>
        <label className={styles.moodTitle} htmlFor="focus-complete-reflection">专注感悟（可选）</label>
        <Input.TextArea id="focus-complete-reflection" value={reflection} placeholder="写下这段专注的感悟" autoSize={{ minRows: 2, maxRows: 5 }}
          onChange={(e) => setReflection(e.target.value)} />
        {rewards ? (
          <div className={styles.boxArea}>
            <div className={styles.boxHead}>
              <span>收获水果</span>
              <button type="button" className={styles.linkButton} onClick={onShowRules}>水果盲盒获取规则</button>
            </div>
            {offersBox ? (
              <button type="button" className={styles.box} disabled={busy} onClick={() => choose('open')}>
                <MysteryBox />
                <span>{firstFocusBox ? '首次专注奖励，点击开启' : '点击开启，或先存进星穹宝库'}</span>
              </button>
            ) : (
              <div className={styles.noBox}>
                <span>专注时长未达标</span>
                <span>未获得水果盲盒</span>
              </div>
            )}
          </div>
        ) : null}
      </div>
    </Modal>
  );
}
