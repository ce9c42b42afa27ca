// The login view: a showcase of three slides and the form pane with the two ways to sign in.
// It only presents and collects; the flow itself lives in the core's sign-in steps.
import { Icon, getAppThemeColor } from '../../ui';
import { type CSSProperties, type ReactNode, useCallback, useEffect, useState } from 'react';
import type { WeChatQrLoginState } from '../../core/app_state';
import { EmailLoginDialog } from './EmailLoginDialog';
import { ListIllustration, RecordIllustration, StatsIllustration } from './illustrations';
import { useLoginWindowSize } from './login_window';
import styles from './LoginPage.module.css';
import { WeChatQrLoginDialog } from './WeChatQrLoginDialog';

export const SLIDE_INTERVAL_MS = 3_600;
export const NARROW_QUERY = '(max-width: 920px)';

/** True while the window is 920 px wide or less. */
export function useNarrowWindow(win: Window = window): boolean {
  const [narrow, setNarrow] = useState(() => typeof win.matchMedia === 'function' && win.matchMedia(NARROW_QUERY).matches);
  useEffect(() => {
    if (typeof win.matchMedia !== 'function') return undefined;
    const query = win.matchMedia(NARROW_QUERY);
    const onChange = () => setNarrow(query.matches);
    onChange();
    query.addEventListener('change', onChange);
    return () => query.removeEventListener('change', onChange);
  }, [win]);
  return narrow;
}

export interface LoginSlide {
  title: string;
  description: string;
  illustration: () => ReactNode;
}

export const loginSlides: readonly LoginSlide[] = [
  {
    title: '把清单拆成可行动的一天',
    description: '普通清单、待办清单和四象限视图，让事项从想法自然落到今天。',
    illustration: ListIllustration,
  },
  {
    title: '记录每一次专注和完成',
    description: '为事件配置动态属性，快速记录状态、时长、评分和图片。',
    illustration: RecordIllustration,
  },
  {
    title: '用统计看见自己的节奏',
    description: '热力图、趋势图和分布图，帮你复盘时间花在了哪里。',
    illustration: StatsIllustration,
  },
];

export interface LoginPageProps {
  email: string;
  code: string;
  loading: boolean;
  cooldown: number;
  message: string;
  weChatQrLogin: Pick<WeChatQrLoginState, 'open' | 'loading' | 'imageUrl' | 'scanned' | 'error'>;
  onEmailChange: (email: string) => void;
  onCodeChange: (code: string) => void;
  onSendCode: () => void;
  onLogin: () => void;
  onWeChatQrLogin: () => void;
  onRefreshWeChatQrLogin: () => void;
  onCloseWeChatQrLogin: () => void;
}

function Showcase() {
  const [current, setCurrent] = useState(0);
  useEffect(() => {
    // Restarted on every change, so a picked slide gets its full time too.
    const timer = setTimeout(() => setCurrent((i) => (i + 1) % loginSlides.length), SLIDE_INTERVAL_MS);
    return () => clearTimeout(timer);
  }, [current]);
  const slide = loginSlides[current];
  const Drawing = slide.illustration;
  return (
    <section className={styles.showcase}>
      <div className={styles.slide} key={current}>
        <div className={styles.illustration}>
          <Drawing />
        </div>
        <h2 className={styles.slideTitle}>{slide.title}</h2>
        <p className={styles.slideText}>{slide.description}</p>
      </div>
      <div className={styles.dots} role="group" aria-label="功能轮播" data-no-window-drag="">
        {loginSlides.map((s, i) => (
          <button
            key={s.title}
            type="button"
            className={styles.dot}
            aria-label={`切换到${s.title}`}
            aria-current={i === current ? 'true' : undefined}
            onClick={() => setCurrent(i)}
          />
        ))}
      </div>
    </section>
  );
}

export function LoginPage(props: LoginPageProps) {
  const [emailOpen, setEmailOpen] = useState(false);
  const closeEmail = useCallback(() => setEmailOpen(false), []);
  useLoginWindowSize();
  const narrow = useNarrowWindow();
  const style = { '--login-default-primary': getAppThemeColor('DEFAULT').primary } as CSSProperties;
  return (
    <div className={styles.screen} style={style} data-login-view="">
      <div className={narrow ? `${styles.panel} ${styles.narrow}` : styles.panel} data-window-drag-region="" data-narrow={narrow ? '' : undefined}>
        {narrow ? null : <Showcase />}
        <section className={styles.form}>
          <h1 className={styles.heading}>登录账号</h1>
          <p className={styles.lead}>选择一种方式登录，同步你的事项、事件记录和专注数据。</p>
          <div className={styles.methods} data-no-window-drag="">
            <button type="button" className={styles.primary} disabled={props.loading} onClick={props.onWeChatQrLogin}>
              <Icon icon="mdi:wechat" width={20} height={20} aria-hidden="true" />
              微信登录
            </button>
            <button type="button" className={styles.secondary} onClick={() => setEmailOpen(true)}>
              <Icon icon="mdi:email-outline" width={20} height={20} aria-hidden="true" />
              邮箱
            </button>
          </div>
        </section>
      </div>
      {emailOpen ? (
        <EmailLoginDialog
          email={props.email}
          code={props.code}
          loading={props.loading}
          cooldown={props.cooldown}
          onClose={closeEmail}
          onEmailChange={props.onEmailChange}
          onCodeChange={props.onCodeChange}
          onSendCode={props.onSendCode}
          onLogin={props.onLogin}
        />
      ) : null}
      {props.weChatQrLogin.open ? (
        <WeChatQrLoginDialog
          state={props.weChatQrLogin}
          onRefresh={props.onRefreshWeChatQrLogin}
          onClose={props.onCloseWeChatQrLogin}
        />
      ) : null}
      {props.message ? (
        <div className="toast" role="status" data-feedback="login-message">
          {props.message}
        </div>
      ) : null}
    </div>
  );
}
