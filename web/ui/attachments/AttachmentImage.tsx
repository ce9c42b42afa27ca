// One attachment picture: looked up by attachment id through the download-URL cache, or
// shown from a plain URL. Never an error on screen: a missing or expired picture is a
// placeholder, retried once after a load error and again after each shown sync run.
import { type CSSProperties, type KeyboardEvent, type MouseEvent, useCallback, useEffect, useRef, useState } from 'react';
import { ImageOff } from 'lucide-react';
import { attachmentUrl, attachmentUrlKey, invalidateAttachmentUrl } from '../../core/attachment_urls';
import { useOptionalAppState } from '../../core/state/AppStateProvider';
import styles from './AttachmentImage.module.css';

export const IMAGE_UNAVAILABLE = '图片暂不可用';
export const VIEW_IMAGE = '查看图片';

export interface AttachmentImageProps {
  id?: string | null;
  src?: string | null;
  alt?: string;
  className?: string;
  style?: CSSProperties;
  onClick?: (url: string) => void;
  fit?: CSSProperties['objectFit'];
}

const isHttp = (url: string) => /^https?:/i.test(url);

export function AttachmentImage({ id, src, alt = '', className, style, onClick, fit = 'cover' }: AttachmentImageProps) {
  const app = useOptionalAppState();
  const api = app?.api ?? null;
  const token = app?.state.auth?.token ?? null;
  const syncing = app?.state.ui.syncing ?? false;
  const key = !src && id && api && token ? attachmentUrlKey(api, token, id) : null;

  // A result belongs to its key: another service, account or id shows the busy placeholder again.
  const [result, setResult] = useState<{ key: string; url: string | null } | null>(null);
  const [attempt, setAttempt] = useState(0);
  const [failed, setFailed] = useState<ReadonlySet<string>>(() => new Set());
  const retried = useRef(new Set<string>());
  const wasSyncing = useRef(syncing);

  useEffect(() => {
    if (!key || !api || !token || !id) return;
    let live = true;
    void attachmentUrl(api, token, id).then((url) => {
      if (live) setResult({ key, url });
    });
    return () => {
      live = false;
    };
  }, [key, api, token, id, attempt]);

  const current = result && result.key === key ? result : null;

  // After a failed lookup, try again when a shown sync run has ended (never while it runs).
  useEffect(() => {
    const ended = wasSyncing.current && !syncing;
    wasSyncing.current = syncing;
    if (ended && current && current.url === null) setAttempt((n) => n + 1);
  }, [syncing, current]);

  const url = src ?? current?.url ?? null;
  const busy = !src && key !== null && current === null;

  const onError = () => {
    if (!url) return;
    if (key && id && api && isHttp(url) && !retried.current.has(key)) {
      // The signed URL may have expired early: drop it and ask once more.
      retried.current.add(key);
      invalidateAttachmentUrl(api, token, id, url);
      setResult(null);
      setAttempt((n) => n + 1);
      return;
    }
    setFailed((set) => new Set(set).add(url));
  };

  const open = useCallback(async () => {
    if (!onClick) return;
    const target = src ?? (id && api && token ? await attachmentUrl(api, token, id) : null);
    if (target) onClick(target);
  }, [onClick, src, id, api, token]);

  if (busy) {
    return <span className={`${styles.placeholder} ${className ?? ''}`} style={style} data-state="busy" aria-busy="true" />;
  }
  if (!url || failed.has(url)) {
    return (
      <span
        role="img"
        className={`${styles.placeholder} ${className ?? ''}`}
        style={style}
        data-state="unavailable"
        title={IMAGE_UNAVAILABLE}
        aria-label={IMAGE_UNAVAILABLE}
      >
        <ImageOff size={20} strokeWidth={1.8} aria-hidden="true" />
      </span>
    );
  }
  const clickable = onClick
    ? {
        role: 'button',
        tabIndex: 0,
        'aria-label': alt || VIEW_IMAGE,
        'data-clickable': true,
        onClick: (event: MouseEvent) => {
          event.stopPropagation();
          void open();
        },
        onKeyDown: (event: KeyboardEvent) => {
          if (event.key !== 'Enter' && event.key !== ' ') return;
          event.preventDefault();
          event.stopPropagation();
          void open();
        },
      }
    : {};
  return (
    <img
      src={url}
      alt={alt}
      className={`${styles.image} ${className ?? ''}`}
      style={{ objectFit: fit, ...style }}
      loading="lazy"
      draggable={false}
      onError={onError}
      {...clickable}
    />
  );
}
