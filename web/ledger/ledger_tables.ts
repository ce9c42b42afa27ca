// The ledger's built-in tables: currencies, the default categories of a new book, the two card
// appearances and the category icons (our own drawings under /ledger-icons/).

export interface LedgerCurrency {
  id: number;
  name: string;
  symbol: string;
}

export interface DefaultCategory {
  id: number;
  name: string;
  icon: number;
}

export const MAX_BOOK_NAME_LENGTH = 20;
export const MAX_CATEGORY_NAME_LENGTH = 4;
export const MAX_CATEGORIES_PER_TYPE = 200;
export const MAX_RECORD_PHOTOS = 3;
export const LEDGER_ICON_COUNT = 150;
export const LEDGER_APPEARANCES = ['ledger_bg_1', 'ledger_bg_2'] as const;
export const NEXT_EXPENSE_CATEGORY_ID = 37;
export const NEXT_INCOME_CATEGORY_ID = 12;

const currency = (id: number, name: string, symbol: string): LedgerCurrency => ({ id, name, symbol });

export const LEDGER_CURRENCIES: readonly LedgerCurrency[] = [
  currency(0, '人民币', '¥'), currency(1, '新台币', 'NT$'), currency(2, '港币', 'HK$'), currency(3, '澳门币', 'M$'),
  currency(4, '美元', '$'), currency(5, '欧元', '€'), currency(6, '英镑', '£'), currency(7, '日元', 'J￥'),
  currency(8, '泰铢', '฿'), currency(9, '韩元', '₩'), currency(10, '澳大利亚元', 'A$'), currency(11, '加拿大元', 'C$'),
  currency(12, '新西兰元', 'NZ$'), currency(13, '新加坡元', 'S$'), currency(14, '马来西亚林吉特', 'RM'), currency(15, '印度卢比', 'Rs'),
  currency(16, '印尼盾', 'Rp'), currency(17, '越南盾', '₫'), currency(18, '缅币', 'K'), currency(19, '菲律宾比索', '₱'),
  currency(20, '老挝基普', '₭'), currency(21, '阿根廷比索', 'ARS$'), currency(22, '阿联酋迪拉姆', 'DH'), currency(23, '巴基斯坦卢比', 'Rs'),
  currency(24, '土耳其里拉', '₤'), currency(25, '瑞士法郎', 'Fr'), currency(26, '罗马尼亚列伊', 'L'), currency(27, '瑞典克朗', 'kr'),
  currency(28, '波兰兹罗堤', 'zł'), currency(29, '乌克兰格里夫纳', '₴'), currency(30, '尼泊尔卢比', 'Rs'), currency(31, '丹麦克朗', 'kr'),
  currency(32, '挪威克朗', 'kr'),
];

/** The currency of an id; an unknown id falls back to id 0. */
export function ledgerCurrency(id: unknown): LedgerCurrency {
  return LEDGER_CURRENCIES.find((c) => c.id === Number(id)) ?? LEDGER_CURRENCIES[0];
}

const cat = (id: number, name: string, icon: number): DefaultCategory => ({ id, name, icon });

export const DEFAULT_EXPENSE: readonly DefaultCategory[] = [
  cat(0, '餐饮', 0), cat(1, '购物', 60), cat(2, '日用', 61), cat(3, '交通', 124), cat(4, '蔬菜', 4), cat(5, '水果', 1),
  cat(6, '零食', 2), cat(7, '运动', 37), cat(8, '娱乐', 28), cat(9, '通讯', 96), cat(10, '服饰', 62), cat(11, '美容', 76),
  cat(12, '住房', 102), cat(13, '家庭', 103), cat(14, '社交', 79), cat(15, '旅行', 125), cat(16, '烟酒', 5), cat(17, '数码', 86),
  cat(18, '汽车', 126), cat(19, '医疗', 59), cat(20, '书籍', 113), cat(21, '学习', 114), cat(22, '宠物', 80), cat(23, '礼金', 105),
  cat(24, '礼物', 77), cat(25, '办公', 85), cat(26, '维修', 104), cat(27, '捐赠', 78), cat(28, '彩票', 81), cat(29, '红包', 82),
  cat(30, '快递', 83), cat(31, '饮品', 3), cat(32, '追星', 84), cat(33, '游戏', 21), cat(34, '其他', 149), cat(35, '还款', 106),
  cat(36, '借出', 107),
];

export const DEFAULT_INCOME: readonly DefaultCategory[] = [
  cat(0, '工资', 138), cat(1, '红包', 82), cat(2, '奖金', 140), cat(3, '福利', 141), cat(4, '公积金', 142), cat(5, '转账', 143),
  cat(6, '兼职/副业', 144), cat(7, '退税', 145), cat(8, '投资', 146), cat(9, '借入', 147), cat(10, '收款', 148), cat(11, '其他', 149),
];

/** The icon picture of a category icon id; the id's integer part clamped to 0..149. */
export function ledgerIconUrl(iconId: unknown, selected = true): string {
  const raw = typeof iconId === 'number' || typeof iconId === 'string' ? Number(iconId) : Number.NaN;
  const n = Number.isFinite(raw) ? Math.min(LEDGER_ICON_COUNT - 1, Math.max(0, Math.trunc(raw))) : 0;
  return `/ledger-icons/cat_${selected ? '' : 'un_'}${n}.svg`;
}
