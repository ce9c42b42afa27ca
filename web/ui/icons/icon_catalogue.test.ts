import { describe, expect, it } from 'vitest';
import mdi from '@iconify-json/mdi/icons.json';
import {
  appEmojiCategories, appEmojiIconOptions, appEmojiNameMap, baseTaskListIconOptions, collectionIconKeywords, type IconOption,
  taskListIconCategoryTabs, taskListIconOptions, uniqueIconOptions,
} from './icon_catalogue';
import {
  canonicalIconKey, emojiIconValue, iconDisplayValue, isCollectionIconKey, isEmojiIconKey, sameIconKey,
} from './icon_keys';
import {
  emojiCategoryByKey, iconChoices, iconTabs, initialIconSource, isSelectedIcon, normalizeEmojiCategory, visibleIconChoices,
} from './icon_picker_model';

const ZWJ = '\u200D';
const graphemes = (text: string) => [...new Intl.Segmenter('zh', { granularity: 'grapheme' }).segment(text)].length;

describe('icon keys', () => {
  it.each([
    // key, emoji key, collection key, shown as
    ['emoji:🏃', true, false, '🏃'],
    ['mdi:target', false, true, 'mdi:target'],
    ['🎯', false, false, '🎯'],
    ['  mdi:run  ', false, true, 'mdi:run'],
    ['emoji: 🍵 ', true, false, '🍵'],
    ['跑步', false, false, '跑步'],
    [null, false, false, ''],
    [undefined, false, false, ''],
  ])('%j: emoji %s, collection %s, shows %j', (key, emoji, collection, shown) => {
    expect(isEmojiIconKey(key)).toBe(emoji);
    expect(isCollectionIconKey(key)).toBe(collection);
    expect(iconDisplayValue(key)).toBe(shown);
  });

  it('emojiIconValue drops only the prefix', () => {
    expect(emojiIconValue('emoji:📚')).toBe('📚');
    expect(emojiIconValue('mdi:book')).toBe('mdi:book');
  });

  it.each([
    ['runner without the joiner', 'emoji:🏃\u2642\uFE0F', `emoji:🏃${ZWJ}\u2642\uFE0F`],
    ['lifter with a presentation selector', 'emoji:🏋\uFE0F\u2640\uFE0F', `emoji:🏋\uFE0F${ZWJ}\u2640\uFE0F`],
    ['already joined', `emoji:🚴${ZWJ}\u2640\uFE0F`, `emoji:🚴${ZWJ}\u2640\uFE0F`],
    ['with a skin tone', 'emoji:🧘🏽\u2642\uFE0F', `emoji:🧘🏽${ZWJ}\u2642\uFE0F`],
    ['two signs alone stay apart', 'emoji:\u2642\uFE0F\u2640\uFE0F', 'emoji:\u2642\uFE0F\u2640\uFE0F'],
    ['a collection key is only trimmed', ' mdi:run ', 'mdi:run'],
  ])('canonicalIconKey: %s', (_name, key, canonical) => {
    expect(canonicalIconKey(key)).toBe(canonical);
  });

  it('a key stored without the joiner is the same icon as the catalogue option', () => {
    const option = taskListIconOptions.find((o) => o.icon === `emoji:🏃${ZWJ}\u2642\uFE0F`)!;
    expect(option).toBeDefined();
    expect(sameIconKey('emoji:🏃\u2642\uFE0F', option.icon)).toBe(true);
    expect(isSelectedIcon(option, 'emoji:🏃\u2642\uFE0F')).toBe(true);
    expect(sameIconKey('emoji:🏃', option.icon)).toBe(false);
  });
});

describe('icon catalogue', () => {
  it('has the 17 tabs in order, ending with Emoji', () => {
    expect(taskListIconCategoryTabs.map((t) => t.id)).toEqual([
      'recommended', 'work', 'study', 'sport', 'life', 'todo', 'health', 'travel', 'entertainment', 'creative', 'food', 'nature',
      'technology', 'finance', 'social', 'tools', 'emoji',
    ]);
    expect(taskListIconCategoryTabs.at(-1)).toEqual({ id: 'emoji', label: 'Emoji' });
  });

  it('counts: 8 emoji categories, 382 app emoji options, 672 base options, 973 after deduplication', () => {
    expect(appEmojiCategories.map((c) => [c.category, c.label, new Set(c.emojis).size])).toEqual([
      ['work', '工作学习', 43],
      ['study', '学习教育', 48],
      ['sport', '运动健身', 52],
      ['health', '健康生活', 47],
      ['entertainment', '娱乐休闲', 28],
      ['food', '美食餐饮', 60],
      ['nature', '自然植物', 63],
      ['technology', '科技设备', 41],
    ]);
    expect(appEmojiIconOptions).toHaveLength(382);
    expect(baseTaskListIconOptions).toHaveLength(672);
    expect(baseTaskListIconOptions.filter((o) => o.icon.startsWith('mdi:'))).toHaveLength(572);
    expect(taskListIconOptions).toHaveLength(973);
    expect(new Set(taskListIconOptions.map((o) => o.icon)).size).toBe(973);
    expect(new Set(taskListIconOptions.map((o) => o.key)).size).toBe(973);
  });

  it('recommends the first 8 of each collection category and of each emoji category, and the first 10 named emojis', () => {
    const recommended = (list: readonly IconOption[]) => list.filter((o) => o.recommended).length;
    expect(recommended(baseTaskListIconOptions.filter((o) => o.icon.startsWith('mdi:')))).toBe(88);
    expect(baseTaskListIconOptions.filter((o) => o.category === 'emoji' && o.recommended).map((o) => o.key)).toEqual([
      'emoji-briefcase', 'emoji-books', 'emoji-house', 'emoji-check', 'emoji-memo', 'emoji-pin', 'emoji-calendar', 'emoji-alarm', 'emoji-star',
      'emoji-heart',
    ]);
    for (const { category } of appEmojiCategories) {
      const options = appEmojiIconOptions.filter((o) => o.category === category);
      expect(options.slice(0, 8).every((o) => o.recommended) && options.slice(8).every((o) => !o.recommended)).toBe(true);
    }
  });

  it('names every distinct app emoji with three words: 347 entries', () => {
    const distinct = new Set(appEmojiCategories.flatMap((c) => c.emojis));
    expect(Object.keys(appEmojiNameMap)).toHaveLength(347);
    expect(new Set(Object.keys(appEmojiNameMap))).toEqual(distinct);
    expect(Object.values(appEmojiNameMap).every((words) => words.split(' ').length === 3)).toBe(true);
    expect(appEmojiNameMap['📚']).toBe('书籍 学习 读书');
    expect(appEmojiNameMap['🏃']).toBe('跑步 运动 健身');
    expect(appEmojiNameMap['🍎']).toBe('苹果 水果 健康');
    expect(appEmojiNameMap['💡']).toBe('灯泡 想法 创意');
    expect(appEmojiNameMap['🎮']).toBe('游戏 娱乐 电子游戏');
  });

  it('writes each gendered emoji with its joiner, so it is one glyph', () => {
    const gendered = appEmojiCategories.flatMap((c) => c.emojis).filter((e) => /[\u2640\u2642]/.test(e));
    expect(gendered).toHaveLength(20);
    for (const emoji of gendered) {
      expect(emoji).toContain(ZWJ);
      expect(graphemes(emoji)).toBe(1);
    }
  });

  it('builds app emoji and named emoji options as given', () => {
    expect(appEmojiIconOptions[0]).toEqual({
      key: 'app-emoji-work-0', label: '📚', icon: 'emoji:📚', category: 'work', keywords: '📚 书籍 学习 读书 工作学习 emoji 表情 符号', recommended: true,
    });
    expect(baseTaskListIconOptions.find((o) => o.key === 'emoji-unicorn')).toEqual({
      key: 'emoji-unicorn', label: '特别', icon: 'emoji:🦄', category: 'emoji', keywords: '特别 unicorn emoji 表情 符号', recommended: false,
    });
  });

  it('builds a collection option with its words, their Chinese and the category words', () => {
    const option = baseTaskListIconOptions.find((o) => o.key === 'work-folder-wrench')!;
    expect(option).toMatchObject({ icon: 'mdi:folder-wrench', category: 'work', recommended: true, label: '文件夹扳手' });
    expect(option.keywords).toBe('Folder Wrench folder 文件夹 wrench 扳手 工作 办公 项目 职场 公司 任务 会议 文档 数据 代码 业务 计划 管理 协作');
    expect(collectionIconKeywords('book-open', 'study')).toMatch(/^Book Open book 书 open 打开 学习 读书 /);
  });

  it('gives every collection option a Chinese label and an icon the offline set has', () => {
    const names = new Set([...Object.keys(mdi.icons), ...Object.keys((mdi as { aliases?: object }).aliases ?? {})]);
    const collection = baseTaskListIconOptions.filter((o) => o.icon.startsWith('mdi:'));
    expect(collection.filter((o) => !names.has(o.icon.slice(4))).map((o) => o.icon)).toEqual([]);
    expect(collection.filter((o) => !/\p{Script=Han}/u.test(o.label)).map((o) => o.key)).toEqual([]);
  });

  it('keeps one option for 📚: the named one, where the first app emoji 📚 stood', () => {
    const books = taskListIconOptions.filter((o) => o.icon === 'emoji:📚');
    expect(books).toHaveLength(1);
    expect(books[0].key).toBe('emoji-books');
    expect(books[0].label).toBe('学习');
    expect(taskListIconOptions[0]).toBe(books[0]);
  });

  it('fills the emoji-only and collection-only tabs from their own kind', () => {
    const byCategory = (category: string) => taskListIconOptions.filter((o) => o.category === category);
    for (const category of ['sport', 'food', 'nature', 'technology']) {
      expect(byCategory(category).length).toBeGreaterThan(0);
      expect(byCategory(category).every((o) => o.key.startsWith('app-emoji-'))).toBe(true);
    }
    for (const category of ['life', 'todo', 'travel', 'creative', 'finance', 'social', 'tools']) {
      expect(byCategory(category).every((o) => o.icon.startsWith('mdi:'))).toBe(true);
    }
    expect(baseTaskListIconOptions.filter((o) => o.key.startsWith('emoji-')).every((o) => o.category === 'emoji')).toBe(true);
  });

  it('uniqueIconOptions keeps the first position and the last content', () => {
    const o = (key: string, icon: string): IconOption => ({ key, label: key, icon, category: 'x', keywords: '', recommended: false });
    expect(uniqueIconOptions([o('a', '1'), o('b', '2'), o('c', '1'), o('d', '3'), o('e', '1')]).map((x) => x.key)).toEqual(['e', 'b', 'd']);
  });
});

describe('icon picker choices', () => {
  it.each([
    ['life', 'health'], ['todo', 'work'], ['travel', 'nature'], ['creative', 'entertainment'], ['finance', 'work'], ['social', 'work'],
    ['tools', 'technology'], ['emoji', 'work'], ['recommended', 'work'], ['sport', 'sport'], ['food', 'food'],
  ])('normalizeEmojiCategory(%s) = %s', (from, to) => {
    expect(normalizeEmojiCategory(from)).toBe(to);
  });

  it('files 99 named emojis by key; one named emoji falls back to its own category', () => {
    expect(Object.keys(emojiCategoryByKey)).toHaveLength(99);
    const emoji = iconChoices('emoji');
    const of = (key: string) => emoji.find((c) => c.option.key === key)!;
    expect(of('emoji-house').category).toBe('health');
    expect(of('emoji-tea').category).toBe('work');
    expect(of('emoji-wifi').category).toBe('technology');
    // Recommended by the list although past the first ten named emojis.
    expect(of('emoji-smile').recommended).toBe(true);
    expect(of('emoji-fire').recommended).toBe(false);
  });

  it('offers the tabs of each source, never the Emoji tab', () => {
    expect(iconTabs('icon', iconChoices('icon')).map((t) => t.label)).toEqual([
      '推荐', '工作', '学习', '生活', '待办', '健康', '出行', '娱乐', '创作', '财务', '沟通', '工具',
    ]);
    expect(iconTabs('emoji', iconChoices('emoji')).map((t) => t.label)).toEqual([
      '推荐', '工作学习', '学习教育', '运动健身', '健康生活', '娱乐休闲', '美食餐饮', '自然植物', '科技设备',
    ]);
    expect(iconChoices('icon')).toHaveLength(572);
    expect(iconChoices('emoji')).toHaveLength(401);
  });

  it('searches label, key and keywords across every category; without text the tab filters', () => {
    const icons = iconChoices('icon');
    const found = visibleIconChoices(icons, '  Calendar ', 'work');
    expect(new Set(found.map((c) => c.category))).toEqual(new Set(['life', 'social']));
    expect(found.map((c) => c.option.icon)).toEqual(['mdi:calendar-clock', 'mdi:calendar-heart', 'mdi:calendar-account']);
    expect(visibleIconChoices(icons, '日程', 'work').every((c) => /日程/.test(c.option.keywords + c.option.label))).toBe(true);
    expect(visibleIconChoices(icons, '', 'recommended')).toHaveLength(88);
    expect(visibleIconChoices(icons, '', 'tools')).toHaveLength(52);
    const emoji = iconChoices('emoji');
    expect(visibleIconChoices(emoji, '😊', 'work').map((c) => c.option.key)).toEqual(['emoji-smile']);
    expect(visibleIconChoices(emoji, 'calendar', 'work').map((c) => c.option.key)).toEqual(['emoji-calendar']);
  });

  it('opens on the source of the selected key', () => {
    expect(initialIconSource('emoji:📚')).toBe('emoji');
    expect(initialIconSource('mdi:target')).toBe('icon');
    expect(initialIconSource('')).toBe('icon');
  });
});
