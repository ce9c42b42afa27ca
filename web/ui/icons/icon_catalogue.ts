// The icon catalogue of the icon picker: its category tabs, the app's emoji categories and the
// options built from the constant data, with one option per stored icon.
import {
  APP_EMOJI_CATEGORY_ROWS, APP_EMOJI_NAME_LINES, COLLECTION_CATEGORY_WORDS, COLLECTION_ICON_CATEGORIES, COLLECTION_ICON_LABELS,
  COLLECTION_ICON_NAMES, ICON_NAME_WORDS, NAMED_EMOJI_ROWS,
} from './icon_catalogue_data';
import { EMOJI_KEY_PREFIX } from './icon_keys';

export interface IconOption {
  /** Unique id of the option. */
  key: string;
  label: string;
  /** The icon key stored when chosen. */
  icon: string;
  /** Tab id. */
  category: string;
  keywords: string;
  recommended: boolean;
}

export const taskListIconCategoryTabs: ReadonlyArray<{ id: string; label: string }> = [
  { id: 'recommended', label: '推荐' },
  { id: 'work', label: '工作' },
  { id: 'study', label: '学习' },
  { id: 'sport', label: '运动健身' },
  { id: 'life', label: '生活' },
  { id: 'todo', label: '待办' },
  { id: 'health', label: '健康' },
  { id: 'travel', label: '出行' },
  { id: 'entertainment', label: '娱乐' },
  { id: 'creative', label: '创作' },
  { id: 'food', label: '美食餐饮' },
  { id: 'nature', label: '自然植物' },
  { id: 'technology', label: '科技设备' },
  { id: 'finance', label: '财务' },
  { id: 'social', label: '沟通' },
  { id: 'tools', label: '工具' },
  { id: 'emoji', label: 'Emoji' },
];

export interface AppEmojiCategory {
  category: string;
  label: string;
  /** In order, as written (a repeat would be dropped when options are made). */
  emojis: readonly string[];
}

export const appEmojiCategories: readonly AppEmojiCategory[] = APP_EMOJI_CATEGORY_ROWS.map(([category, label, emojis]) => ({
  category,
  label,
  emojis: emojis.split(' ').filter(Boolean),
}));

/** Three Chinese search words per emoji of the categories. */
export const appEmojiNameMap: Readonly<Record<string, string>> = Object.freeze(
  Object.fromEntries(
    APP_EMOJI_NAME_LINES.split('\n')
      .filter(Boolean)
      .map((line) => {
        const [emoji, ...words] = line.split(' ');
        return [emoji, words.join(' ')];
      }),
  ),
);

const EMOJI_SEARCH_TAIL = ' emoji 表情 符号';
const APP_EMOJI_RECOMMENDED = 8;
const COLLECTION_RECOMMENDED = 8;
const NAMED_EMOJI_RECOMMENDED = 10;

export const appEmojiIconOptions: readonly IconOption[] = appEmojiCategories.flatMap(({ category, label, emojis }) =>
  [...new Set(emojis)].map((emoji, index) => ({
    key: `app-emoji-${category}-${index}`,
    label: emoji,
    icon: `${EMOJI_KEY_PREFIX}${emoji}`,
    category,
    keywords: `${emoji} ${appEmojiNameMap[emoji] ?? ''} ${label}${EMOJI_SEARCH_TAIL}`,
    recommended: index < APP_EMOJI_RECOMMENDED,
  })),
);

const capitalised = (word: string) => word.charAt(0).toUpperCase() + word.slice(1);

/** The search text of a collection icon: its words capitalised, then lower case each with its Chinese, then the category's words. */
export function collectionIconKeywords(name: string, category: string): string {
  const words = name.split('-');
  const translated = words.map((word) => (ICON_NAME_WORDS[word] ? `${word} ${ICON_NAME_WORDS[word]}` : word));
  const categoryWords = COLLECTION_CATEGORY_WORDS[category as keyof typeof COLLECTION_CATEGORY_WORDS] ?? '';
  return [words.map(capitalised).join(' '), translated.join(' '), categoryWords].filter(Boolean).join(' ');
}

const collectionOptions: IconOption[] = COLLECTION_ICON_CATEGORIES.flatMap((category) =>
  COLLECTION_ICON_NAMES[category].split(' ').map((name, index) => ({
    key: `${category}-${name}`,
    label: COLLECTION_ICON_LABELS[name] ?? name,
    icon: `mdi:${name}`,
    category,
    keywords: collectionIconKeywords(name, category),
    recommended: index < COLLECTION_RECOMMENDED,
  })),
);

const namedEmojiOptions: IconOption[] = NAMED_EMOJI_ROWS.map(([name, label, emoji], index) => ({
  key: `emoji-${name}`,
  label,
  icon: `${EMOJI_KEY_PREFIX}${emoji}`,
  category: 'emoji',
  keywords: `${label} ${name}${EMOJI_SEARCH_TAIL}`,
  recommended: index < NAMED_EMOJI_RECOMMENDED,
}));

export const baseTaskListIconOptions: readonly IconOption[] = [...collectionOptions, ...namedEmojiOptions];

/** One option per icon: a repeated icon keeps its first position and takes the content of its last occurrence. */
export function uniqueIconOptions(options: readonly IconOption[]): IconOption[] {
  const position = new Map<string, number>();
  const out: IconOption[] = [];
  for (const option of options) {
    const at = position.get(option.icon);
    if (at === undefined) {
      position.set(option.icon, out.length);
      out.push(option);
    } else out[at] = option;
  }
  return out;
}

export const taskListIconOptions: readonly IconOption[] = uniqueIconOptions([...appEmojiIconOptions, ...baseTaskListIconOptions]);
