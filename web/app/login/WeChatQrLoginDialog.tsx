// The QR sign-in dialog: the code box (a button that asks for a new code) and the state text.
import { useId } from 'react';
import type { WeChatQrLoginState } from '../../core/app_state';
import { safeQrImageUrl } from '../../core/sign_in';
import { useEscape } from './EmailLoginDialog';
import styles from './LoginPage.module.css';

export interface WeChatQrLoginDialogProps {
  state: Pick<WeChatQrLoginState, 'open' | 'loading' | 'imageUrl' | 'scanned' | 'error'>;
  onRefresh: () => void;
  onClose: () => void;
}

export function WeChatQrLoginDialog({ state, onRefresh, onClose }: WeChatQrLoginDialogProps) {
  const id = useId();
  useEscape(onClose);
  const image = safeQrImageUrl(state.imageUrl);
  return (
    <div className={styles.overlay} data-no-window-drag="">
      <div className={styles.dialog} role="dialog" aria-modal="true" aria-labelledby={`${id}-title`}>
        <button type="button" className={styles.close} aria-label="关闭微信二维码登录" onClick={onClose}>
          ×
        </button>
        <h2 id={`${id}-title`} className={styles.dialogTitle}>
          微信二维码登录
        </h2>
        <p className={styles.dialogText}>{state.scanned ? '已扫码，请在微信中确认登录' : '请使用微信扫描二维码授权登录'}</p>
        <button
          type="button"
          className={styles.qrBox}
          aria-label="刷新微信登录二维码"
          disabled={state.loading}
          onClick={onRefresh}
        >
          {state.loading ? (
            <span className={styles.qrNote}>二维码加载中...</span>
          ) : image ? (
            <img src={image} alt="微信登录二维码" width={200} height={200} />
          ) : (
            <span className={styles.qrNote}>二维码暂不可用</span>
          )}
          {state.scanned ? <span className={styles.qrScanned}>等待确认</span> : null}
        </button>
        {state.error ? (
          <p className={styles.error} role="alert">
            {state.error}
          </p>
        ) : null}
      </div>
    </div>
  );
}
