// The lock's settings dialog: set a password with the idle time and the leave-window choice, or,
// with one set, change the choices, change the password or remove the lock.
import { Button, Checkbox, Form, Input, Modal, Select } from 'antd';
import { type FormEvent, useId, useState } from 'react';
import {
  createPasswordLock, IDLE_MINUTE_CHOICES, PASSWORD_MAX_LENGTH, type PasswordLockConfig, verifyLockPassword, DEFAULT_IDLE_MINUTES,
  normalizeIdleMinutes,
} from './password_lock';
import styles from './PasswordLockSettings.module.css';

export type LockSettingsMode = 'main' | 'change' | 'disable';

export interface PasswordLockSettingsProps {
  config: PasswordLockConfig | null;
  /** Writes the config, or removes it for none; a failure is shown. */
  onSave(config: PasswordLockConfig | null): void | Promise<void>;
  onClose(): void;
  storage: Storage | null;
  now?: () => number;
}

const TITLES: Record<LockSettingsMode, string> = { main: '密码锁', change: '修改密码', disable: '关闭密码锁' };
const IDLE_OPTIONS = IDLE_MINUTE_CHOICES.map((m) => ({ value: m, label: m === 0 ? '不自动锁定' : `${m} 分钟` }));
const MISMATCH = '两次输入的密码不一致';

const messageOf = (error: unknown) => (error instanceof Error && error.message ? error.message : '保存失败，请重试');

export function PasswordLockSettings({ config, onSave, onClose, storage, now = Date.now }: PasswordLockSettingsProps) {
  const [mode, setMode] = useState<LockSettingsMode>('main');
  const [idle, setIdle] = useState<number>(config ? config.idleMinutes : DEFAULT_IDLE_MINUTES);
  const [onBlur, setOnBlur] = useState(config?.lockOnBlur ?? false);
  const [fields, setFields] = useState({ current: '', next: '', confirm: '' });
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);
  const ids = useId();

  const switchMode = (next: LockSettingsMode) => {
    setMode(next);
    setFields({ current: '', next: '', confirm: '' });
    setError('');
  };

  /** The config to save, or a text saying why there is none. */
  const build = async (): Promise<PasswordLockConfig | null> => {
    if (mode === 'main') {
      if (config) return { ...config, idleMinutes: normalizeIdleMinutes(idle), lockOnBlur: onBlur };
      if (fields.next !== fields.confirm) throw new Error(MISMATCH);
      return createPasswordLock(fields.next, idle, onBlur);
    }
    if (!config) throw new Error('保存失败，请重试');
    const right = await verifyLockPassword(fields.current, config, { storage, now });
    if (!right) throw new Error('当前密码不正确');
    if (mode === 'disable') return null;
    if (fields.next !== fields.confirm) throw new Error(MISMATCH);
    return createPasswordLock(fields.next, config.idleMinutes, config.lockOnBlur);
  };

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (saving) return;
    setSaving(true);
    setError('');
    try {
      await onSave(await build());
    } catch (failure) {
      setError(messageOf(failure));
      setSaving(false);
    }
  };

  const password = (key: keyof typeof fields, label: string, autoFocus = false) => (
    <Form.Item label={label} htmlFor={`${ids}-${key}`} className={styles.item}>
      <Input.Password
        id={`${ids}-${key}`}
        autoFocus={autoFocus}
        maxLength={PASSWORD_MAX_LENGTH}
        value={fields[key]}
        autoComplete={key === 'current' ? 'current-password' : 'new-password'}
        onChange={(e) => setFields((f) => ({ ...f, [key]: e.target.value }))}
      />
    </Form.Item>
  );

  const footer =
    mode === 'main' ? (
      <div className={styles.footer}>
        {config ? (
          <>
            <Button disabled={saving} onClick={() => switchMode('change')}>修改密码</Button>
            <Button danger disabled={saving} onClick={() => switchMode('disable')}>关闭密码锁</Button>
          </>
        ) : null}
        <span className={styles.spacer} />
        <Button disabled={saving} onClick={onClose}>取消</Button>
        <Button type="primary" htmlType="submit" form={`${ids}-form`} loading={saving} disabled={saving}>
          {config ? '保存' : '开启密码锁'}
        </Button>
      </div>
    ) : (
      <div className={styles.footer}>
        <span className={styles.spacer} />
        <Button disabled={saving} onClick={() => switchMode('main')}>返回</Button>
        <Button type="primary" danger={mode === 'disable'} htmlType="submit" form={`${ids}-form`} loading={saving} disabled={saving}>
          {mode === 'disable' ? '确认关闭' : '确认修改'}
        </Button>
      </div>
    );

  return (
    <Modal
      open
      title={TITLES[mode]}
      width={440}
      centered
      footer={footer}
      closable={!saving}
      keyboard={!saving}
      maskClosable={false}
      onCancel={() => !saving && onClose()}
      destroyOnHidden
      zIndex={1100}
    >
      <form id={`${ids}-form`} onSubmit={(e) => void submit(e)} className={styles.form} data-lock-settings-mode={mode}>
        <Form layout="vertical" component={false}>
          {mode === 'main' ? (
            <>
              <p className={styles.note}>密码仅保存在本机，不与账号同步。开启后，每次启动需解锁；锁定不影响专注计时。请妥善记住密码。</p>
              {config ? null : (
                <>
                  {password('next', '设置密码（至少 6 位）', true)}
                  {password('confirm', '确认密码')}
                </>
              )}
              <Form.Item label="主窗口无操作自动锁定" htmlFor={`${ids}-idle`} className={styles.item}>
                <Select id={`${ids}-idle`} value={idle} options={IDLE_OPTIONS} onChange={setIdle} />
              </Form.Item>
              <Checkbox checked={onBlur} onChange={(e) => setOnBlur(e.target.checked)}>离开窗口立即锁定</Checkbox>
              <p className={styles.hint}>
                无操作指主窗口内没有键盘、鼠标或触控操作；最小化、隐藏或休眠期间也会累计时间。开启“离开窗口立即锁定”后，切到其他程序、最小化或隐藏窗口都会立即锁定。
              </p>
            </>
          ) : mode === 'change' ? (
            <>
              {password('current', '当前密码', true)}
              {password('next', '新密码（至少 6 位）')}
              {password('confirm', '确认新密码')}
            </>
          ) : (
            <>
              <p className={styles.note}>关闭后将不再需要密码解锁，已设置的密码会被清除。</p>
              {password('current', '当前密码', true)}
            </>
          )}
        </Form>
        <p className={styles.error} role="alert">{error}</p>
      </form>
    </Modal>
  );
}
