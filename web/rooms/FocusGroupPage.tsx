// The focus room page: the joined rooms as tabs with the selected room's detail, the directory
// with its preview, the join flow (limits, password, invite code) and the room editor.
import { Button, Tabs } from 'antd';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { PageHeader } from '../ui';
import { notifyMembershipChanged } from './room_helpers';
import { roomMethods } from './room_rpc';
import type { FocusGroup, FocusGroupMembership } from './room_types';
import { createRefusal, type EditorValues, joinAccess, joinRefusal, type RoomTimers } from './room_screens_model';
import { Directory, PasswordDialog } from './Directory';
import { FocusImages, GroupEditor } from './GroupEditor';
import { GroupDetail } from './GroupDetail';
import { failText, NoticeSheet, type RoomSession } from './room_parts';
import styles from './Rooms.module.css';

export interface FocusGroupPageProps extends RoomSession {
  /** Opens the focus page (the "开始专注" of the user's own tile). */
  onStartFocus: () => void;
  timers?: RoomTimers;
}

type View = { kind: 'home' } | { kind: 'directory' } | { kind: 'preview'; group: FocusGroup; code?: string };

export function FocusGroupPage({ onStartFocus, timers, ...sessionProps }: FocusGroupPageProps) {
  const { api, token, showMessage } = sessionProps;
  // One session object per sign-in, so the detail's poll is not restarted on every render.
  const showRef = useRef(showMessage);
  showRef.current = showMessage;
  const nowRef = useRef(sessionProps.now);
  nowRef.current = sessionProps.now;
  const activeSession = useMemo<RoomSession>(
    () => ({ api, token, showMessage: (t) => showRef.current(t), now: () => (nowRef.current ?? Date.now)() }),
    [api, token],
  );

  const [membership, setMembership] = useState<FocusGroupMembership | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [view, setView] = useState<View>({ kind: 'home' });
  const [selected, setSelected] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [password, setPassword] = useState<{ group: FocusGroup; code?: string } | null>(null);
  const [editor, setEditor] = useState<{ group: FocusGroup | null } | null>(null);
  const drafts = useRef(new Map<string, EditorValues>());
  const [imagesOpen, setImagesOpen] = useState(false);

  const load = useCallback(async () => {
    try {
      const m = await roomMethods.listJoined(api, token);
      setMembership({ ...m, groups: Array.isArray(m?.groups) ? m.groups : [] });
      setFailure(null);
    } catch (error) {
      setFailure(failText(error, '自习室数据暂时无法获取'));
    }
  }, [api, token]);
  useEffect(() => {
    void load();
  }, [load]);

  const groups = membership?.groups ?? [];
  const selectedId = [selected, membership?.selectedId, groups[0]?.id].find((id) => id && groups.some((g) => g.id === id)) ?? null;
  const current = groups.find((g) => g.id === selectedId) ?? null;

  const goHome = () => setView({ kind: 'home' });

  const doJoin = async (group: FocusGroup, pass: string, code?: string) => {
    try {
      await roomMethods.join(api, token, group.id, joinAccess(group, pass, code));
    } catch (error) {
      showMessage(failText(error, '无法加入自习室'));
      return;
    }
    setPassword(null);
    goHome();
    setSelected(group.id);
    notifyMembershipChanged();
    await roomMethods.selectGroup(api, token, group.id).catch(() => undefined);
    await load();
    showMessage('已加入自习室');
  };

  const join = (group: FocusGroup, code?: string) => {
    const refused = joinRefusal(group, membership?.limits);
    if (refused) setNotice(refused);
    else if (group.passwordRequired) setPassword({ group, code });
    else void doJoin(group, '', code);
  };

  const create = () => {
    const refused = createRefusal(membership?.limits);
    if (refused) setNotice(refused);
    else setEditor({ group: null });
  };

  const choose = (id: string) => {
    setSelected(id);
    void roomMethods.selectGroup(api, token, id).catch(() => undefined);
  };

  const detail = (group: FocusGroup) => (
    <GroupDetail
      key={group.id}
      session={activeSession}
      group={group}
      currentUserId={membership?.currentUserId ?? ''}
      hasFocusSession={Boolean(membership?.hasFocusSession)}
      shareFocus={membership?.shareFocus ?? true}
      onJoin={(g) => join(g, view.kind === 'preview' ? view.code : undefined)}
      onChanged={() => void load()}
      onEdit={(g) => setEditor({ group: g })}
      onLeft={() => {
        setSelected(null);
        goHome();
        void load();
      }}
      onStartFocus={onStartFocus}
      onFocusImages={() => setImagesOpen(true)}
      timers={timers}
    />
  );

  let content;
  if (!membership) {
    content = failure ? (
      <div className={styles.center}>
        {failure}
        <Button onClick={() => void load()}>重新加载</Button>
      </div>
    ) : (
      <div className={styles.center}>加载中…</div>
    );
  } else if (view.kind === 'directory') {
    content = <Directory session={activeSession} onOpen={(g, code) => setView({ kind: 'preview', group: g, code })} onJoin={join} onCreate={create} timers={timers} />;
  } else if (view.kind === 'preview') {
    const joinedCopy = groups.find((g) => g.id === view.group.id);
    content = detail(joinedCopy ?? view.group);
  } else if (current) {
    content = (
      <>
        <Tabs activeKey={current.id} onChange={choose} items={groups.map((g) => ({ key: g.id, label: g.name }))} aria-label="我的自习室" />
        {detail(current)}
      </>
    );
  } else {
    content = (
      <div className={styles.center}>
        <img src="/focus-group/empty_plan.png" alt="" />
        <strong>还未加入任何自习室</strong>
        每个人都会被环境影响，尽量为自己塑造更好的环境
        <Button type="primary" onClick={() => setView({ kind: 'directory' })}>
          加入自习室
        </Button>
      </div>
    );
  }

  const editorKey = editor?.group?.id ?? '';
  return (
    <div className={styles.page} data-group-page>
      <PageHeader
        title="自习室"
        subtitle="和伙伴一起专注学习"
        variant="embedded"
        actions={
          view.kind === 'home' ? (
            <Button type="primary" onClick={() => setView({ kind: 'directory' })}>
              加入自习室
            </Button>
          ) : (
            <Button onClick={goHome}>我的自习室</Button>
          )
        }
      />
      {content}
      {notice ? <NoticeSheet text={notice} onClose={() => setNotice(null)} /> : null}
      {password ? (
        <PasswordDialog
          group={password.group}
          showMessage={showMessage}
          onCancel={() => setPassword(null)}
          onSubmit={(p) => void doJoin(password.group, p, password.code)}
        />
      ) : null}
      {editor ? (
        <GroupEditor
          session={activeSession}
          group={editor.group}
          draft={drafts.current.get(editorKey)}
          onClose={(draft) => {
            drafts.current.set(editorKey, draft);
            setEditor(null);
          }}
          onCancel={() => {
            drafts.current.delete(editorKey);
            setEditor(null);
          }}
          onSaved={() => {
            drafts.current.delete(editorKey);
            setEditor(null);
            goHome();
            notifyMembershipChanged();
            void load();
          }}
        />
      ) : null}
      {imagesOpen ? (
        <FocusImages
          session={activeSession}
          current={membership?.focusImageType === 1 ? 1 : 0}
          onClose={() => setImagesOpen(false)}
          onSaved={() => {
            setImagesOpen(false);
            void load();
          }}
        />
      ) : null}
    </div>
  );
}
