// Test entry: the shared widgets on the real stylesheet and runtime theme. The query
// picks the look: ?scheme=dark&bg=seacoast&theme=TEAL&open=sheet|menu
import '../../../web/ui/theme/global.css';
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { UI_PREFS_KEY } from '../../../web/ui/ui_prefs';
import { applyWindowBackground } from '../../../web/ui/theme/window_background';
import { registerOfflineIcons } from '../../../web/ui/icons/offline_icons';
import { PageHeader } from '../../../web/ui/widgets/PageHeader';
import { SegmentedControl } from '../../../web/ui/widgets/SegmentedControl';
import { SliderTabSwitch } from '../../../web/ui/widgets/SliderTabSwitch';
import { TodoCheckbox } from '../../../web/ui/widgets/TodoCheckbox';
import { TodoAbandonedIcon, TodoActionIcon, TodoAppIcon, SelectChevron } from '../../../web/ui/widgets/TodoIcons';
import { EventIcon } from '../../../web/ui/widgets/EventIcon';
import { DetailPaneHeader } from '../../../web/ui/widgets/DetailPaneHeader';
import { Sheet } from '../../../web/ui/widgets/Sheet';
import { CardContextMenu } from '../../../web/ui/widgets/CardContextMenu';
import { GlobalFeedbackView, type UndoFeed } from '../../../web/ui/widgets/GlobalFeedback';

const query = new URLSearchParams(location.search);
localStorage.setItem(
  UI_PREFS_KEY,
  JSON.stringify({
    colorScheme: query.get('scheme') ?? 'light',
    windowBackground: query.get('bg') ?? 'gradient',
    themeColor: query.get('theme') ?? 'DEFAULT',
  }),
);
registerOfflineIcons();
applyWindowBackground();

const undo: UndoFeed = {
  subscribe(listener) {
    listener({ id: 1, message: '已完成「晨跑 5 公里」', undo: async () => undefined, state: 'idle' });
    return () => undefined;
  },
  run: () => undefined,
};

const card: React.CSSProperties = {
  padding: 16,
  borderRadius: 14,
  background: 'var(--card-background)',
  border: 'var(--card-border)',
  boxShadow: 'var(--card-shadow)',
  display: 'flex',
  flexDirection: 'column',
  gap: 12,
};

function Gallery() {
  const [view, setView] = useState('list');
  const [range, setRange] = useState('week');
  const [done, setDone] = useState<Record<string, boolean>>({ b: true });
  const todos = [
    { id: 'a', name: '写周报 ✍️', icon: 'mdi:timer-outline', priority: 'URGENT_IMPORTANT' as const },
    { id: 'b', name: '买菜 🥬', icon: 'emoji:🍵', priority: undefined },
    { id: 'c', name: '奶茶打卡', icon: 'mdi:bubble-tea', priority: 'URGENT_NOT_IMPORTANT' as const },
    { id: 'd', name: '整理目标', icon: 'mdi:folder-target-outline', priority: 'NOT_URGENT_IMPORTANT' as const },
  ];
  return (
    <div style={{ height: '100%', padding: 8, paddingLeft: 84, display: 'flex' }} data-window-drag-region="">
      <main style={{ flex: 1, borderRadius: 14, background: 'var(--glass-panel)', border: '1px solid var(--panel-border-color)', overflow: 'hidden' }}>
        <PageHeader
          title="今天"
          subtitle="12月17日 星期四 · 冬月廿八"
          actions={
            <SegmentedControl
              value={view}
              onChange={setView}
              ariaLabel="视图"
              options={[
                { value: 'list', label: '列表' },
                { value: 'board', label: '看板' },
                { value: 'quadrant', label: '四象限' },
              ]}
            />
          }
        />
        <div style={{ display: 'grid', gridTemplateColumns: '1fr 1fr', gap: 16, padding: 24 }}>
          <section style={card} data-gallery="todos">
            <SliderTabSwitch
              value={range}
              onChange={setRange}
              options={[
                { value: 'day', label: '今日' },
                { value: 'week', label: '本周' },
                { value: 'month', label: '本月' },
              ]}
            />
            {todos.map((t) => (
              <label key={t.id} style={{ display: 'flex', alignItems: 'center', gap: 10 }}>
                <TodoCheckbox checked={Boolean(done[t.id])} priority={t.priority} onChange={(v) => setDone({ ...done, [t.id]: v })} />
                <EventIcon icon={t.icon} />
                <span data-gallery-text={t.id}>{t.name}</span>
              </label>
            ))}
            <div style={{ display: 'flex', gap: 10, alignItems: 'center', color: 'var(--color-text-secondary)' }}>
              <TodoAbandonedIcon />
              {['add', 'calendar', 'clock', 'complete', 'date', 'delete', 'flag', 'focus', 'fullscreen', 'group', 'link', 'loop', 'loopEnd', 'reminder', 'selectAll', 'subTodo', 'tag'].map((n) => (
                <TodoAppIcon key={n} name={n} size={18} />
              ))}
              <TodoActionIcon name="add" />
              <SelectChevron />
            </div>
          </section>
          <section style={{ ...card, padding: 0 }}>
            <DetailPaneHeader icon={<EventIcon icon="mdi:run" />} title="晨跑" subtitle="每天 · 已坚持 12 天" menuItems={[{ key: 'e', label: '编辑', onClick: () => undefined }]} />
            <div style={{ padding: '0 16px 16px', display: 'flex', gap: 8 }}>
              <button className="soft-button">记录</button>
              <button className="soft-button" disabled>专注</button>
            </div>
          </section>
        </div>
      </main>
      {query.get('open') === 'sheet' ? (
        <Sheet title="消息中心" onClose={() => undefined}>
          <p>暂无新消息</p>
        </Sheet>
      ) : null}
      {query.get('open') === 'menu' ? (
        <CardContextMenu
          x={window.innerWidth - 10}
          y={200}
          onClose={() => undefined}
          items={[
            { label: '查看详情', onClick: () => undefined },
            { label: '开始专注', onClick: () => undefined },
            { label: '移动到清单', submenu: [{ label: '工作', onClick: () => undefined }] },
            { label: '删除', danger: true, onClick: () => undefined },
          ]}
        />
      ) : null}
      <GlobalFeedbackView ui={{ message: '已保存本地，稍后同步：网络错误', syncing: true }} undo={undo} />
    </div>
  );
}

createRoot(document.getElementById('app')!).render(<Gallery />);
