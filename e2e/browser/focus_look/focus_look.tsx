// Test entry: the focus page on sample data with the real stylesheet and theme, in a plain
// browser (wall-clock focus time). The query picks the face (?face=ring|flip|room) and the
// floating card's own window view (?view=float).
import '../../../web/ui/theme/global.css';
import { createRoot } from 'react-dom/client';
import { MemoryRouter } from 'react-router-dom';
import { UI_PREFS_KEY } from '../../../web/core/ui_prefs';
import { FocusTimerProvider } from '../../../web/focus/FocusTimerProvider';
import { FocusFloatApp } from '../../../web/float/FocusFloatApp';
import { FocusPage } from '../../../web/focus/page/FocusPage';
import { TRAY_FOCUS_ITEMS_KEY, TRAY_SELECTED_FOCUS_ITEM_KEY } from '../../../web/focus/tray_channel';
import { applyWindowBackground } from '../../../web/ui/theme/window_background';
import { registerOfflineIcons } from '../../../web/ui/icons/offline_icons';

const query = new URLSearchParams(location.search);
const face = query.get('face') ?? 'ring';
localStorage.setItem(UI_PREFS_KEY, JSON.stringify({ windowBackground: 'gradient', focusTimerStyle: face, focusRoomIsDay: query.get('day') === '1' }));
registerOfflineIcons();
applyWindowBackground();

const day = 86_400_000;
const now = Date.now();
const events = [
  { id: 'e1', name: '英语阅读', status: 'normal', icon: 'emoji:📘', color: '#3376f3', sort_order: 1, task_list_id: 'L1' },
  { id: 'e2', name: '写周报', status: 'normal', icon: 'mdi:pencil', color: '#e57373', sort_order: 2, task_list_id: 'L1' },
];
const taskLists = [{ id: 'L1', name: '学习', status: 'active', sort_order: 0 }];
const todos = [{ id: 't1', name: '整理读书笔记', status: 'active', task_list_id: 'L1' }];
const sessions = [
  { id: 's1', entity_type: 'event_item', entity_id: 'e1', focus_item_id: 'e1', focus_item_name: '英语阅读', start_time: now - 2 * 3_600_000, end_time: now - 2 * 3_600_000 + 1_500_000, duration: 1500, mood: 'focused', status: 'normal', notes: '{"kavroFocusSession":{"timerMode":"pomodoro"}}' },
  { id: 's2', entity_type: 'todo', entity_id: 't1', focus_item_id: 't1', focus_item_name: '整理读书笔记', start_time: now - day, end_time: now - day + 2_700_000, duration: 2700, mood: 'normal', status: 'normal', notes: '{"kavroFocusSession":{"timerMode":"timer"}}' },
];
localStorage.setItem(TRAY_FOCUS_ITEMS_KEY, JSON.stringify([{ id: 'e1', name: '英语阅读', icon: 'emoji:📘', targetDuration: 25, restDuration: 5 }]));
localStorage.setItem(TRAY_SELECTED_FOCUS_ITEM_KEY, 'e1');

const saved: unknown[] = [];
(window as unknown as { __focusSaved: unknown[] }).__focusSaved = saved;

const root = createRoot(document.getElementById('app')!);
if (query.get('view') === 'float') {
  document.body.style.background = 'transparent';
  root.render(
    <div style={{ width: 340, height: 156 }}>
      <FocusFloatApp />
    </div>,
  );
} else {
  root.render(
    <FocusTimerProvider>
      <MemoryRouter initialEntries={['/app/focus?eventId=e1']}>
        <FocusPage
          events={events}
          sessions={sessions}
          rewardSessions={sessions}
          todos={todos}
          plans={[]}
          taskLists={taskLists}
          planGroups={[]}
          privacyHidden={false}
          privacyRevision={0}
          allowRewards
          effort={null}
          onSaveFocusPreference={() => undefined}
          onSaveFocusSession={(row) => void saved.push(row)}
        />
      </MemoryRouter>
    </FocusTimerProvider>,
  );
}
