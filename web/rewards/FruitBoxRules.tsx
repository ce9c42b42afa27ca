// The rules card of fruit boxes, opened from the focus completion dialog.
import { Button, Modal } from 'antd';
import styles from './FruitBoxScreens.module.css';

const POINTS: readonly [string, string][] = [
  ['专注时长要求', '单次专注时长需达到 25 分钟或以上'],
  ['新用户福利', '首次完成专注即可获得水果盲盒（无时长限制）'],
  ['盲盒内容', '每个盲盒随机包含 1 个水果。专注越久，稀有水果的权重越高'],
];

export function FruitBoxRules({ onClose }: { onClose(): void }) {
  return (
    <Modal open title="水果盲盒获取规则" width={420} onCancel={onClose} mask={{ closable: true }}
      footer={<Button autoInsertSpace={false} type="primary" onClick={onClose}>我知道了</Button>}>
      <div className={styles.rules}>
        <div className={styles.rulesLead}>获得水果盲盒的条件：</div>
        <ol>
          {POINTS.map(([title, text]) => (
            <li key={title}>
              <strong>{title}</strong>
              <span>{text}</span>
            </li>
          ))}
        </ol>
        <div className={styles.rulesFoot}>可以当时不开，攒在星穹宝库里之后一次开 1 个、5 个或 10 个。</div>
      </div>
    </Modal>
  );
}
