// WeChat reminders in the general tab: bind the service account by QR code, switch the
// reminders on or off, unbind. Hidden when the service cannot say how things stand.
import { Button, Popconfirm, Switch } from 'antd';
import { useCallback, useEffect, useState } from 'react';
import type { KavroApi } from '../../core/api_client';
import { useRawAppState } from '../state/main_state';
import shared from './Settings.module.css';
import styles from './WechatReminder.module.css';

export interface WechatStatus {
  available: boolean;
  bound: boolean;
  subscribed: boolean;
  enabled: boolean;
}

export const WECHAT_POLL_MS = 3_000;

export function readWechatStatus(value: unknown): WechatStatus {
  const v = value && typeof value === 'object' ? (value as Record<string, unknown>) : {};
  return { available: v.available === true, bound: v.bound === true, subscribed: v.subscribed === true, enabled: v.enabled === true };
}

const failureText = (error: unknown, fallback: string) =>
  error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string' && (error as { message: string }).message
    ? (error as { message: string }).message
    : fallback;

async function statusOf(api: KavroApi, token: string): Promise<WechatStatus> {
  return readWechatStatus(await api.request('api/wechat-mp/status', { token }));
}

export function WechatReminder() {
  const { state, api, actions } = useRawAppState();
  const token = state.auth?.token ?? '';
  const [status, setStatus] = useState<WechatStatus | null>(null);
  const [hidden, setHidden] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [qr, setQr] = useState<string | null>(null);

  useEffect(() => {
    let live = true;
    statusOf(api, token).then(
      (s) => live && setStatus(s),
      () => live && setHidden(true),
    );
    return () => {
      live = false;
    };
  }, [api, token]);

  // While the code shows, the service is asked every 3 s whether the binding went through.
  useEffect(() => {
    if (!qr) return undefined;
    const timer = setInterval(() => {
      statusOf(api, token).then(
        (s) => {
          setStatus(s);
          if (s.bound) {
            setQr(null);
            actions.setMessage('微信服务号已绑定');
          }
        },
        () => undefined,
      );
    }, WECHAT_POLL_MS);
    return () => clearInterval(timer);
  }, [qr, api, token, actions]);

  const post = useCallback(
    async (path: string, form?: Record<string, string>) => {
      setBusy(true);
      setError('');
      try {
        setStatus(readWechatStatus(await api.request(path, { method: 'POST', token, form })));
      } catch (failure) {
        setError(failureText(failure, '操作失败，请稍后再试'));
      } finally {
        setBusy(false);
      }
    },
    [api, token],
  );

  const fetchQr = async () => {
    setBusy(true);
    setError('');
    try {
      const reply = (await api.request('api/wechat-mp/bind-qrcode', { method: 'POST', token })) as { qr_image_url?: unknown } | null;
      if (typeof reply?.qr_image_url !== 'string' || !reply.qr_image_url) throw new Error('');
      setQr(reply.qr_image_url);
    } catch {
      setError('二维码生成失败，请稍后再试');
    } finally {
      setBusy(false);
    }
  };

  if (hidden || !status) return null;
  return (
    <section className={shared.group} data-wechat-reminder="">
      <h4 className={shared.groupTitle}>微信提醒</h4>
      <div className={shared.card}>
        {!status.available ? (
          <div className={shared.row}>
            <p className={shared.hint}>微信提醒暂未开放</p>
          </div>
        ) : status.bound ? (
          <div className={shared.row}>
            <div className={shared.rowText}>
              <span className={shared.rowTitle}>通过微信接收提醒</span>
              <p className={shared.hint}>{status.subscribed ? '已关注服务号' : '请先在微信中关注「卡沃zu」服务号'}</p>
            </div>
            <div className={shared.actions}>
              <Switch
                checked={status.enabled}
                disabled={busy}
                aria-label="通过微信接收提醒"
                onChange={(on) => void post('api/wechat-mp/settings', { enabled: on ? 'true' : 'false' })}
              />
              <Popconfirm title="确定解除微信服务号绑定吗？" okText="解除绑定" cancelText="取消" onConfirm={() => post('api/wechat-mp/unbind')}>
                <Button danger disabled={busy}>解除绑定</Button>
              </Popconfirm>
            </div>
          </div>
        ) : (
          <div className={shared.row}>
            <div className={shared.rowText}>
              <span className={shared.rowTitle}>绑定微信服务号</span>
              <p className={shared.hint}>绑定后，待办、事件等提醒会同时推送到微信</p>
            </div>
            <Button disabled={busy} onClick={() => void fetchQr()}>获取绑定二维码</Button>
          </div>
        )}
        {qr ? (
          <figure className={styles.qr}>
            <img src={qr} alt="微信扫码绑定" width={168} height={168} />
            <figcaption>使用微信扫码关注服务号完成绑定</figcaption>
          </figure>
        ) : null}
      </div>
      {error ? <p className={shared.error} role="alert">{error}</p> : null}
    </section>
  );
}
