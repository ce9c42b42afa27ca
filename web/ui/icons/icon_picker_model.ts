// What the icon picker lists: the catalogue's choices of one source, filtered by a search text
// or by a category tab, with the emoji choices sorted into the eight emoji categories.
import { type IconOption, taskListIconCategoryTabs, taskListIconOptions } from './icon_catalogue';
import { isEmojiIconKey, sameIconKey } from './icon_keys';

export type IconSource = 'icon' | 'emoji';

export const ICON_SOURCES: ReadonlyArray<{ value: IconSource; label: string }> = [
  { value: 'icon', label: '图标' },
  { value: 'emoji', label: 'Emoji' },
];

export const emojiCategoryLabels: Readonly<Record<string, string>> = {
  work: '工作学习',
  study: '学习教育',
  sport: '运动健身',
  health: '健康生活',
  entertainment: '娱乐休闲',
  food: '美食餐饮',
  nature: '自然植物',
  technology: '科技设备',
};

export const emojiRecommendedKeys: ReadonlySet<string> = new Set([
  'emoji-briefcase', 'emoji-books', 'emoji-house', 'emoji-check', 'emoji-calendar', 'emoji-star', 'emoji-heart', 'emoji-rocket',
  'emoji-target', 'emoji-coffee', 'emoji-water', 'emoji-run', 'emoji-money', 'emoji-chat', 'emoji-tool', 'emoji-smile',
]);

const CATEGORY_NAMES: ReadonlyArray<[string, string]> = [
  ['work', 'briefcase memo calendar coffee laptop folder'],
  ['study', 'books bulb brain thinking robot'],
  ['life', 'house heart sun moon flower tree'],
  ['todo', 'check pin alarm star fire rocket target trophy medal sparkles bell'],
  ['health', 'apple rice pizza cake water plant run bike swim yoga muscle soccer basketball tennis mountain sleep'],
  ['travel', 'car bus train airplane ship map hotel beach tent'],
  ['entertainment', 'camera game movie music headphone microphone guitar dice puzzle'],
  ['creative', 'paint party gift smile laugh cool cry angry love ghost unicorn'],
  ['finance', 'money card chart receipt cart bank coin gem scale'],
  ['social', 'phone mail chat people handshake megaphone link'],
  ['tools', 'lock key tool gear search package trash battery wifi shield'],
];

/** The category of each named emoji option, before `normalizeEmojiCategory`. */
export const emojiCategoryByKey: Readonly<Record<string, string>> = Object.freeze(
  Object.fromEntries(CATEGORY_NAMES.flatMap(([category, names]) => names.split(' ').map((name) => [`emoji-${name}`, category]))),
);

const EMOJI_CATEGORY_MOVES: Readonly<Record<string, string>> = {
  life: 'health',
  todo: 'work',
  travel: 'nature',
  creative: 'entertainment',
  finance: 'work',
  social: 'work',
  tools: 'technology',
  emoji: 'work',
  recommended: 'work',
};

/** Folds the catalogue's categories into the eight emoji categories. */
export function normalizeEmojiCategory(category: string): string {
  return EMOJI_CATEGORY_MOVES[category] ?? category;
}

export interface IconChoice {
  option: IconOption;
  category: string;
  recommended: boolean;
}

export function iconSourceOf(option: IconOption): IconSource {
  return isEmojiIconKey(option.icon) ? 'emoji' : 'icon';
}

/** The source the picker opens on: emoji for an emoji key, else the collection icons. */
export function initialIconSource(selectedKey: string | null | undefined): IconSource {
  return isEmojiIconKey(String(selectedKey ?? '').trim()) ? 'emoji' : 'icon';
}

/** The choices of one source, each with its tab category and recommendation. */
export function iconChoices(source: IconSource, options: readonly IconOption[] = taskListIconOptions): IconChoice[] {
  return options
    .filter((option) => iconSourceOf(option) === source)
    .map((option) =>
      source === 'emoji'
        ? {
            option,
            category: normalizeEmojiCategory(emojiCategoryByKey[option.key] ?? option.category),
            recommended: option.recommended || emojiRecommendedKeys.has(option.key),
          }
        : { option, category: option.category, recommended: option.recommended },
    );
}

export interface IconTab {
  id: string;
  label: string;
}

/** The tabs with at least one choice, in catalogue order; "推荐" when some choice is recommended; never "emoji". */
export function iconTabs(source: IconSource, choices: readonly IconChoice[]): IconTab[] {
  const used = new Set(choices.map((c) => c.category));
  const anyRecommended = choices.some((c) => c.recommended);
  return taskListIconCategoryTabs
    .filter((tab) => tab.id !== 'emoji' && (tab.id === 'recommended' ? anyRecommended : used.has(tab.id)))
    .map((tab) => ({ id: tab.id, label: source === 'emoji' && tab.id !== 'recommended' ? (emojiCategoryLabels[tab.id] ?? tab.label) : tab.label }));
}

/** Search text across all categories; without text, the choices of the tab. */
export function visibleIconChoices(choices: readonly IconChoice[], query: string, tab: string): IconChoice[] {
  const needle = query.trim().toLowerCase();
  if (needle) {
    return choices.filter(({ option }) => [option.label, option.icon, option.keywords].join(' ').toLowerCase().includes(needle));
  }
  return choices.filter((c) => (tab === 'recommended' ? c.recommended : c.category === tab));
}

export function isSelectedIcon(option: IconOption, selectedKey: string | null | undefined): boolean {
  return sameIconKey(option.icon, selectedKey);
}
