// The room editor (create and edit) with its picture choice, and the focus picture sheet.
import { Button, Input, InputNumber, Switch } from 'antd';
import { useRef, useState } from 'react';
import { Sheet } from '../ui';
import { builtInGroupAvatar, GROUP_CATEGORIES } from './room_helpers';
import { roomMethods } from './room_rpc';
import type { FocusGroup } from './room_types';
import {
  AVATAR_NAMES, CAPACITY_PRESETS, editorError, editorFields, editorStart, type EditorValues, INTRODUCTION_MAX, NAME_MAX,
  PASSWORD_MAX, readAvatarFile,
} from './room_screens_model';
import { failText, RoomPicture, type RoomSession, SheetActions } from './room_parts';
import styles from './Rooms.module.css';

/** The room's picture: one of the seven built-in ones or the user's own, cropped to a square. */
export function GroupAvatar({ value, onChange, onError }: { value: string; onChange: (value: string) => void; onError: (text: string) => void }) {
  const file = useRef<HTMLInputElement>(null);
  const custom = !(AVATAR_NAMES as readonly string[]).includes(value);
  return (
    <div className={styles.avatars} role="group" aria-label="自习室头像">
      {AVATAR_NAMES.map((name, i) => (
        <button key={name} type="button" className={styles.avatarChoice} aria-pressed={value === name} aria-label={`头像${i + 1}`} onClick={() => onChange(name)}>
          <img src={`/focus-group/${name}.png`} alt="" />
        </button>
      ))}
      <button type="button" className={styles.avatarChoice} aria-pressed={custom} aria-label="自定义头像" onClick={() => file.current?.click()}>
        <RoomPicture value={custom ? value : 'diy_group_avatar'} size={44} />
      </button>
      <input
        ref={file}
        type="file"
        accept="image/png,image/jpeg,image/webp"
        hidden
        onChange={(event) => {
          const picked = event.target.files?.[0];
          event.target.value = '';
          if (!picked) return;
          readAvatarFile(picked).then(onChange, (error: Error) => onError(error.message || '图片读取失败'));
        }}
      />
    </div>
  );
}

export interface GroupEditorProps {
  session: RoomSession;
  /** The room to edit; null creates one. */
  group: FocusGroup | null;
  /** What was typed before the sheet was last closed without saving. */
  draft?: EditorValues | null;
  /** Closed without saving (the values are kept for the next opening). */
  onClose: (draft: EditorValues) => void;
  /** "取消": the typed values are dropped. */
  onCancel: () => void;
  onSaved: () => void;
}

export function GroupEditor({ session, group, draft, onClose, onCancel, onSaved }: GroupEditorProps) {
  const [values, setValues] = useState<EditorValues>(() => draft ?? editorStart(group, builtInGroupAvatar));
  const [busy, setBusy] = useState(false);
  const set = <K extends keyof EditorValues>(key: K, value: EditorValues[K]) => setValues((v) => ({ ...v, [key]: value }));
  const hadPassword = Boolean(group?.passwordRequired);
  const { api, token, showMessage } = session;

  const checkName = async () => {
    if (!values.name.trim()) {
      showMessage('自习室名称不能为空');
      return;
    }
    try {
      const free = await roomMethods.checkName(api, token, values.name, group?.id ?? null);
      showMessage(free ? '此名称可用' : '已有同名自习室');
    } catch (error) {
      showMessage(failText(error, '检查失败'));
    }
  };

  const save = async () => {
    const refused = editorError(values, hadPassword);
    if (refused) {
      showMessage(refused);
      return;
    }
    setBusy(true);
    try {
      const fields = editorFields(values);
      if (group) await roomMethods.update(api, token, group.id, fields);
      else await roomMethods.create(api, token, fields);
      showMessage(group ? '已保存' : '自习室已创建');
      onSaved();
    } catch (error) {
      showMessage(failText(error, '保存失败'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Sheet title={group ? '编辑自习室' : '创建自习室'} onClose={() => onClose(values)} wide>
      <div className={styles.sheetBody}>
        <GroupAvatar value={values.avatar} onChange={(v) => set('avatar', v)} onError={showMessage} />
        <label className={styles.field}>
          <span className={styles.label}>自习室名称</span>
          <div className={styles.row}>
            <Input
              className={styles.grow}
              maxLength={NAME_MAX}
              placeholder="输入自习室名称"
              value={values.name}
              onChange={(e) => set('name', e.target.value)}
            />
            <Button onClick={() => void checkName()}>检查名称是否可用</Button>
          </div>
        </label>
        <label className={styles.field}>
          <span className={styles.label}>介绍</span>
          <Input.TextArea
            maxLength={INTRODUCTION_MAX}
            autoSize={{ minRows: 2, maxRows: 5 }}
            placeholder="输入自习室介绍，自习室规则或你创建这个自习室的初衷"
            value={values.introduction}
            onChange={(e) => set('introduction', e.target.value)}
          />
        </label>
        <div className={styles.field}>
          <span className={styles.label}>人数上限</span>
          <div className={styles.row}>
            {CAPACITY_PRESETS.map((n) => (
              <button key={n} type="button" className={styles.pill} aria-pressed={values.capacity === n} onClick={() => set('capacity', n)}>
                {n}人
              </button>
            ))}
            <InputNumber aria-label="人数上限" min={2} max={300} precision={0} value={values.capacity} onChange={(n) => set('capacity', n)} />
          </div>
        </div>
        <div className={styles.field}>
          <span className={styles.label}>分类</span>
          <div className={styles.pills}>
            {GROUP_CATEGORIES.filter((c) => c.id >= 0).map((c) => (
              <button key={c.id} type="button" className={styles.pill} aria-pressed={values.category === c.id} onClick={() => set('category', c.id)}>
                {c.name}
              </button>
            ))}
          </div>
        </div>
        <div className={styles.field}>
          <div className={styles.row}>
            <span className={`${styles.label} ${styles.grow}`}>公开自习室</span>
            <Switch aria-label="公开自习室" checked={values.public} onChange={(on) => set('public', on)} />
          </div>
          <span className={styles.hint}>
            {values.public ? '公开的自习室可以在推荐页看到和被搜索到' : '不公开自习室无法在推荐页和搜索中显示，只能通过邀请或输入邀请码添加成员'}
          </span>
        </div>
        <div className={styles.field}>
          <div className={styles.row}>
            <span className={`${styles.label} ${styles.grow}`}>设置密码</span>
            <Switch aria-label="设置密码" checked={values.passwordEnabled} onChange={(on) => set('passwordEnabled', on)} />
          </div>
          {values.passwordEnabled ? (
            <Input.Password
              aria-label="自习室密码"
              maxLength={PASSWORD_MAX}
              placeholder={hadPassword ? '留空保留原密码；最多8位英文字母、数字或符号' : '最多8位英文字母、数字或符号'}
              value={values.password}
              onChange={(e) => set('password', e.target.value)}
            />
          ) : null}
        </div>
        <SheetActions>
          <Button onClick={onCancel}>取消</Button>
          <Button type="primary" loading={busy} onClick={() => void save()}>
            保存
          </Button>
        </SheetActions>
      </div>
    </Sheet>
  );
}

export function FocusImages({ session, current, onClose, onSaved }: { session: RoomSession; current: 0 | 1; onClose: () => void; onSaved: () => void }) {
  const [type, setType] = useState<0 | 1>(current);
  const [busy, setBusy] = useState(false);
  const use = async () => {
    setBusy(true);
    try {
      await roomMethods.setFocusImage(session.api, session.token, type);
      onSaved();
    } catch (error) {
      session.showMessage(failText(error, '保存失败'));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Sheet title="专注形象" onClose={onClose}>
      <div className={styles.sheetBody}>
        <div className={styles.choices}>
          {([0, 1] as const).map((t) => (
            <button key={t} type="button" className={styles.choice} aria-pressed={type === t} onClick={() => setType(t)}>
              <img src={`/focus-group/focus_image_focus_type${t}.png`} alt="" />
              形象{t + 1}
            </button>
          ))}
        </div>
        <SheetActions>
          <Button onClick={onClose}>取消</Button>
          <Button type="primary" loading={busy} onClick={() => void use()}>
            使用
          </Button>
        </SheetActions>
      </div>
    </Sheet>
  );
}
