// The room directory: category pills, the search (debounced while typing), pages of 20 cards,
// the invite code sheet; and the card and password sheet the join flow shares.
import { Button, Input } from 'antd';
import { useEffect, useMemo, useState } from 'react';
import { Sheet } from '../ui';
import { GROUP_CATEGORIES } from './room_helpers';
import { roomMethods } from './room_rpc';
import type { FocusGroup } from './room_types';
import { categoryName, createDirectorySearch, DIRECTORY_PAGE, PASSWORD_MAX, type RoomTimers } from './room_screens_model';
import { failText, RoomPicture, type RoomSession, SheetActions } from './room_parts';
import styles from './Rooms.module.css';

export interface GroupCardProps {
  group: FocusGroup;
  onOpen: () => void;
  onJoin: () => void;
}

export function GroupCard({ group, onOpen, onJoin }: GroupCardProps) {
  const members = Number.isFinite(group.memberCount) ? String(group.memberCount) : '—';
  const capacity = Number.isFinite(group.capacity) && group.capacity > 0 ? `/${group.capacity}` : '';
  return (
    <div
      className={styles.card}
      role="button"
      tabIndex={0}
      aria-label={group.name}
      data-room-card={group.id}
      onClick={onOpen}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && event.target === event.currentTarget) onOpen();
      }}
    >
      <RoomPicture value={group.avatar} size={48} fallback="/focus-group/avatar1.png" />
      <div className={styles.cardBody}>
        <div className={styles.cardName}>
          <span>{group.name}</span>
          {group.passwordRequired ? <img className={styles.lock} src="/focus-group/lock.png" alt="需要密码" title="需要密码" /> : null}
        </div>
        <div className={styles.cardLine}>
          室长 {group.ownerName || '—'} · {categoryName(group.category)}
        </div>
        <div className={styles.cardLine}>
          {members}
          {capacity} 人 · 正在专注 {group.focusingCount ?? 0} 人
        </div>
        {group.introduction ? <div className={styles.cardIntro}>{group.introduction}</div> : null}
      </div>
      {group.joined ? (
        <span className={styles.joinedMark}>已加入</span>
      ) : (
        <Button
          size="small"
          type="primary"
          onClick={(event) => {
            event.stopPropagation();
            onJoin();
          }}
          onKeyDown={(event) => event.stopPropagation()}
        >
          加入
        </Button>
      )}
    </div>
  );
}

export interface DirectoryProps {
  session: RoomSession;
  onOpen: (group: FocusGroup, inviteCode?: string) => void;
  onJoin: (group: FocusGroup, inviteCode?: string) => void;
  onCreate: () => void;
  timers?: RoomTimers;
}

export function Directory({ session, onOpen, onJoin, onCreate, timers }: DirectoryProps) {
  const [category, setCategory] = useState(-1);
  const [query, setQuery] = useState('');
  const [groups, setGroups] = useState<FocusGroup[] | null>(null);
  const [shown, setShown] = useState(DIRECTORY_PAGE);
  const [codeOpen, setCodeOpen] = useState(false);
  const { api, token } = session;
  const search = useMemo(
    () =>
      createDirectorySearch(
        (filter) => roomMethods.listPublic(api, token, filter),
        (result) => setGroups(Array.isArray(result) ? result : []),
        timers,
      ),
    [api, token, timers],
  );
  useEffect(() => () => search.stop(), [search]);
  useEffect(() => {
    setGroups(null);
    search.change({ category, query });
  }, [search, category, query]);

  const list = groups ?? [];
  return (
    <section className={styles.detail} aria-label="自习室目录">
      <div className={styles.pills} role="group" aria-label="分类">
        {GROUP_CATEGORIES.map((c) => (
          <button
            key={c.id}
            type="button"
            className={styles.pill}
            aria-pressed={c.id === category}
            onClick={() => {
              setCategory(c.id);
              setShown(DIRECTORY_PAGE);
            }}
          >
            {c.name}
          </button>
        ))}
      </div>
      <div className={styles.row}>
        <Input.Search
          className={styles.grow}
          allowClear
          placeholder="搜索自习室名称"
          aria-label="搜索自习室名称"
          value={query}
          onChange={(event) => setQuery(event.target.value)}
        />
        <Button onClick={() => setCodeOpen(true)}>邀请码</Button>
        <Button type="primary" onClick={onCreate}>
          创建
        </Button>
      </div>
      {groups === null ? (
        <div className={styles.center}>加载中…</div>
      ) : list.length === 0 ? (
        <div className={styles.center}>
          <img src="/focus-group/empty_group.png" alt="" />
          未找到相关自习室
        </div>
      ) : (
        <>
          <div className={styles.cards}>
            {list.slice(0, shown).map((g) => (
              <GroupCard key={g.id} group={g} onOpen={() => onOpen(g)} onJoin={() => onJoin(g)} />
            ))}
          </div>
          <Button className={styles.more} disabled={shown >= list.length} onClick={() => setShown((n) => n + DIRECTORY_PAGE)}>
            {shown >= list.length ? '到底了~' : '加载更多'}
          </Button>
        </>
      )}
      {codeOpen ? (
        <InviteCodeSheet
          session={session}
          onClose={() => setCodeOpen(false)}
          onOpen={(g, code) => onOpen(g, code)}
          onJoin={(g, code) => onJoin(g, code)}
        />
      ) : null}
    </section>
  );
}

function InviteCodeSheet({
  session,
  onClose,
  onOpen,
  onJoin,
}: {
  session: RoomSession;
  onClose: () => void;
  onOpen: (group: FocusGroup, code: string) => void;
  onJoin: (group: FocusGroup, code: string) => void;
}) {
  const [code, setCode] = useState('');
  const [found, setFound] = useState<{ group: FocusGroup; code: string } | null>(null);
  const [busy, setBusy] = useState(false);
  const find = async () => {
    const typed = code.trim();
    if (!typed) {
      session.showMessage('邀请码不能为空');
      return;
    }
    setBusy(true);
    try {
      const group = await roomMethods.findByCode(session.api, session.token, typed);
      if (group && typeof group === 'object') setFound({ group, code: typed });
      else session.showMessage('邀请码不正确或该自习室已解散');
    } catch (error) {
      session.showMessage(failText(error, '邀请码不正确或该自习室已解散'));
    } finally {
      setBusy(false);
    }
  };
  if (found) {
    return (
      <Sheet title="找到的自习室" onClose={onClose}>
        <GroupCard group={found.group} onOpen={() => onOpen(found.group, found.code)} onJoin={() => onJoin(found.group, found.code)} />
      </Sheet>
    );
  }
  return (
    <Sheet title="输入邀请码" onClose={onClose}>
      <div className={styles.sheetBody}>
        <Input autoFocus aria-label="邀请码" value={code} onChange={(e) => setCode(e.target.value)} onPressEnter={() => void find()} />
        <SheetActions>
          <Button onClick={onClose}>取消</Button>
          <Button type="primary" loading={busy} onClick={() => void find()}>
            查找
          </Button>
        </SheetActions>
      </div>
    </Sheet>
  );
}

export function PasswordDialog({
  group,
  onCancel,
  onSubmit,
  showMessage,
}: {
  group: Pick<FocusGroup, 'name'>;
  onCancel: () => void;
  onSubmit: (password: string) => void;
  showMessage: (text: string) => void;
}) {
  const [password, setPassword] = useState('');
  const submit = () => {
    if (!password) {
      showMessage('请输入密码');
      return;
    }
    onSubmit(password);
  };
  return (
    <Sheet title="输入密码" onClose={onCancel}>
      <div className={styles.sheetBody}>
        <p>加入「{group.name}」需要密码</p>
        <Input.Password
          autoFocus
          aria-label="密码"
          maxLength={PASSWORD_MAX}
          value={password}
          onChange={(e) => setPassword(e.target.value)}
          onPressEnter={submit}
        />
        <SheetActions>
          <Button onClick={onCancel}>取消</Button>
          <Button type="primary" onClick={submit}>
            加入
          </Button>
        </SheetActions>
      </div>
    </Sheet>
  );
}
