// The developer panel: the storage viewer, the web inspector of the desktop host, and debug
// fruit boxes for trying the box screens. Everything here stays on this computer.
import { Button, Checkbox, Input } from 'antd';
import { Database, ExternalLink, SquareTerminal } from 'lucide-react';
import { useState, useSyncExternalStore } from 'react';
import { pageBridge } from '../../core/bridge';
import {
  createDebugFruitBoxes, formatRarityBonus, isDebugFruitBox, listUnopenedBoxes, removeUnopenedDebugFruitBoxes, subscribeFruitBoxes,
} from '../../rewards';
import { openStorageDebugWindow, SettingsPageHeader, shellCommand } from '../../ui';
import { COUNTS, DEBUG_FORM_INVALID, MINUTES, MINUTES_RANGE, readDebugForm, wholeIn } from './debug_form';
import styles from './DebugPanel.module.css';
import shared from './Settings.module.css';

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

function boxCounts(): string {
  const boxes = listUnopenedBoxes();
  const debug = boxes.filter(isDebugFruitBox).length;
  return `${boxes.length}:${debug}`;
}

function useUnopenedBoxes(): { unopened: number; debug: number } {
  const text = useSyncExternalStore(subscribeFruitBoxes, boxCounts);
  const [unopened, debug] = text.split(':').map(Number);
  return { unopened, debug };
}

export function DebugPanel({ onBack }: { onBack(): void }) {
  const desktop = pageBridge().desktop;
  const [status, setStatus] = useState('');
  const [count, setCount] = useState('10');
  const [minutes, setMinutes] = useState('25');
  const [firstFocus, setFirstFocus] = useState(false);
  const [boxStatus, setBoxStatus] = useState('');
  const boxes = useUnopenedBoxes();
  const validMinutes = wholeIn(minutes, MINUTES_RANGE);

  const openStorage = async () => {
    setStatus('');
    try {
      await openStorageDebugWindow();
    } catch (error) {
      setStatus(messageOf(error));
    }
  };

  const toggleInspector = async () => {
    setStatus('');
    try {
      await shellCommand('plugin:webview|internal_toggle_devtools');
    } catch (error) {
      setStatus(messageOf(error));
    }
  };

  const create = () => {
    const form = readDebugForm(count, minutes);
    if (!form) {
      setBoxStatus(DEBUG_FORM_INVALID);
      return;
    }
    try {
      const made = createDebugFruitBoxes(form.count, form.minutes, firstFocus);
      setCount(String(form.count));
      setMinutes(String(form.minutes));
      setBoxStatus(made.length > 0 ? `已创建 ${made.length} 个未开启盲盒，回到专注页的星穹宝库即可打开。` : '没有创建盲盒。');
    } catch (error) {
      setBoxStatus(messageOf(error));
    }
  };

  const clear = () => {
    try {
      const removed = removeUnopenedDebugFruitBoxes();
      setBoxStatus(removed > 0 ? `已清除 ${removed} 个未开启的调试盲盒。` : '没有可清除的调试盲盒。');
    } catch (error) {
      setBoxStatus(messageOf(error));
    }
  };

  return (
    <div className={styles.debug} data-debug-panel="">
      <SettingsPageHeader title="调试" description="工具只写在这台电脑上，不会跟着同步上传。" actions={<Button onClick={onBack}>返回</Button>} />
      <div className={styles.tools}>
        <Button onClick={() => void openStorage()} icon={<Database size={15} />}>
          {' 存储数据 '}
          <ExternalLink size={13} aria-hidden="true" />
        </Button>
        {desktop ? (
          <Button onClick={() => void toggleInspector()} icon={<SquareTerminal size={15} />} title="打开或关闭这个窗口的网页检查器；只在本次运行中可用">
            网页检查器
          </Button>
        ) : null}
      </div>
      {status ? <p className={shared.error} role="alert">{status}</p> : null}

      <section className={`${shared.card} ${styles.fruit}`} aria-label="水果盲盒">
        <h4 className={styles.cardTitle}>水果盲盒</h4>
        <p className={styles.countLine}>
          {`未开启 ${boxes.unopened} 个`}
          {boxes.debug > 0 ? `，其中调试 ${boxes.debug} 个` : ''}
        </p>
        <label className={styles.field}>
          <span>数量</span>
          <Input type="number" min={1} max={50} value={count} onChange={(e) => setCount(e.target.value)} className={styles.number} aria-label="数量" />
        </label>
        <div className={styles.presets}>
          {COUNTS.map((n) => (
            <Button key={n} size="small" type={String(n) === count.trim() ? 'primary' : 'default'} onClick={() => setCount(String(n))}>
              {`${n} 个`}
            </Button>
          ))}
        </div>
        <label className={styles.field}>
          <span>专注分钟</span>
          <Input type="number" min={1} max={300} value={minutes} onChange={(e) => setMinutes(e.target.value)} className={styles.number} aria-label="专注分钟" />
        </label>
        <div className={styles.presets}>
          {MINUTES.map((m) => (
            <Button key={m} size="small" type={String(m) === minutes.trim() ? 'primary' : 'default'} onClick={() => setMinutes(String(m))}>
              {`${m} 分钟`}
            </Button>
          ))}
        </div>
        <p className={shared.hint}>{validMinutes === null ? '时长需在 1–300 分钟' : formatRarityBonus(validMinutes)}</p>
        <Checkbox checked={firstFocus} onChange={(e) => setFirstFocus(e.target.checked)}>标记为首次专注</Checkbox>
        <div className={styles.buttons}>
          <Button type="primary" onClick={create}>创建盲盒</Button>
          <Button onClick={clear} disabled={boxes.debug === 0}>清除调试盲盒</Button>
        </div>
        {boxStatus ? <p className={shared.status} role="status">{boxStatus}</p> : null}
        <p className={shared.hint}>清除时只删除还没打开的调试盲盒，已经开出的水果和正常盲盒会留下。</p>
      </section>
    </div>
  );
}
