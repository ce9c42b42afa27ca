// The review editor: a start sheet for a new review (span, scope, template), then a drawer
// around the rich editor with the review toolbar, the sheets it opens (emoji, mood, quick copy,
// templates, settings), the score dialog and the leave question.
import { type ReactNode, useEffect, useMemo, useRef, useState } from 'react';
import { Button, Input, Tabs } from 'antd';
import {
  Bold, CheckSquare, ClipboardCopy, Eraser, Heading1, Heading2, Highlighter, ImagePlus, IndentDecrease, IndentIncrease, Italic, LayoutTemplate,
  List, ListOrdered, Palette, Redo2, Smile, Sparkles, Strikethrough, Underline, Undo2, BarChart3,
} from 'lucide-react';
import type { PreparedImage } from '../core/attachments';
import { uuid } from '../core/model_ids';
import { Sheet } from '../ui';
import { emptyParagraph, type NoteLine, withImageLines } from './note_body';
import {
  allReviews, asTemplate, builtinTemplates, DATA_KINDS, dataLabel, dayKeyOf, deleteReviewRow, encodeReview, MAX_REVIEW_IMAGES, newPlaceholder,
  RATING_LABELS, REVIEW_TITLE_MAX, type Review, TEMPLATE_INTROS, validateReview,
} from './journal_review';
import { computeSnapshot, hasData, hierarchy, historyBody, type PlanProgressOf, resolvePlaceholders, snapshotBody } from './review_snapshot';
import { RichEditor, type RichEditorHandle } from './RichEditor';
import { BodyImageFigure, ConfirmSheet, ToolButton, useUnloadGuard } from './EditorParts';
import { attachmentSteps, freeImageSlots, pickBodyImages, saveBodyImages } from './body_images';
import { copyAttachment, useNotesStore } from './notes_store';
import { EMOJI_GROUPS, plainEmoji } from './emoji_groups';
import { scopeText, type SpanScope, SpanScopeFields, spanText } from './ReviewFields';
import noteStyles from './NoteEditor.module.css';
import styles from './ReviewEditor.module.css';

export const COLORS: readonly string[] = ['#e5484d', '#f5a524', '#30a46c', '#3376f3', '#8e4ec6', '#6b7280'];
export const HIGHLIGHTS: readonly string[] = ['#fff3a3', '#ffd6d6', '#d3f5dc', '#d6e6ff', '#efdcff'];

export type ReviewEditorRequest = { mode: 'new' } | { mode: 'edit'; review: Review } | { mode: 'copy'; review: Review };

type SubSheet = null | 'emoji' | 'mood' | 'quick' | 'templates' | 'score' | 'options' | 'exit';

export interface ReviewEditorProps {
  request: ReviewEditorRequest;
  onClose(): void;
  /** The plan engine's progress of a plan (plans sit above the notes). */
  planProgress?: PlanProgressOf;
  now?: () => number;
}

const moodFace = (n: number) => `/records/record_ref_mood_${n}.png`;

function openReview(request: ReviewEditorRequest, today: string): Review {
  if (request.mode === 'new') {
    return {
      id: uuid(), title: '', lines: [emptyParagraph()], imageIds: [], taskListId: null, planGroupId: null, period: 'DAY', startDate: today, endDate: today,
      mood: null, rating: 0, kind: 'ENTRY', createdAt: 0, updatedAt: 0,
    };
  }
  const review = { ...request.review, lines: withImageLines(request.review.lines, request.review.imageIds) };
  if (request.mode === 'edit') return review;
  return { ...review, id: uuid(), lines: review.lines.filter((l) => l.kind !== 'img'), imageIds: [], createdAt: 0, updatedAt: 0, rating: 0 };
}

const stateText = (r: Review) => JSON.stringify({ ...r, lines: r.lines, imageIds: r.lines.filter((l) => l.kind === 'img').map((l) => l.imageId) });

/** A data block in the body: the label in bold and the text as written. */
export function ReviewBlockView({ line }: { line: NoteLine }) {
  const block = line.reviewBlock!;
  let text = block.text;
  if (block.snapshot !== undefined) {
    const rest = text.split('\n').slice(1).join('\n');
    if (rest.trim()) text = rest;
  }
  return (
    <div className={styles.block} data-block-kind={block.kind}>
      <strong>{dataLabel(block.kind)}</strong>
      <pre>{text}</pre>
    </div>
  );
}

function MenuPanel({ children, onClose }: { children: ReactNode; onClose(): void }) {
  const panel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const away = (e: MouseEvent) => {
      if (!panel.current?.contains(e.target as Node)) onClose();
    };
    const key = (e: KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        onClose();
      }
    };
    document.addEventListener('mousedown', away, true);
    window.addEventListener('keydown', key, true);
    return () => {
      document.removeEventListener('mousedown', away, true);
      window.removeEventListener('keydown', key, true);
    };
  }, [onClose]);
  return (
    <div ref={panel} className={styles.menuPanel} role="menu">
      {children}
    </div>
  );
}

const press = (fn: () => void) => ({
  onMouseDown: (e: React.MouseEvent) => {
    e.preventDefault();
    fn();
  },
});

export function ReviewEditor({ request, onClose, planProgress, now = Date.now }: ReviewEditorProps) {
  const store = useNotesStore();
  const { data } = store;
  const today = dayKeyOf(new Date(now()));
  const [review, setReview] = useState<Review>(() => openReview(request, today));
  const [phase, setPhase] = useState<'start' | 'edit'>(request.mode === 'new' ? 'start' : 'edit');
  const [baseline, setBaseline] = useState(() => stateText(review));
  const [pending] = useState(() => new Map<string, PreparedImage>());
  const [sheet, setSheet] = useState<SubSheet>(null);
  const [menu, setMenu] = useState<null | 'color' | 'highlight' | 'data'>(null);
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);
  const [scope, setScope] = useState<SpanScope>(() => ({
    period: review.period, preset: 0, startDate: review.startDate, endDate: review.endDate, taskListId: review.taskListId, planGroupId: review.planGroupId,
  }));
  const [templateId, setTemplateId] = useState('builtin-basic');
  const [confirmTemplate, setConfirmTemplate] = useState<Review | null>(null);
  const [deletingTemplate, setDeletingTemplate] = useState<Review | null>(null);
  const [score, setScore] = useState(review.rating);
  const editor = useRef<RichEditorHandle>(null);
  const files = useRef<HTMLInputElement>(null);

  const reviews = useMemo(() => allReviews(data), [data]);
  const userTemplates = reviews.filter((r) => r.kind === 'TEMPLATE');
  const snapshotFor = (s: Pick<Review, 'startDate' | 'endDate' | 'taskListId' | 'planGroupId'>) => computeSnapshot(data, s, { planProgress });
  // Recomputed when the span or scope changes, and with the data; typing in the review does not.
  const { startDate, endDate, taskListId, planGroupId } = review;
  const snapshot = useMemo(
    () => computeSnapshot(data, { startDate, endDate, taskListId, planGroupId }, { planProgress }),
    [data, startDate, endDate, taskListId, planGroupId, planProgress],
  );
  const isTemplate = review.kind === 'TEMPLATE';
  const changed = phase === 'edit' && stateText(review) !== baseline;
  useUnloadGuard(changed);
  const set = (patch: Partial<Review>) => setReview((r) => ({ ...r, ...patch }));

  // ---- start sheet ----
  const startChoices = [...builtinTemplates(today), ...userTemplates];
  const begin = () => {
    if (scope.startDate > scope.endDate) return;
    const chosen = startChoices.find((t) => t.id === templateId) ?? startChoices[1];
    const span = { startDate: scope.startDate, endDate: scope.endDate, taskListId: scope.taskListId, planGroupId: scope.planGroupId };
    const lines = resolvePlaceholders(asTemplate(chosen.lines), snapshotFor(span));
    const next = { ...review, ...span, period: scope.period, lines: lines.length ? lines : [emptyParagraph()] };
    setReview(next);
    setBaseline(stateText(next));
    setPhase('edit');
  };

  // ---- closing and saving ----
  const close = () => {
    if (phase === 'edit' && changed) setSheet('exit');
    else onClose();
  };

  const save = async (given?: number) => {
    if (savingRef.current) return;
    const rating = given ?? review.rating;
    const mood = given ?? review.mood;
    const imageIds = review.lines.filter((l) => l.kind === 'img' && l.imageId).map((l) => l.imageId as string);
    const candidate: Review = { ...review, rating, mood, imageIds };
    const problem = validateReview(candidate);
    if (problem === '请给此次复盘打个分' && !isTemplate) {
      setScore(review.rating);
      setSheet('score');
      return;
    }
    if (problem) {
      store.message(problem);
      return;
    }
    savingRef.current = true;
    setSaving(true);
    try {
      const at = now();
      const result = await saveBodyImages(
        candidate.lines,
        new Set(request.mode === 'edit' ? request.review.imageIds : []),
        pending,
        attachmentSteps(store.api, store.token, 'REVIEW', candidate.id, at, (id) => copyAttachment(store.api, store.token, id, { width: 0, height: 0 })),
        { prefix: '图片上传失败：', fallback: '部分图片读取失败，请重试' },
      );
      if (result.failure) store.message(result.failure);
      const lines = result.lines;
      const saved: Review = {
        ...candidate,
        lines,
        imageIds: lines.filter((l) => l.kind === 'img' && l.imageId).map((l) => l.imageId as string),
        createdAt: candidate.createdAt || at,
        updatedAt: Math.max(at, candidate.updatedAt + 1),
      };
      await store.saveEntities({ journal_reviews: [encodeReview(saved)] }, isTemplate ? '模板已保存' : '复盘已保存');
      if (result.failure) store.message(result.failure);
      onClose();
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const finish = () => {
    if (isTemplate || review.rating >= 1) void save();
    else {
      setScore(review.rating);
      setSheet('score');
    }
  };

  const saveAsTemplate = () => {
    const at = now();
    const body = asTemplate(review.lines.filter((l) => l.kind !== 'img'));
    const template: Review = {
      ...review, id: uuid(), title: review.title.trim() || `自定义模板 ${userTemplates.length + 1}`, kind: 'TEMPLATE',
      lines: body.length ? body : [emptyParagraph()], imageIds: [], rating: 0, mood: null, createdAt: at, updatedAt: at,
    };
    void store.saveEntities({ journal_reviews: [encodeReview(template)] }, '已存为模板');
  };

  // ---- body insertions ----
  const addImages = async (picked: File[]) => {
    const free = Math.min(freeImageSlots(review.lines), MAX_REVIEW_IMAGES);
    if (!free) {
      store.message(isTemplate ? '模板最多支持 9 张图片' : '最多添加9张图片');
      return;
    }
    const ids = await pickBodyImages(picked, free, store.api, store.token, pending, () => store.message('部分图片读取失败，请重试'));
    if (ids.length) editor.current?.insertImages(ids);
  };
  const addData = (kind: (typeof DATA_KINDS)[number]) => {
    editor.current?.insertLines(isTemplate ? [newPlaceholder(kind)] : snapshotBody(snapshot, kind));
  };
  const applyTemplate = (template: Review) => {
    const lines = isTemplate ? asTemplate(template.lines) : resolvePlaceholders(asTemplate(template.lines), snapshot);
    set({ lines: lines.length ? lines : [emptyParagraph()] });
  };

  // ---- drawing ----
  if (phase === 'start') {
    return (
      <Sheet title="新建复盘" wide onClose={onClose}>
        <div className={styles.start} data-review-start="">
          <SpanScopeFields value={scope} onChange={setScope} data={data} today={today} />
          <div className={styles.templateGrid} role="radiogroup" aria-label="复盘模板">
            {startChoices.map((t) => (
              <button
                key={t.id}
                type="button"
                role="radio"
                aria-checked={templateId === t.id}
                className={styles.templateCard}
                title={TEMPLATE_INTROS[t.id] ?? ''}
                onClick={() => setTemplateId(t.id)}
              >
                <strong>{t.title || '自定义模板'}</strong>
                <span>{t.id.startsWith('builtin-') ? '自带模板' : '自定义模板'}</span>
                {TEMPLATE_INTROS[t.id] ? <small>{TEMPLATE_INTROS[t.id]}</small> : null}
              </button>
            ))}
          </div>
          <div className={noteStyles.confirmActions}>
            <Button autoInsertSpace={false} onClick={onClose}>取消</Button>
            <Button autoInsertSpace={false} type="primary" disabled={scope.startDate > scope.endDate} onClick={begin}>开始复盘</Button>
          </div>
        </div>
      </Sheet>
    );
  }

  const entriesBefore = reviews.filter((r) => r.kind === 'ENTRY' && r.id !== review.id).length;
  const templateChoices = [...builtinTemplates(review.endDate), ...userTemplates.filter((t) => t.id !== review.id)];
  const title = isTemplate ? '编辑模板' : request.mode === 'edit' ? '编辑复盘' : '新建复盘';

  return (
    <Sheet title={title} onClose={close} drawer>
      <div className={noteStyles.editor} data-review-editor={request.mode}>
        {!isTemplate ? (
          <button
            type="button"
            className={styles.spanBar}
            onClick={() => {
              setScope({ period: review.period, preset: 0, startDate: review.startDate, endDate: review.endDate, taskListId: review.taskListId, planGroupId: review.planGroupId });
              setSheet('options');
            }}
          >
            <span>复盘时间 <b>{spanText(review.period, review.startDate, review.endDate)}</b></span>
            <span>分组 <b>{scopeText(data, review)}</b></span>
          </button>
        ) : null}
        <Input
          className={noteStyles.title}
          aria-label="标题"
          placeholder={isTemplate ? '模板名称' : '标题（选填）'}
          maxLength={REVIEW_TITLE_MAX}
          value={review.title}
          variant="borderless"
          onChange={(e) => set({ title: e.target.value.replace(/[\r\n]/g, ' ') })}
        />
        <div className={noteStyles.toolbar} role="toolbar" aria-label="复盘工具栏">
          <ToolButton label="标题1" onPress={() => editor.current?.setHeading(1)}><Heading1 size={16} /></ToolButton>
          <ToolButton label="标题2" onPress={() => editor.current?.setHeading(2)}><Heading2 size={16} /></ToolButton>
          <ToolButton label="加粗" onPress={() => editor.current?.inline('bold')}><Bold size={16} /></ToolButton>
          <ToolButton label="斜体" onPress={() => editor.current?.inline('italic')}><Italic size={16} /></ToolButton>
          <ToolButton label="下划线" onPress={() => editor.current?.inline('underline')}><Underline size={16} /></ToolButton>
          <ToolButton label="删除线" onPress={() => editor.current?.inline('strikeThrough')}><Strikethrough size={16} /></ToolButton>
          <span className={styles.menuAnchor}>
            <ToolButton label="文字颜色" active={menu === 'color'} onPress={() => setMenu(menu === 'color' ? null : 'color')}><Palette size={16} /></ToolButton>
            {menu === 'color' ? (
              <MenuPanel onClose={() => setMenu(null)}>
                {COLORS.map((c) => <button key={c} type="button" role="menuitem" aria-label={c} className={styles.swatch} style={{ background: c }} {...press(() => { editor.current?.color(c, false); setMenu(null); })} />)}
                <button type="button" role="menuitem" className={styles.none} {...press(() => { editor.current?.color(null, false); setMenu(null); })}>无</button>
              </MenuPanel>
            ) : null}
          </span>
          <span className={styles.menuAnchor}>
            <ToolButton label="文字高亮" active={menu === 'highlight'} onPress={() => setMenu(menu === 'highlight' ? null : 'highlight')}><Highlighter size={16} /></ToolButton>
            {menu === 'highlight' ? (
              <MenuPanel onClose={() => setMenu(null)}>
                {HIGHLIGHTS.map((c) => <button key={c} type="button" role="menuitem" aria-label={c} className={styles.swatch} style={{ background: c }} {...press(() => { editor.current?.color(c, true); setMenu(null); })} />)}
                <button type="button" role="menuitem" className={styles.none} {...press(() => { editor.current?.color(null, true); setMenu(null); })}>无</button>
              </MenuPanel>
            ) : null}
          </span>
          <span className={noteStyles.divider} role="separator" />
          <ToolButton label="无序列表" onPress={() => editor.current?.setLineKind('ul')}><List size={16} /></ToolButton>
          <ToolButton label="有序列表" onPress={() => editor.current?.setLineKind('ol')}><ListOrdered size={16} /></ToolButton>
          <ToolButton label="勾选列表" onPress={() => editor.current?.toggleCheck()}><CheckSquare size={16} /></ToolButton>
          <ToolButton label="增加缩进" onPress={() => editor.current?.indent(1)}><IndentIncrease size={16} /></ToolButton>
          <ToolButton label="减少缩进" onPress={() => editor.current?.indent(-1)}><IndentDecrease size={16} /></ToolButton>
          <span className={noteStyles.divider} role="separator" />
          <ToolButton label="添加图片" onPress={() => files.current?.click()}><ImagePlus size={16} /></ToolButton>
          <ToolButton label="表情" onPress={() => setSheet('emoji')}><Smile size={16} /></ToolButton>
          <ToolButton label="快捷复制" onPress={() => setSheet('quick')}><ClipboardCopy size={16} /></ToolButton>
          <span className={styles.menuAnchor}>
            <ToolButton label="统计数据" active={menu === 'data'} onPress={() => setMenu(menu === 'data' ? null : 'data')}><BarChart3 size={16} /></ToolButton>
            {menu === 'data' ? (
              <MenuPanel onClose={() => setMenu(null)}>
                {DATA_KINDS.map((kind) => {
                  const empty = !isTemplate && !hasData(snapshot, kind);
                  return (
                    <button key={kind} type="button" role="menuitem" className={styles.menuItem} disabled={empty} {...press(() => { if (!empty) { addData(kind); setMenu(null); } })}>
                      添加{dataLabel(kind)}{empty ? '（暂无数据）' : ''}
                    </button>
                  );
                })}
              </MenuPanel>
            ) : null}
          </span>
          <ToolButton label="模板" onPress={() => setSheet('templates')}><LayoutTemplate size={16} /></ToolButton>
          {!isTemplate ? (
            <ToolButton label="心情" onPress={() => setSheet('mood')}>
              {review.mood ? <img src={moodFace(review.mood)} alt="" width={18} height={18} /> : <Sparkles size={16} />}
            </ToolButton>
          ) : null}
          <span className={noteStyles.divider} role="separator" />
          <ToolButton label="撤销" onPress={() => editor.current?.undo()}><Undo2 size={16} /></ToolButton>
          <ToolButton label="重做" onPress={() => editor.current?.redo()}><Redo2 size={16} /></ToolButton>
          <ToolButton label="清除格式" onPress={() => editor.current?.clearFormat()}><Eraser size={16} /></ToolButton>
          <input
            ref={files}
            type="file"
            accept="image/*"
            multiple
            hidden
            data-testid="review-image-input"
            onChange={(e) => {
              const picked = Array.from(e.target.files ?? []);
              e.target.value = '';
              void addImages(picked);
            }}
          />
        </div>
        <RichEditor
          ref={editor}
          className={noteStyles.body}
          label="复盘内容"
          lines={review.lines}
          onChange={(lines) => set({ lines })}
          placeholder="写下你今日或一段时间内做的计划复盘"
          autoFocus
          renderImage={(id, width, controls) => <BodyImageFigure id={id} width={width} controls={controls} alt="复盘图片" />}
          renderReviewBlock={(line) => <ReviewBlockView line={line} />}
        />
        <footer className={noteStyles.footer}>
          {!isTemplate ? <Button autoInsertSpace={false} onClick={saveAsTemplate}>存为模板</Button> : null}
          <span style={{ flex: 1 }} />
          <Button autoInsertSpace={false} onClick={close}>取消</Button>
          <Button autoInsertSpace={false} type="primary" disabled={saving} loading={saving} onClick={finish}>{saving ? '保存中…' : '完成'}</Button>
        </footer>
      </div>

      {sheet === 'options' ? (
        <Sheet title="复盘设置" wide onClose={() => setSheet(null)}>
          <SpanScopeFields value={scope} onChange={setScope} data={data} today={today} />
          <div className={noteStyles.confirmActions}>
            <Button autoInsertSpace={false} onClick={() => setSheet(null)}>取消</Button>
            <Button
              type="primary"
              disabled={scope.startDate > scope.endDate}
              onClick={() => {
                set({ period: scope.period, startDate: scope.startDate, endDate: scope.endDate, taskListId: scope.taskListId, planGroupId: scope.planGroupId });
                setSheet(null);
              }}
            >
              确定
            </Button>
          </div>
        </Sheet>
      ) : null}

      {sheet === 'emoji' ? (
        <Sheet title="表情" onClose={() => setSheet(null)}>
          {EMOJI_GROUPS.map((g) => (
            <section key={g.name} className={styles.emojiGroup} aria-label={g.name}>
              <h4>{g.name}</h4>
              <div>
                {g.emoji.map((e, i) => (
                  <button key={`${e}-${i}`} type="button" onClick={() => { setSheet(null); editor.current?.insertText(plainEmoji(e)); }}>{e}</button>
                ))}
              </div>
            </section>
          ))}
        </Sheet>
      ) : null}

      {sheet === 'mood' ? (
        <Sheet title="心情" onClose={() => setSheet(null)}>
          <div className={styles.moods}>
            {[1, 2, 3, 4, 5].map((n) => (
              <button key={n} type="button" aria-label={`心情 ${n} 分`} aria-pressed={review.mood === n} onClick={() => { set({ mood: n }); setSheet(null); }}>
                <img src={moodFace(n)} alt="" width={44} height={44} />
              </button>
            ))}
          </div>
        </Sheet>
      ) : null}

      {sheet === 'quick' ? (
        <Sheet title="快捷复制" wide onClose={() => setSheet(null)}>
          <Tabs
            items={[
              {
                key: 'history',
                label: '执行历史',
                children: snapshot.history.length ? (
                  <ul className={styles.quickList}>
                    {snapshot.history.map((h) => (
                      <li key={h.id}>
                        <button type="button" onClick={() => { setSheet(null); editor.current?.insertLines(historyBody(h)); }}>
                          <strong>{h.name}</strong>
                          <span>{h.detail}</span>
                        </button>
                      </li>
                    ))}
                  </ul>
                ) : <p className={styles.quickEmpty}>这段时间没有执行历史</p>,
              },
              {
                key: 'goals',
                label: '目标与计划',
                children: (() => {
                  const nodes = hierarchy(data);
                  return nodes.length ? (
                    <ul className={styles.quickList}>
                      {nodes.map((n) => (
                        <li key={n.id} style={{ paddingLeft: 12 + 16 * n.level }}>
                          <button type="button" onClick={() => {
                            setSheet(null);
                            editor.current?.insertLines([{ ...emptyParagraph(), spans: [{ text: n.text, bold: n.level < 2 }] }]);
                          }}>
                            {n.level < 2 ? <strong>{n.text}</strong> : <span>{n.text}</span>}
                          </button>
                        </li>
                      ))}
                    </ul>
                  ) : <p className={styles.quickEmpty}>还没有目标清单</p>;
                })(),
              },
              {
                key: 'data',
                label: '统计数据',
                children: (
                  <ul className={styles.quickList}>
                    {DATA_KINDS.map((kind) => (
                      <li key={kind}>
                        <button type="button" disabled={!hasData(snapshot, kind)} onClick={() => { setSheet(null); editor.current?.insertLines(snapshotBody(snapshot, kind)); }}>
                          <strong>添加{dataLabel(kind)}</strong>
                          {!hasData(snapshot, kind) ? <span>暂无统计数据</span> : null}
                        </button>
                      </li>
                    ))}
                  </ul>
                ),
              },
            ]}
          />
        </Sheet>
      ) : null}

      {sheet === 'templates' ? (
        <Sheet title="选择模板" wide onClose={() => setSheet(null)}>
          <ul className={styles.templateList}>
            {templateChoices.map((t) => {
              const builtin = t.id.startsWith('builtin-');
              return (
                <li key={t.id}>
                  <div>
                    <strong>{t.title || '自定义模板'}</strong>
                    <small>{builtin ? TEMPLATE_INTROS[t.id] ?? '' : '自定义模板'}</small>
                  </div>
                  {!builtin ? <Button autoInsertSpace={false} size="small" danger onClick={() => setDeletingTemplate(t)}>删除</Button> : null}
                  <Button autoInsertSpace={false} size="small" type="primary" onClick={() => setConfirmTemplate(t)}>选择</Button>
                </li>
              );
            })}
          </ul>
        </Sheet>
      ) : null}
      {confirmTemplate ? (
        <ConfirmSheet
          title="使用此模板？"
          text="原来的复盘内容和图片将被替换。"
          onClose={() => setConfirmTemplate(null)}
          actions={[
            { label: '取消', onClick: () => setConfirmTemplate(null) },
            { label: '确定', primary: true, onClick: () => {
              applyTemplate(confirmTemplate);
              setConfirmTemplate(null);
              setSheet(null);
            } },
          ]}
        />
      ) : null}
      {deletingTemplate ? (
        <ConfirmSheet
          title="删除模板"
          text="删除后无法恢复。"
          onClose={() => setDeletingTemplate(null)}
          actions={[
            { label: '取消', onClick: () => setDeletingTemplate(null) },
            { label: '删除', danger: true, onClick: () => {
              void store.saveEntities({ journal_reviews: [deleteReviewRow(deletingTemplate, now())] }, '已删除');
              setDeletingTemplate(null);
            } },
          ]}
        />
      ) : null}

      {sheet === 'score' ? (
        <Sheet title="恭喜你" onClose={() => setSheet(null)}>
          <div className={styles.score}>
            <p className={styles.scoreLead}>完成第 {entriesBefore + 1} 次复盘！</p>
            <p>给此次复盘打个分吧</p>
            <div role="radiogroup" aria-label="复盘评分" className={styles.scoreList}>
              {[5, 4, 3, 2, 1].map((n) => (
                <button key={n} type="button" role="radio" aria-checked={score === n} aria-label={`${n} 分，${RATING_LABELS[n - 1]}`} onClick={() => setScore(n)}>
                  <span className={styles.stars}>
                    {[1, 2, 3, 4, 5].map((i) => <img key={i} src={i <= n ? '/records/record_ref_star.png' : '/records/record_ref_star_empty.png'} alt="" width={18} height={18} />)}
                  </span>
                  <span>{RATING_LABELS[n - 1]}</span>
                </button>
              ))}
            </div>
            <div className={noteStyles.confirmActions}>
              <Button autoInsertSpace={false} onClick={() => setSheet(null)}>返回编辑</Button>
              <Button autoInsertSpace={false} type="primary" disabled={!(score >= 1)} onClick={() => { setSheet(null); void save(score); }}>再接再厉</Button>
            </div>
          </div>
        </Sheet>
      ) : null}

      {sheet === 'exit' ? (
        <ConfirmSheet
          title="保留本次编辑？"
          onClose={() => setSheet(null)}
          actions={[
            { label: '取消', onClick: () => setSheet(null) },
            { label: '直接退出', onClick: onClose },
            { label: '保存并退出', primary: true, onClick: () => { setSheet(null); finish(); } },
          ]}
        />
      ) : null}
    </Sheet>
  );
}

