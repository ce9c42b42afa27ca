// The message centre: the top bar's bell with its unread count and the one-time announcement,
// and the sheet with the messages, announcements, the user's feedback threads and the form for
// new feedback. Everything the service sends is shown as text; links open outside the app.
import { Button, Input } from 'antd';
import { ChevronLeft } from 'lucide-react';
import { type ReactNode, useCallback, useEffect, useRef, useState } from 'react';
import type { KavroApi } from '../../core/api_client';
import { ImagePreview, Sheet } from '../../ui';
import { VirtualRows } from '../../notes';
import { useRawAppState } from '../state/main_state';
import { ImagePickerRow, useImagePicker } from './ImagePicker';
import { formatTime } from './message_time';
import { MessageBellButton } from './MessageBellButton';
import { uploadImages, uploadRecentLogs } from './object_upload';
import styles from './MessageCenter.module.css';

export const POLL_MS = 300_000;
export const MAX_IMAGES = 4;
export const MAX_TEXT = 1000;
export const MAX_CONTACT = 100;

export type MessageView =
  | { kind: 'list' }
  | { kind: 'announcement'; id: string }
  | { kind: 'thread'; id: string }
  | { kind: 'feedbacks' }
  | { kind: 'compose' };

const TITLES: Record<MessageView['kind'], string> = {
  list: '消息', announcement: '公告', thread: '反馈详情', feedbacks: '我的反馈', compose: '意见反馈',
};

type Row = Record<string, unknown>;
const text = (value: unknown) => (value === null || value === undefined ? '' : String(value));
const rowOf = (value: unknown): Row => (value && typeof value === 'object' && !Array.isArray(value) ? (value as Row) : {});
const rowsOf = (value: unknown): Row[] => (Array.isArray(value) ? value.map(rowOf) : []);
const urlsOf = (value: unknown): string[] => (Array.isArray(value) ? value.filter((u): u is string => typeof u === 'string') : []);
const messageOf = (error: unknown, fallback: string) => (error instanceof Error && error.message ? error.message : fallback);
/** Only web addresses become links. */
const webLink = (value: unknown) => (typeof value === 'string' && /^https?:\/\//i.test(value) ? value : '');

/** The api and token of the signed-in window. */
function useService(): { api: KavroApi; token: string; setMessage(text: string): void } {
  const { state, api, actions } = useRawAppState();
  return { api, token: state.auth?.token ?? '', setMessage: actions.setMessage };
}

/** Loads once per key; `reload` fetches again. */
function useLoad<T>(load: () => Promise<T>, key: string) {
  const [state, setState] = useState<{ loading: boolean; value: T | null; failed: boolean; error: string }>({
    loading: true, value: null, failed: false, error: '',
  });
  const [round, setRound] = useState(0);
  const latest = useRef(load);
  latest.current = load;
  useEffect(() => {
    let live = true;
    setState((s) => ({ ...s, loading: true }));
    latest.current().then(
      (value) => live && setState({ loading: false, value, failed: false, error: '' }),
      (error: unknown) => live && setState({ loading: false, value: null, failed: true, error: messageOf(error, '') }),
    );
    return () => {
      live = false;
    };
  }, [key, round]);
  return { ...state, reload: () => setRound((r) => r + 1) };
}

function Pictures({ urls, onPreview }: { urls: string[]; onPreview(url: string): void }) {
  if (!urls.length) return null;
  return (
    <div className={styles.pictures}>
      {urls.map((url) => (
        <button key={url} type="button" className={styles.picture} aria-label="查看图片" onClick={() => onPreview(url)}>
          <img src={url} alt="" referrerPolicy="no-referrer" />
        </button>
      ))}
    </div>
  );
}

export function AnnouncementBody({ item, onPreview }: { item: Row; onPreview(url: string): void }) {
  const link = webLink(item.link_url);
  return (
    <article className={styles.announcement}>
      <h4>{text(item.title)}</h4>
      <time>{formatTime(item.published_at)}</time>
      <p className={styles.content}>{text(item.content)}</p>
      <Pictures urls={urlsOf(item.images)} onPreview={onPreview} />
      {link ? (
        <a href={link} target="_blank" rel="noopener noreferrer" referrerPolicy="no-referrer" className={styles.link}>
          查看详情
        </a>
      ) : null}
    </article>
  );
}

export function AnnouncementDetail({ id, onPreview }: { id: string; onPreview(url: string): void }) {
  const { api, token } = useService();
  const loaded = useLoad(async () => {
    const item = rowOf(await api.request(`api/announcements/${encodeURIComponent(id)}`, { token }));
    void api.request('api/announcements/read', { method: 'POST', token, body: { ids: [id] } }).catch(() => undefined);
    return item;
  }, id);
  if (loaded.loading) return <p className={styles.state}>加载中…</p>;
  if (!loaded.value) return <p className={styles.error}>{loaded.error || '公告不存在'}</p>;
  return <AnnouncementBody item={loaded.value} onPreview={onPreview} />;
}

export function AnnouncementPopup({ item, onClose }: { item: Row; onClose(): void }) {
  const [preview, setPreview] = useState<string | null>(null);
  return (
    <Sheet title="公告" onClose={onClose}>
      <AnnouncementBody item={item} onPreview={setPreview} />
      <div className={styles.footer}>
        <Button type="primary" autoInsertSpace={false} onClick={onClose}>知道了</Button>
      </div>
      {preview ? <ImagePreview url={preview} onClose={() => setPreview(null)} /> : null}
    </Sheet>
  );
}

function MessageList({ onOpen, onView }: { onOpen(view: MessageView): void; onView(view: MessageView): void }) {
  const { api, token, setMessage } = useService();
  const loaded = useLoad(async () => rowsOf(rowOf(await api.request('api/messages', { token })).items), 'list');
  const readAll = async () => {
    try {
      await api.request('api/messages/read-all', { method: 'POST', token });
      loaded.reload();
    } catch {
      setMessage('操作失败，请重试');
    }
  };
  const items = loaded.value ?? [];
  return (
    <div className={styles.view}>
      <div className={styles.toolbar}>
        <Button autoInsertSpace={false} onClick={() => onView({ kind: 'feedbacks' })}>我的反馈</Button>
        <Button autoInsertSpace={false} onClick={() => void readAll()}>全部已读</Button>
        <Button type="primary" autoInsertSpace={false} onClick={() => onView({ kind: 'compose' })}>意见反馈</Button>
      </div>
      {loaded.loading && !loaded.value ? <p className={styles.state}>加载中…</p> : null}
      {loaded.failed ? <p className={styles.error}>{loaded.error || '消息读取失败'}</p> : null}
      {!loaded.loading && !loaded.failed && !items.length ? <p className={styles.state}>暂无消息</p> : null}
      <VirtualRows
        className={styles.rows}
        label="消息列表"
        estimate={84}
        gap={8}
        rows={items.map((item) => {
          const announcement = item.type === 'announcement';
          const target = text(item.target_id);
          return {
            key: text(item.id),
            node: (
              <button
                type="button"
                className={styles.item}
                data-message={text(item.id)}
                onClick={() => onOpen(announcement ? { kind: 'announcement', id: target } : { kind: 'thread', id: target })}
              >
                <span className={styles.itemHead}>
                  <span className={styles.tag} data-kind={announcement ? 'announcement' : 'feedback'}>{announcement ? '公告' : '反馈'}</span>
                  <strong>{text(item.title)}</strong>
                  {item.is_read === false ? <span className={styles.dot} role="img" aria-label="未读" /> : null}
                  <time>{formatTime(item.time)}</time>
                </span>
                <span className={styles.summary}>{text(item.summary)}</span>
                {text(item.subtitle) ? <span className={styles.subtitle}>{text(item.subtitle)}</span> : null}
              </button>
            ),
          };
        })}
      />
    </div>
  );
}

export function FeedbackList({ onOpen }: { onOpen(id: string): void }) {
  const { api, token } = useService();
  const loaded = useLoad(async () => {
    try {
      return rowsOf(await api.request('api/feedback/my-list', { token }));
    } catch {
      return [];
    }
  }, 'feedbacks');
  const items = loaded.value ?? [];
  if (loaded.loading) return <p className={styles.state}>加载中…</p>;
  if (!items.length) return <p className={styles.state}>还没有提交过反馈</p>;
  return (
    <VirtualRows
      className={styles.rows}
      label="我的反馈"
      estimate={96}
      gap={8}
      rows={items.map((item) => {
        const last = item.last_message ? rowOf(item.last_message) : null;
        const lastText = last ? `${last.sender_type === 'user' ? '我：' : '回复：'}${text(last.content) || '[图片]'}` : '等待回复';
        return {
          key: text(item.id),
          node: (
            <button type="button" className={styles.item} data-feedback={text(item.id)} onClick={() => onOpen(text(item.id))}>
              <span className={styles.itemHead}>
                <span className={styles.tag} data-kind="status">{text(item.status_label)}</span>
                <strong className={styles.feedbackText}>{text(item.content)}</strong>
                {Number(item.unread_count) ? <span className={styles.dot} role="img" aria-label="有新回复" /> : null}
              </span>
              <span className={styles.summary}>{lastText}</span>
              <time className={styles.subtitle}>{formatTime(item.created_at)}</time>
            </button>
          ),
        };
      })}
    />
  );
}

function Bubble({ own, content, images, time, onPreview }: { own: boolean; content: string; images: string[]; time: string; onPreview(url: string): void }) {
  return (
    <div className={styles.bubbleRow} data-own={own}>
      <div className={styles.bubble} data-own={own}>
        {content ? <p className={styles.content}>{content}</p> : null}
        <Pictures urls={images} onPreview={onPreview} />
        <time>{formatTime(time)}</time>
      </div>
    </div>
  );
}

export function FeedbackThread({ id, onPreview }: { id: string; onPreview(url: string): void }) {
  const { api, token } = useService();
  const loaded = useLoad(async () => rowOf(await api.request(`api/feedback/${encodeURIComponent(id)}/messages`, { token })), id);
  const picker = useImagePicker(MAX_IMAGES);
  const [draft, setDraft] = useState('');
  const [sending, setSending] = useState(false);
  const [error, setError] = useState('');
  if (loaded.loading && !loaded.value) return <p className={styles.state}>加载中…</p>;
  if (!loaded.value) return <p className={styles.error}>{loaded.error || '反馈不存在'}</p>;
  const feedback = rowOf(loaded.value.feedback);
  const messages = rowsOf(loaded.value.messages);
  const send = async () => {
    setSending(true);
    setError('');
    try {
      const images = await uploadImages(api, token, picker.images);
      await api.request(`api/feedback/${encodeURIComponent(id)}/messages`, { method: 'POST', token, body: { content: draft.trim(), images } });
      setDraft('');
      picker.clear();
      loaded.reload();
    } catch (reason) {
      setError(messageOf(reason, '发送失败，请重试'));
    } finally {
      setSending(false);
    }
  };
  return (
    <div className={styles.view}>
      <span className={styles.tag} data-kind="status">{text(feedback.status_label)}</span>
      <div className={styles.thread} aria-label="对话">
        <Bubble own content={text(feedback.content)} images={urlsOf(feedback.images)} time={text(feedback.created_at)} onPreview={onPreview} />
        {messages.map((m) => (
          <Bubble key={text(m.id)} own={m.sender_type === 'user'} content={text(m.content)} images={urlsOf(m.images)} time={text(m.created_at)} onPreview={onPreview} />
        ))}
      </div>
      {loaded.value.can_reply === true ? (
        <div className={styles.form}>
          <Input.TextArea
            value={draft}
            maxLength={MAX_TEXT}
            autoSize={{ minRows: 3, maxRows: 6 }}
            placeholder="继续描述你的问题…"
            aria-label="继续追问"
            onChange={(event) => setDraft(event.target.value)}
          />
          <ImagePickerRow picker={picker} limit={MAX_IMAGES} />
          {error ? <p className={styles.error}>{error}</p> : null}
          <div className={styles.footer}>
            <Button type="primary" autoInsertSpace={false} disabled={sending || (!draft.trim() && !picker.images.length)} onClick={() => void send()}>
              {sending ? '发送中…' : '发送'}
            </Button>
          </div>
        </div>
      ) : (
        <p className={styles.state}>请等待回复后再继续追问</p>
      )}
    </div>
  );
}

export function FeedbackForm({ onDone }: { onDone(): void }) {
  const { api, token, setMessage } = useService();
  const picker = useImagePicker(MAX_IMAGES);
  const [content, setContent] = useState('');
  const [contact, setContact] = useState('');
  const [sending, setSending] = useState(false);
  const [error, setError] = useState('');
  const submit = async () => {
    if (!content.trim()) {
      setError('反馈内容不能为空');
      return;
    }
    setSending(true);
    setError('');
    try {
      const images = await uploadImages(api, token, picker.images);
      const logUrl = await uploadRecentLogs(api, token);
      const reply = rowOf(
        await api.request('api/feedback', {
          method: 'POST',
          token,
          body: { contact: contact.trim() || null, content: content.trim(), images: images.length ? images : null, log_url: logUrl },
        }),
      );
      setMessage(text(reply.message) || '感谢您的反馈！');
      onDone();
    } catch (reason) {
      setError(messageOf(reason, '提交失败，请稍后重试'));
    } finally {
      setSending(false);
    }
  };
  return (
    <div className={styles.form}>
      <div className={styles.counted}>
        <Input.TextArea
          autoFocus
          value={content}
          maxLength={MAX_TEXT}
          autoSize={{ minRows: 5, maxRows: 10 }}
          placeholder="请描述你遇到的问题或建议"
          aria-label="反馈内容"
          onChange={(event) => setContent(event.target.value)}
        />
        <span className={styles.counter}>{`${content.length}/1000`}</span>
      </div>
      <ImagePickerRow picker={picker} limit={MAX_IMAGES} />
      <Input
        value={contact}
        maxLength={MAX_CONTACT}
        placeholder="联系方式（选填，QQ/微信/邮箱）"
        aria-label="联系方式"
        onChange={(event) => setContact(event.target.value)}
      />
      <p className={styles.hint}>提交时会附带最近 7 天的运行日志，帮助我们定位问题。</p>
      {error ? <p className={styles.error}>{error}</p> : null}
      <div className={styles.footer}>
        <Button type="primary" autoInsertSpace={false} disabled={sending} onClick={() => void submit()}>
          {sending ? '提交中…' : '提交'}
        </Button>
      </div>
    </div>
  );
}

export interface MessageCenterSheetProps {
  initialView?: MessageView;
  onClose(): void;
}

export function MessageCenterSheet({ initialView = { kind: 'list' }, onClose }: MessageCenterSheetProps) {
  const [view, setView] = useState<MessageView>(initialView);
  const [preview, setPreview] = useState<string | null>(null);
  let body: ReactNode;
  if (view.kind === 'announcement') body = <AnnouncementDetail id={view.id} onPreview={setPreview} />;
  else if (view.kind === 'thread') body = <FeedbackThread id={view.id} onPreview={setPreview} />;
  else if (view.kind === 'feedbacks') body = <FeedbackList onOpen={(id) => setView({ kind: 'thread', id })} />;
  else if (view.kind === 'compose') body = <FeedbackForm onDone={() => setView({ kind: 'feedbacks' })} />;
  else body = <MessageList onOpen={setView} onView={setView} />;
  return (
    <Sheet title={TITLES[view.kind]} onClose={onClose} wide>
      <div className={styles.center} data-message-view={view.kind}>
        {view.kind !== 'list' ? (
          <button type="button" className={styles.back} onClick={() => setView({ kind: 'list' })}>
            <ChevronLeft size={16} />
            返回
          </button>
        ) : null}
        {body}
      </div>
      {preview ? <ImagePreview url={preview} onClose={() => setPreview(null)} /> : null}
    </Sheet>
  );
}

/** Unread counts: at once, every five minutes and when the window gains the focus; failures keep the last. */
export function useUnreadCount(api: KavroApi, token: string): { total: number; refresh(): void } {
  const [total, setTotal] = useState(0);
  const refresh = useCallback(() => {
    if (!token) return;
    api.request('api/messages/unread', { token }).then(
      (reply) => {
        const value = Number(rowOf(reply).total);
        if (Number.isFinite(value)) setTotal(value);
      },
      () => undefined,
    );
  }, [api, token]);
  useEffect(() => {
    if (!token) return;
    refresh();
    const timer = window.setInterval(refresh, POLL_MS);
    window.addEventListener('focus', refresh);
    return () => {
      window.clearInterval(timer);
      window.removeEventListener('focus', refresh);
    };
  }, [token, refresh]);
  return { total, refresh };
}

export function MessageBell({ className }: { className?: string }) {
  const { api, token } = useService();
  const { total, refresh } = useUnreadCount(api, token);
  const [open, setOpen] = useState(false);
  const [popup, setPopup] = useState<Row | null>(null);
  const asked = useRef(false);
  useEffect(() => {
    if (!token || asked.current) return;
    asked.current = true;
    api.request('api/announcements/popup', { token }).then(
      (reply) => {
        const item = rowOf(reply);
        if (item.id !== undefined && item.id !== null && item.id !== '') setPopup(item);
      },
      () => undefined,
    );
  }, [api, token]);
  if (!token) return null;
  const closePopup = () => {
    const id = popup?.id;
    setPopup(null);
    void api
      .request('api/announcements/read', { method: 'POST', token, body: { ids: [id] } })
      .catch(() => undefined)
      .then(refresh);
  };
  return (
    <>
      <MessageBellButton className={className} total={total} onClick={() => setOpen(true)} />
      {open ? (
        <MessageCenterSheet
          onClose={() => {
            setOpen(false);
            refresh();
          }}
        />
      ) : null}
      {popup ? <AnnouncementPopup item={popup} onClose={closePopup} /> : null}
    </>
  );
}
