import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { type ReactNode, useState } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { KavroApi } from '../core/api_client';
import { createFakeBridge } from '../core/bridge_fake';
import type { EntityPatch } from '../core/patch_stamp';
import { AppStateContext, type AppStateValue } from '../core/state/AppStateProvider';
import { createEmptySyncData, type SyncData, type SyncRow } from '../core/sync_data';
import { installAntdJsdomStubs } from '../ui';
import { EMPTY_STYLE, encodeBody, type NoteLine } from './note_body';
import { encodeReview, type Review } from './journal_review';
import { NoteEditor, type NoteEditorRequest } from './NoteEditor';
import { RecordsPage } from './RecordsPage';
import { ReviewEditor } from './ReviewEditor';
import { useNoteSection } from './useNoteSection';

// What the code and the date pickers take for today from the wall clock: held half a second before midnight.
beforeEach(() => void vi.useFakeTimers({ toFake: ['Date'], now: new Date(2024, 4, 15, 23, 59, 59, 500) }));
afterEach(() => void vi.useRealTimers());

beforeAll(installAntdJsdomStubs);
afterEach(() => {
  cleanup();
  localStorage.clear();
});

const NOW = new Date(2024, 4, 15, 10).getTime();
const p = (text: string): NoteLine => ({ kind: 'p', spans: text ? [{ text, bold: false }] : [], style: { ...EMPTY_STYLE } });

function base(): SyncData {
  return {
    ...createEmptySyncData(),
    task_lists: [{ id: 'L', name: '生活', type: 'NORMAL', status: 'active', sort_order: 0 }],
    note_groups: [{ id: 'g1', task_list_id: 'L', name: '读书笔记', sort_mode: 'created_desc', column_count: 1, status: 'active', created_at: NOW - 9e6, updated_at: NOW - 9e6 }],
    task_items: [{ id: 'note_group-g1', task_list_id: 'L', type: 'NOTE_GROUP', entity_id: 'g1', sort_order: 0, is_visible: true, is_expanded: true, status: 'active', updated_at: NOW - 9e6 }],
    notes: [
      { id: 'n1', group_id: 'g1', title: '第一章', content: encodeBody([p('开头很精彩')]), tag_ids: [], status: 'active', created_at: NOW - 3e6, updated_at: NOW - 3e6 },
    ],
  };
}

/** The screens over a small in-memory store: saved patches land in the data at once. */
function Harness({ data: start, children, saves }: { data: SyncData; children: ReactNode; saves: { patch: EntityPatch; message?: string }[] }) {
  const [data, setData] = useState(start);
  const [message, setMessage] = useState('');
  const value = {
    api: new KavroApi('https://service.test/', createFakeBridge({ handlers: {} })),
    state: { auth: { token: 'tok', user: { id: 'u' } }, data, ui: { syncing: false } },
    actions: {
      saveEntities: async (patch: EntityPatch, text?: string) => {
        saves.push({ patch, message: text });
        setData((d) => {
          const next = { ...d };
          for (const [key, rows] of Object.entries(patch)) {
            const list = [...((next[key] as SyncRow[]) ?? [])];
            for (const row of rows ?? []) {
              const at = list.findIndex((r) => r.id === row.id);
              if (at >= 0) list[at] = row;
              else list.push(row);
            }
            next[key] = list;
          }
          return next;
        });
        if (text) setMessage(text);
        return true;
      },
      setMessage,
    },
  } as unknown as AppStateValue;
  return (
    <AppStateContext.Provider value={value}>
      {children}
      <output data-testid="message">{message}</output>
    </AppStateContext.Provider>
  );
}

function Section() {
  const section = useNoteSection({ list: { id: 'L', name: '生活' }, moveTargets: [{ id: 'L', name: '生活' }, { id: 'M', name: '工作' }], now: NOW });
  return (
    <>
      <button type="button" onClick={section.create}>新建笔记组</button>
      {section.cards}
      {section.overlays}
    </>
  );
}

const editorBox = () => screen.getByRole('textbox', { name: '笔记内容' });
const type = (text: string) => {
  const box = editorBox();
  const line = box.querySelector('[data-line]') as HTMLElement;
  line.textContent = text;
  fireEvent.input(box);
};

describe('the note editor', () => {
  const open = (request: NoteEditorRequest, data = base()) => {
    const saves: { patch: EntityPatch; message?: string }[] = [];
    const onClose = vi.fn();
    render(<Harness data={data} saves={saves}><NoteEditor request={request} onClose={onClose} now={() => NOW} /></Harness>);
    return { saves, onClose };
  };

  it('saves a new note in its group with "添加成功"', async () => {
    const { saves, onClose } = open({ mode: 'new', groupId: 'g1' });
    expect(screen.getByRole('dialog', { name: '新增笔记' })).toBeTruthy();
    fireEvent.change(screen.getByLabelText('标题'), { target: { value: ' 周末 计划 ' } });
    type('去爬山');
    fireEvent.click(screen.getByRole('button', { name: '保存' }));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    const note = saves[0].patch.notes![0];
    expect(note).toMatchObject({ group_id: 'g1', title: '周末 计划', status: 'active', created_at: NOW, updated_at: NOW });
    expect(JSON.parse(String(note.content))).toEqual([{ k: 'p', s: [{ t: '去爬山' }] }]);
    expect(saves[0].message).toBe('添加成功');
  });

  it('refuses an empty note and keeps the drawer', () => {
    const { saves, onClose } = open({ mode: 'new' });
    fireEvent.click(screen.getByRole('button', { name: '保存' }));
    expect(screen.getByTestId('message').textContent).toBe('请输入笔记后再保存~');
    expect(saves).toHaveLength(0);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('asks before dropping changes, whether by Escape, the backdrop or 取消', () => {
    const { onClose } = open({ mode: 'edit', noteId: 'n1' });
    // Untouched: closing just closes.
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
    cleanup();
    const second = open({ mode: 'edit', noteId: 'n1' });
    type('改过了');
    fireEvent.keyDown(document, { key: 'Escape' });
    const ask = screen.getByRole('dialog', { name: '检测到内容发生变动' });
    // Escape closes only the question, the drawer stays with the text.
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('dialog', { name: '检测到内容发生变动' })).toBeNull();
    expect(editorBox().textContent).toBe('改过了');
    fireEvent.mouseDown(document.querySelector('.modal-backdrop')!);
    fireEvent.click(within(screen.getByRole('dialog', { name: '检测到内容发生变动' })).getByRole('button', { name: '直接退出' }));
    expect(second.onClose).toHaveBeenCalledTimes(1);
    expect(ask).toBeTruthy();
  });

  it('an untouched copy still asks', () => {
    open({ mode: 'copy', noteId: 'n1' });
    expect(screen.getByRole('dialog', { name: '新增笔记' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '取消' }));
    expect(screen.getByRole('dialog', { name: '检测到内容发生变动' })).toBeTruthy();
  });

  it('a sixth tag is refused', () => {
    const data = { ...base(), tags: Array.from({ length: 6 }, (_, i) => ({ id: `t${i}`, name: `标签${i}`, sort_order: i, status: 'active' })) };
    open({ mode: 'new' }, data);
    fireEvent.mouseDown(screen.getByRole('button', { name: '选择标签' }));
    for (let i = 0; i < 6; i += 1) fireEvent.click(screen.getByRole('button', { name: `#标签${i}` }));
    expect(screen.getByTestId('message').textContent).toBe('最多选择5个标签');
    expect(screen.getAllByRole('button', { pressed: true }).filter((b) => b.textContent?.startsWith('#'))).toHaveLength(5);
  });
});

describe('note groups on a list', () => {
  it('shows the card, toggles it, creates a group and deletes one with its notes', async () => {
    const saves: { patch: EntityPatch; message?: string }[] = [];
    render(<Harness data={base()} saves={saves}><Section /></Harness>);
    const card = screen.getByRole('region', { name: '读书笔记' });
    expect(within(card).getByText('1 篇笔记')).toBeTruthy();
    expect(within(card).getByText('开头很精彩')).toBeTruthy();
    fireEvent.click(within(card).getByRole('button', { expanded: true }));
    expect(saves[0].patch.task_items![0]).toMatchObject({ id: 'note_group-g1', is_expanded: false });
    expect(within(card).queryByText('开头很精彩')).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: '新建笔记组' }));
    const sheet = screen.getByRole('dialog', { name: '新建笔记组' });
    fireEvent.click(within(sheet).getByRole('button', { name: '确定' }));
    expect(within(sheet).getByRole('alert').textContent).toBe('请输入笔记组名称');
    fireEvent.change(within(sheet).getByLabelText('笔记组名称'), { target: { value: ' 随想 ' } });
    fireEvent.keyDown(within(sheet).getByLabelText('笔记组名称'), { key: 'Enter', code: 'Enter', keyCode: 13 });
    await screen.findByRole('region', { name: '随想' });
    expect(saves.at(-1)!.message).toBe('笔记组已创建');

    fireEvent.click(within(screen.getByRole('region', { name: '读书笔记' })).getByRole('button', { name: '笔记组更多' }));
    fireEvent.click(screen.getByRole('menuitem', { name: '删除笔记组' }));
    expect(screen.getByRole('dialog', { name: '删除笔记组' }).textContent).toContain('删除「读书笔记」后，组内的 1 篇笔记也会删除且无法恢复，确认要删除吗?');
    fireEvent.click(within(screen.getByRole('dialog', { name: '删除笔记组' })).getByRole('button', { name: '删除' }));
    const last = saves.at(-1)!;
    expect([last.message, last.patch.note_groups!.length, last.patch.notes!.length, last.patch.task_items!.length]).toEqual(['笔记组已删除', 1, 1, 1]);
    expect(screen.queryByRole('region', { name: '读书笔记' })).toBeNull();
  });
});

describe('the records page', () => {
  const entry = (id: string, extra: Partial<Review>): Review => ({
    id, title: '', lines: [p('')], imageIds: [], taskListId: null, planGroupId: null, period: 'WEEK', startDate: '2024-05-06', endDate: '2024-05-12',
    mood: null, rating: 4, kind: 'ENTRY', createdAt: NOW - 1e6, updatedAt: NOW - 1e6, ...extra,
  });
  const data = (): SyncData => ({
    ...base(),
    journal_reviews: [
      encodeReview(entry('r1', { title: '第一周', lines: [p('跑了三次步')], mood: 2 })),
      encodeReview(entry('r2', { endDate: '2024-05-19', lines: [p('读完一本书')] })),
    ],
  });

  it('shows reviews with the trend, switches to notes, and searches both', async () => {
    const saves: { patch: EntityPatch; message?: string }[] = [];
    render(<Harness data={data()} saves={saves}><RecordsPage now={() => NOW} /></Harness>);
    expect(screen.getByText('失败不是成功之母，复盘才是')).toBeTruthy();
    expect(screen.getByText('共2条复盘')).toBeTruthy();
    expect(screen.getByRole('img', { name: '心情走势' }).querySelectorAll('image')).toHaveLength(2);
    const tiles = document.querySelectorAll('[data-review-id]');
    expect([...tiles].map((t) => t.getAttribute('data-review-id'))).toEqual(['r2', 'r1']);
    expect(within(tiles[1] as HTMLElement).getByRole('img', { name: '评分 4 分' })).toBeTruthy();

    fireEvent.click(screen.getByRole('tab', { name: '笔记' }));
    expect(screen.getByText('记录生活的点滴', { selector: 'p' })).toBeTruthy();
    expect(screen.getByText('共1条')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: '搜索记录' }));
    fireEvent.change(screen.getByRole('textbox', { name: '搜索记录' }), { target: { value: '书' } });
    expect(screen.getByRole('heading', { name: '复盘' })).toBeTruthy();
    expect(screen.getByRole('heading', { name: '笔记' })).toBeTruthy();
    expect(document.querySelectorAll('[data-review-id]')).toHaveLength(1);
    expect(document.querySelectorAll('[data-note-id]')).toHaveLength(0);
    expect(screen.getByText('没有找到相关记录')).toBeTruthy();
    fireEvent.keyDown(screen.getByRole('textbox', { name: '搜索记录' }), { key: 'Escape' });
    expect(screen.queryByRole('textbox', { name: '搜索记录' })).toBeNull();
  });

  it('refuses to hide both tabs', async () => {
    render(<Harness data={data()} saves={[]}><RecordsPage now={() => NOW} /></Harness>);
    fireEvent.click(screen.getByRole('button', { name: '记录页设置' }));
    const sheet = screen.getByRole('dialog', { name: '记录页标签' });
    fireEvent.click(within(sheet).getByRole('switch', { name: '显示复盘' }));
    await waitFor(() => expect(screen.queryByRole('tab')).toBeNull());
    expect(screen.getByText('记录生活的点滴', { selector: 'p' })).toBeTruthy();
    fireEvent.click(within(sheet).getByRole('switch', { name: '显示笔记' }));
    expect(screen.getByTestId('message').textContent).toBe('请在自定义设置中开启复盘或笔记');
    expect(within(sheet).getByRole('switch', { name: '显示笔记' }).getAttribute('aria-checked')).toBe('true');
  });

  it.each([
    // what is listed, the list's label
    ['reviews', '复盘列表'],
    ['notes', '笔记列表'],
    ['search results over both', '搜索结果'],
  ])('400 %s are drawn windowed: a bounded number of rows', (what, label) => {
    const many = data();
    many.notes = Array.from({ length: 400 }, (_, i) => ({ id: `n${i}`, group_id: '__ungrouped__', title: `笔记${i}`, content: '[]', tag_ids: [], status: 'active', created_at: NOW - i, updated_at: NOW }));
    many.journal_reviews = Array.from({ length: 400 }, (_, i) => encodeReview(entry(`r${i}`, { title: `笔记复盘${i}`, createdAt: NOW - i })));
    // jsdom lays nothing out: the scroller gets the size of a window, a drawn row 120 px.
    const size = [
      vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(800),
      vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(800),
      vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockReturnValue(120),
    ];
    try {
      render(<Harness data={many} saves={[]}><RecordsPage now={() => NOW} /></Harness>);
      if (what === 'notes') fireEvent.click(screen.getByRole('tab', { name: '笔记' }));
      if (what.startsWith('search')) {
        fireEvent.click(screen.getByRole('button', { name: '搜索记录' }));
        fireEvent.change(screen.getByRole('textbox', { name: '搜索记录' }), { target: { value: '笔记' } });
      }
      const list = screen.getByLabelText(label);
      expect(list.getAttribute('data-windowed')).toBe('true');
      const drawn = list.querySelectorAll('[data-note-id], [data-review-id]').length;
      expect(drawn).toBeGreaterThan(0);
      expect(drawn).toBeLessThan(60);
    } finally {
      for (const spy of size) spy.mockRestore();
    }
  });
});

describe('the review editor', () => {
  it('starts a weekly review from the basic template and asks for a score before saving', async () => {
    const saves: { patch: EntityPatch; message?: string }[] = [];
    const onClose = vi.fn();
    render(<Harness data={base()} saves={saves}><ReviewEditor request={{ mode: 'new' }} onClose={onClose} now={() => NOW} /></Harness>);
    const start = screen.getByRole('dialog', { name: '新建复盘' });
    fireEvent.click(within(start).getByRole('button', { name: '周复盘' }));
    // Wednesday 2024-05-15: the previous natural week.
    expect(within(start).getByText('已选：2024-05-06 - 2024-05-12 (间隔7天)')).toBeTruthy();
    expect(within(start).getByRole('radio', { name: /基础模板/ }).getAttribute('aria-checked')).toBe('true');
    fireEvent.click(within(start).getByRole('button', { name: '开始复盘' }));
    const box = await screen.findByRole('textbox', { name: '复盘内容' });
    expect(box.textContent).toContain('做了什么：');
    expect(box.textContent).toContain('累计专注：0分钟');
    expect(screen.getByRole('button', { name: /复盘时间/ }).textContent).toContain('周复盘 · 5月6日~5月12日');
    expect(screen.getByRole('toolbar', { name: '复盘工具栏' }).querySelectorAll('button, [role="separator"]')).toHaveLength(25);

    fireEvent.click(screen.getByRole('button', { name: '完成' }));
    const dialog = screen.getByRole('dialog', { name: '恭喜你' });
    expect(dialog.textContent).toContain('完成第 1 次复盘！');
    expect(within(dialog).getByRole('button', { name: '再接再厉' }).hasAttribute('disabled')).toBe(true);
    fireEvent.click(within(dialog).getByRole('radio', { name: '4 分，很棒!' }));
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: '再接再厉' })));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    const row = saves[0].patch.journal_reviews![0];
    const stored = JSON.parse(String(row.data));
    expect(stored).toMatchObject({ period: 'WEEK', start_date: '2024-05-06', end_date: '2024-05-12', rating: 4, mood: 4, kind: 'ENTRY' });
    expect(saves[0].message).toBe('复盘已保存');
  });
});
