// The detail of one room: the head with sharing and the settings menu, and the tabs members,
// rules, attendance and ranks. The room and its members are polled every 5 s while the window is
// visible; a failed poll keeps what was shown and is reported once, not at every poll.
import { Button, Dropdown, Tabs } from 'antd';
import { Settings, Share2 } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { Sheet } from '../ui';
import { durationText, notifyMembershipChanged } from './room_helpers';
import { roomMethods } from './room_rpc';
import type { FocusGroup, FocusGroupMember, FocusGroupMemberFocus } from './room_types';
import { categoryName, pageTimers, type RoomTimers, shareText, startDetailPoll } from './room_screens_model';
import { Members } from './Members';
import { RulesEditor, RulesView } from './RoomRules';
import { Attendance, Ranks } from './RoomStats';
import { failText, PersonPicture, RoomPicture, type RoomSession, sessionNow, SheetActions } from './room_parts';
import styles from './Rooms.module.css';

export type DetailTab = 'members' | 'rules' | 'attendance' | 'ranks';

export interface GroupDetailProps {
  session: RoomSession;
  group: FocusGroup;
  currentUserId: string;
  hasFocusSession: boolean;
  shareFocus: boolean;
  onJoin: (group: FocusGroup) => void;
  /** Something of the membership changed (visibility, focus picture): reload the page's data. */
  onChanged: () => void;
  onEdit: (group: FocusGroup) => void;
  onLeft: () => void;
  onStartFocus: () => void;
  onFocusImages: () => void;
  timers?: RoomTimers;
  /** The document whose visibility pauses the poll. */
  doc?: Document;
}

interface MemberRef {
  id: string;
  name: string;
  avatar: string;
  usageDays?: number;
}

export function GroupDetail(props: GroupDetailProps) {
  const { session, currentUserId, hasFocusSession, onJoin, onChanged, onEdit, onLeft, onStartFocus, onFocusImages, timers, doc } = props;
  const [group, setGroup] = useState(props.group);
  const [members, setMembers] = useState<FocusGroupMember[] | null>(null);
  const [now, setNow] = useState(() => sessionNow(session));
  const [tab, setTab] = useState<DetailTab>('members');
  const [shareFocus, setShareFocus] = useState(props.shareFocus);
  const [confirming, setConfirming] = useState(false);
  const [rulesEditor, setRulesEditor] = useState(false);
  const [rulesVersion, setRulesVersion] = useState(0);
  const [member, setMember] = useState<MemberRef | null>(null);
  const { api, token, showMessage } = session;
  const id = props.group.id;
  const joined = group.joined;
  const isOwner = group.ownerId === currentUserId;
  const poll = useRef<{ now: () => void } | null>(null);

  useEffect(() => setGroup(props.group), [props.group]);
  useEffect(() => setShareFocus(props.shareFocus), [props.shareFocus]);

  useEffect(() => {
    setMembers(null);
    const handle = startDetailPoll({
      load: async () => {
        const fresh = await roomMethods.getGroup(api, token, id);
        if (fresh && typeof fresh === 'object') setGroup(fresh);
        if (fresh?.joined ?? props.group.joined) {
          const list = await roomMethods.getMembers(api, token, id);
          setMembers(Array.isArray(list) ? list : []);
        }
      },
      onFailure: (error) => showMessage(failText(error, '自习室数据暂时无法获取')),
      timers,
      doc,
    });
    poll.current = handle;
    return () => {
      handle.stop();
      poll.current = null;
    };
    // The poll belongs to the room and the session: a refreshed group or message callback must not restart it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [api, token, id, timers, doc]);

  // The members' clocks run on a 1 s tick.
  useEffect(() => {
    const t = timers ?? pageTimers;
    let handle: unknown;
    const tick = () => {
      setNow(sessionNow(session));
      handle = t.setTimeout(tick, 1000);
    };
    handle = t.setTimeout(tick, 1000);
    return () => t.clearTimeout(handle);
  }, [session, timers]);

  const share = async () => {
    try {
      await navigator.clipboard.writeText(shareText(group));
      showMessage('邀请信息已复制');
    } catch {
      showMessage('复制失败');
    }
  };

  const toggleVisibility = async () => {
    try {
      await roomMethods.setFocusVisibility(api, token, !shareFocus);
      setShareFocus(!shareFocus);
      onChanged();
      poll.current?.now();
    } catch (error) {
      showMessage(failText(error, '操作失败'));
    }
  };

  const leaveOrDissolve = async () => {
    try {
      if (isOwner) await roomMethods.dissolve(api, token, id);
      else await roomMethods.leave(api, token, id);
      setConfirming(false);
      notifyMembershipChanged();
      onLeft();
    } catch (error) {
      showMessage(failText(error, '操作失败'));
    }
  };

  const menuItems = useMemo(
    () =>
      [
        ...(isOwner
          ? [
              { key: 'rules', label: '室规设置' },
              { key: 'edit', label: '编辑自习室' },
            ]
          : []),
        { key: 'image', label: '专注形象' },
        { key: 'visibility', label: shareFocus ? '隐藏我的专注数据' : '将你的专注情况显示在此处' },
        { type: 'divider' as const },
        { key: 'leave', danger: true, label: isOwner ? '解散自习室' : '退出自习室' },
      ],
    [isOwner, shareFocus],
  );
  const onMenu = ({ key }: { key: string }) => {
    if (key === 'rules') setRulesEditor(true);
    else if (key === 'edit') onEdit(group);
    else if (key === 'image') onFocusImages();
    else if (key === 'visibility') void toggleVisibility();
    else if (key === 'leave') setConfirming(true);
  };

  const locked = <div className={styles.center}>加入自习室后查看</div>;
  const body = (() => {
    if (!joined) return locked;
    switch (tab) {
      case 'members':
        return members === null ? (
          <div className={styles.center}>加载中…</div>
        ) : (
          <Members
            members={members}
            currentUserId={currentUserId}
            hasFocusSession={hasFocusSession}
            now={now}
            onOpen={(m) => setMember(m)}
            onStartFocus={onStartFocus}
          />
        );
      case 'rules':
        return <RulesView session={session} groupId={id} isOwner={isOwner} version={rulesVersion} onEditRules={() => setRulesEditor(true)} />;
      case 'attendance':
        return <Attendance session={session} groupId={id} />;
      default:
        return (
          <Ranks
            session={session}
            groupId={id}
            currentUserId={currentUserId}
            onOpenMember={(e) => setMember({ ...e, usageDays: members?.find((m) => m.id === e.id)?.usageDays })}
          />
        );
    }
  })();

  return (
    <section className={styles.detail} aria-label={group.name} data-room-detail={id}>
      <header className={styles.head}>
        <RoomPicture value={group.avatar} size={56} />
        <div className={styles.headText}>
          <h2 className={styles.headName}>{group.name}</h2>
          <div className={styles.headMeta}>
            <span>{Number.isFinite(group.memberCount) ? group.memberCount : '—'}人</span>
            <span className={styles.row}>
              <PersonPicture name={group.ownerName || '—'} avatar={group.ownerAvatar} size={18} />
              {group.ownerName || '—'}
            </span>
            <span>{categoryName(group.category, '未设置')}</span>
          </div>
          {group.introduction ? <p className={styles.headIntro}>{group.introduction}</p> : null}
        </div>
        <div className={styles.headActions}>
          {group.inviteCode ? (
            <Button icon={<Share2 size={14} />} onClick={() => void share()}>
              分享自习室
            </Button>
          ) : null}
          {joined ? (
            <Dropdown trigger={['click']} menu={{ items: menuItems, onClick: onMenu }}>
              <Button icon={<Settings size={14} />}>自习室设置</Button>
            </Dropdown>
          ) : (
            <Button type="primary" onClick={() => onJoin(group)}>
              加入自习室
            </Button>
          )}
        </div>
      </header>
      <Tabs
        activeKey={tab}
        onChange={(key) => setTab(key as DetailTab)}
        items={[
          { key: 'members', label: '全部成员' },
          { key: 'rules', label: '室规' },
          { key: 'attendance', label: '出勤记录' },
          { key: 'ranks', label: '专注排行' },
        ]}
      />
      {body}
      {confirming ? (
        <Sheet title={isOwner ? '确定解散本自习室吗？' : '确定退出自习室吗？'} onClose={() => setConfirming(false)}>
          <div className={styles.sheetBody}>
            {isOwner ? <p>解散后，自习室将从服务目录和成员列表移除，原始专注记录保留，确定解散吗？</p> : null}
            <SheetActions>
              <Button onClick={() => setConfirming(false)}>取消</Button>
              <Button type="primary" danger onClick={() => void leaveOrDissolve()}>
                {isOwner ? '解散' : '退出'}
              </Button>
            </SheetActions>
          </div>
        </Sheet>
      ) : null}
      {rulesEditor ? (
        <RulesEditor
          session={session}
          groupId={id}
          onClose={() => setRulesEditor(false)}
          onSaved={() => {
            setRulesEditor(false);
            setRulesVersion((v) => v + 1);
          }}
        />
      ) : null}
      {member ? (
        <MemberDialog
          session={session}
          groupId={id}
          member={member}
          canKick={isOwner && member.id !== currentUserId}
          onClose={() => setMember(null)}
          onKicked={() => {
            setMember(null);
            poll.current?.now();
          }}
        />
      ) : null}
    </section>
  );
}

export interface MemberDialogProps {
  session: RoomSession;
  groupId: string;
  member: MemberRef;
  /** The owner looking at anyone but themself. */
  canKick: boolean;
  onClose: () => void;
  onKicked: () => void;
}

export function MemberDialog({ session, groupId, member, canKick, onClose, onKicked }: MemberDialogProps) {
  const [focus, setFocus] = useState<FocusGroupMemberFocus | null | 'failed'>(null);
  const [confirmKick, setConfirmKick] = useState(false);
  const { api, token, showMessage } = session;
  useEffect(() => {
    let live = true;
    roomMethods.getMemberFocus(api, token, groupId, member.id).then(
      (f) => live && setFocus(f && typeof f === 'object' ? f : 'failed'),
      () => live && setFocus('failed'),
    );
    return () => {
      live = false;
    };
  }, [api, token, groupId, member.id]);
  const kick = async () => {
    try {
      await roomMethods.kick(api, token, groupId, member.id);
      showMessage('已移出');
      onKicked();
    } catch (error) {
      showMessage(failText(error, '操作失败'));
    }
  };
  const joinedText = focus && focus !== 'failed' && focus.joinedText ? focus.joinedText : '—';
  return (
    <Sheet title={member.name} onClose={onClose}>
      <div className={styles.sheetBody}>
        <div className={styles.memberHead}>
          <PersonPicture name={member.name} avatar={member.avatar} size={48} />
          <div>
            <strong>{member.name}</strong>
            <div className={styles.muted}>
              加入本室 {joinedText}
              {typeof member.usageDays === 'number' ? ` · 累计使用${member.usageDays}天` : ''}
            </div>
          </div>
        </div>
        <section className={styles.panel}>
          {focus === null ? (
            <div className={styles.muted}>加载中…</div>
          ) : focus === 'failed' ? (
            <div className={styles.muted}>暂时无法获取今日专注</div>
          ) : focus.private ? (
            <div className={styles.muted}>该成员隐藏了专注数据</div>
          ) : (
            <>
              <div className={styles.categoryLine}>
                <strong>今日专注</strong>
                <strong>{durationText(focus.totalSeconds)}</strong>
              </div>
              {(focus.categories ?? []).map((c) => (
                <div key={c.name} className={styles.categoryLine}>
                  <span>{c.name}</span>
                  <span className={styles.muted}>{durationText(c.seconds)}</span>
                </div>
              ))}
            </>
          )}
        </section>
        {canKick ? (
          <SheetActions>
            <Button danger onClick={() => setConfirmKick(true)}>
              移出自习室
            </Button>
          </SheetActions>
        ) : null}
      </div>
      {confirmKick ? (
        <Sheet title="移出自习室" onClose={() => setConfirmKick(false)}>
          <div className={styles.sheetBody}>
            <p>确定将此用户移出自习室吗？</p>
            <SheetActions>
              <Button onClick={() => setConfirmKick(false)}>取消</Button>
              <Button type="primary" danger onClick={() => void kick()}>
                移出
              </Button>
            </SheetActions>
          </div>
        </Sheet>
      ) : null}
    </Sheet>
  );
}
