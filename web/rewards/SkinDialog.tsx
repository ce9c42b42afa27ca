// The jar page's skin dialog "换一身新装": the balance and today's points, the jar and fruit skin
// grids by price, and the redeem and apply flow. The state-store actions are passed in.
import { useEffect, useEffectEvent, useMemo, useState } from 'react';
import { Button, Modal, Tooltip } from 'antd';
import { Info, Lock } from 'lucide-react';
import { SegmentedControl } from '../ui';
import type { SyncData } from '../core/sync_data';
import {
  canUseSkin, effortAssets, JAR_SKINS, shownSkin, skinHint, skinInfo, skinOwned, skinPrice, skinTiles, type SkinType,
} from './effort';
import { FruitPicture } from './FruitPicture';
import { JarPreview } from './JarPreview';
import type { JarItem } from './jar_model';
import styles from './SkinDialog.module.css';

export const EFFORT_RULES_TIP =
  '完成专注每满 5 分钟获得 1 点，严格模式获得 2 点。每天最多获得 100 点，余额最多 3000 点；中断不扣点。';
export const ACTION_FAILED = '操作未成功，请稍后重试';
export const REFRESH_FAILED = '努力值刷新失败，请稍后重试';
const TILE_FRUITS = ['APPLE', 'BANANA', 'ORANGE', 'STRAWBERRY'];

export interface SkinDialogProps {
  open: boolean;
  data: SyncData | null;
  onClose(): void;
  refreshEffortAssets(): Promise<unknown>;
  redeemSkin(type: SkinType, id: string): Promise<unknown>;
  equipSkin(type: SkinType, id: string): Promise<unknown>;
  /** Shows a message in the application's message bar. */
  showMessage(text: string): void;
  now?: () => number;
  /** The fruits of the jar on show; none shows the sample fruits. */
  previewItems?: readonly JarItem[];
}

const failureText = (error: unknown, fallback: string) =>
  error instanceof Error && error.message ? error.message : fallback;

export function SkinDialog({ open, data, onClose, refreshEffortAssets, redeemSkin, equipSkin, showMessage, now = Date.now, previewItems = [] }: SkinDialogProps) {
  const assets = useMemo(() => effortAssets(data, now()), [data, now]);
  const shown = { jar: shownSkin(assets, 'jar'), fruit: shownSkin(assets, 'fruit') };
  const [type, setType] = useState<SkinType>('jar');
  const [chosen, setChosen] = useState<Record<SkinType, string>>(shown);
  const [busy, setBusy] = useState(false);
  const [confirming, setConfirming] = useState<{ type: SkinType; id: string } | null>(null);

  // Only on opening: later account changes must not reset the user's choice.
  const onOpen = useEffectEvent(() => {
    setType('jar');
    setChosen({ jar: shownSkin(assets, 'jar'), fruit: shownSkin(assets, 'fruit') });
    refreshEffortAssets().catch((error: unknown) => showMessage(failureText(error, REFRESH_FAILED)));
  });
  useEffect(() => {
    if (open) onOpen();
  }, [open]);

  const run = async (job: () => Promise<void>) => {
    if (busy) return;
    setBusy(true);
    try {
      await job();
    } catch (error) {
      showMessage(failureText(error, ACTION_FAILED));
    } finally {
      setBusy(false);
    }
  };

  const current = chosen[type];
  const owned = skinOwned(assets, type, current);
  const price = skinPrice(assets, type, current);
  const bothUsable = canUseSkin(assets, 'jar', chosen.jar) && canUseSkin(assets, 'fruit', chosen.fruit);

  const apply = () =>
    run(async () => {
      for (const t of ['jar', 'fruit'] as const) if (chosen[t] !== shown[t]) await equipSkin(t, chosen[t]);
      onClose();
    });

  const confirmRedeem = () =>
    run(async () => {
      if (!confirming) return;
      if (!skinOwned(assets, confirming.type, confirming.id)) await redeemSkin(confirming.type, confirming.id);
      await equipSkin(confirming.type, confirming.id);
      setConfirming(null);
    });

  const footer = [
    <Button key="cancel" disabled={busy} onClick={onClose}>
      取消
    </Button>,
    owned ? (
      <Tooltip key="apply" title={bothUsable ? '' : '请先兑换所选皮肤'}>
        <Button type="primary" disabled={busy || !bothUsable} onClick={apply}>
          {busy ? '保存中…' : '应用皮肤'}
        </Button>
      </Tooltip>
    ) : (
      <Button key="redeem" type="primary" disabled={busy || assets.balance < price} onClick={() => setConfirming({ type, id: current })}>
        {price} 努力值兑换
      </Button>
    ),
  ];

  const confirmInfo = confirming ? skinInfo(confirming.type, confirming.id) : null;
  const confirmOwned = confirming ? skinOwned(assets, confirming.type, confirming.id) : false;

  return (
    <>
      <Modal
        open={open}
        title="换一身新装"
        width={900}
        onCancel={busy ? undefined : onClose}
        closable={!busy}
        maskClosable={!busy}
        keyboard={!busy}
        footer={footer}
        destroyOnHidden
      >
        <div className={styles.body}>
          <JarPreview items={previewItems} jarSkin={chosen.jar} fruitSkin={chosen.fruit} />
          <div className={styles.side}>
            <div className={styles.balanceRow}>
              <span className={styles.balance} data-testid="effort-balance">{assets.balance}</span>
              <span className={styles.unit}> 努力值</span>
              <Tooltip title={EFFORT_RULES_TIP}>
                <Info size={16} className={styles.tip} aria-label={EFFORT_RULES_TIP} />
              </Tooltip>
            </div>
            <div className={styles.today}>
              今日 {assets.today_earned} / {assets.daily_limit}
              {assets.pending_points > 0 && ` · ${assets.pending_points} 点待结算`}
            </div>
            <SegmentedControl<SkinType>
              value={type}
              onChange={setType}
              ariaLabel="皮肤类型"
              options={[{ value: 'jar', label: '罐子皮肤' }, { value: 'fruit', label: '水果皮肤' }]}
            />
            <div className={styles.grid} role="listbox" aria-label={type === 'jar' ? '罐子皮肤' : '水果皮肤'}>
              {skinTiles(assets, type).map((skin) => {
                const usable = canUseSkin(assets, type, skin.id);
                return (
                  <button
                    type="button"
                    key={skin.id}
                    role="option"
                    aria-selected={skin.id === current}
                    className={styles.tile}
                    data-chosen={skin.id === current}
                    disabled={busy}
                    onClick={() => setChosen((c) => ({ ...c, [type]: skin.id }))}
                  >
                    {skin.id === shown[type] ? (
                      <span className={styles.badge}>已使用</span>
                    ) : (
                      !usable && (
                        <span className={styles.lock} title="未解锁" aria-label="未解锁">
                          <Lock size={12} />
                        </span>
                      )
                    )}
                    <span className={styles.picture}>
                      {type === 'jar' ? (
                        <img src={JAR_SKINS.find((j) => j.id === skin.id)?.image} alt="" draggable={false} />
                      ) : (
                        <span className={styles.fruits}>
                          {TILE_FRUITS.map((f) => <FruitPicture key={f} fruitId={f} skin={skin.id} size={26} />)}
                        </span>
                      )}
                    </span>
                    <span className={styles.name}>{skin.name}</span>
                    <span className={styles.price}>{skin.price === 0 ? '免费' : `${skin.price} 努力值`}</span>
                  </button>
                );
              })}
            </div>
            <div className={styles.hint}>{skinHint(assets, type, current)}</div>
          </div>
        </div>
      </Modal>
      <Modal
        open={confirming !== null}
        title="兑换皮肤"
        width={420}
        onCancel={busy ? undefined : () => setConfirming(null)}
        closable={!busy}
        maskClosable={!busy}
        keyboard={!busy}
        footer={[
          <Button key="cancel" disabled={busy} onClick={() => setConfirming(null)}>
            取消
          </Button>,
          <Button key="ok" type="primary" disabled={busy} onClick={confirmRedeem}>
            {confirmOwned ? '使用皮肤' : '确认兑换'}
          </Button>,
        ]}
      >
        {confirming && (
          <>
            <p>
              {confirmOwned
                ? `「${confirmInfo?.name}」已兑换，使用时不会再次扣除努力值。`
                : `使用 ${skinPrice(assets, confirming.type, confirming.id)} 努力值兑换并使用「${confirmInfo?.name}」？`}
            </p>
            <p className={styles.confirmNote}>兑换后永久可用。当前余额 {assets.balance} 努力值。</p>
          </>
        )}
      </Modal>
    </>
  );
}
