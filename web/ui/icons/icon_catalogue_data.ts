// The icon catalogue's constant data: the collection icons of the eleven categories with their
// Chinese labels, the words that make their search text, the app's emoji categories with three
// search words per emoji, and the named emoji options. Built into options by icon_catalogue.ts.

export const COLLECTION_ICON_CATEGORIES = [
  'work', 'study', 'life', 'todo', 'health', 'travel', 'entertainment', 'creative', 'finance', 'social', 'tools',
] as const;
export type CollectionIconCategory = (typeof COLLECTION_ICON_CATEGORIES)[number];

/** The icon names of each category, in order, separated by blanks. */
export const COLLECTION_ICON_NAMES: Readonly<Record<CollectionIconCategory, string>> = {
  work:
    'folder-wrench hammer-wrench chart-timeline monitor-cellphone deskphone printer-pos-wrench ' +
    'folder-wrench-outline bug git web bank desk flag cloud email phone store tools truck domain folder ' +
    'hammer laptop rocket server target wrench archive factory monitor package printer web-box ' +
    'bug-outline bug-play bug-stop bullseye chart-timeline-variant database monitor-cellphone-star ' +
    'timeline web-plus web-sync bank-outline bank-plus briefcase bug-check bug-pause chart-arc chart-bar ' +
    'chart-box chart-pie',
  study:
    'book-open notebook book-education book-open-outline book-open-variant lead-pencil pencil-ruler ' +
    'notebook-edit notebook-plus notebook-check notebook-heart notebook-minus notebook-outline ' +
    'book-education-outline notebook-multiple book-open-page-variant pencil book-open-blank-variant ' +
    'pencil-ruler-outline bookmark draw-pen book-open-variant-outline note-text notebook-edit-outline ' +
    'notebook-plus-outline pencil-box book-marker format-text pencil-lock pencil-plus script-text ' +
    'bookmark-box fountain-pen pencil-minus pencil-outline book-alphabet bookmark-plus library-books ' +
    'pencil-circle notebook-check-outline notebook-heart-outline notebook-minus-outline book-lock-open ' +
    'bookmark-check bookmark-minus bookmark-music clipboard-text format-textbox bookmark-outline ' +
    'script-text-key note-text-outline format-list-text',
  life:
    'baby-face bed-clock cup-water pot-steam sun-clock cart-heart food-steak home-clock home-heart ' +
    'alarm-light alarm-panel baby-bottle family-tree camera-image weather-sunny calendar-clock ' +
    'calendar-heart home-lightbulb weather-sunset weather-moonset baby-face-outline pot-steam-outline ' +
    'sun-clock-outline cupcake home-clock-outline weather-lightning weather-sunset-up alarm-light-outline ' +
    'alarm-panel-outline baby-bottle-outline spotlight weather-moonset-up home-lightning-bolt ' +
    'weather-sunny-alert weather-sunset-down camera-metering-spot weather-cloudy-clock ' +
    'weather-moonset-down bed cup pan pot tea baby cake cart fire food gift home lamp leaf',
  todo:
    'playlist-check clipboard-check clipboard-check-outline tag-plus bell-plus clipboard-check-multiple ' +
    'flag-plus format-list-checkbox star-plus tag-check tag-minus tray-plus alarm-bell alarm-plus ' +
    'alert-plus bell-alert bell-check bell-minus clock-plus file-check flag-minus note-check plus-minus ' +
    'star-check star-minus timer-plus timer-star tray-alert tray-minus alarm-check alert-minus ' +
    'clock-alert clock-check clock-minus clock-start filter-plus timer-alert timer-check timer-minus ' +
    'archive-plus archive-star delete-alert delete-clock filter-check filter-minus progress-tag ' +
    'alert-octagon archive-alert archive-check archive-clock archive-minus close-octagon',
  health:
    'hand-heart heart-pulse hand-heart-outline heart heart-box heart-cog ski-water heart-half heart-plus ' +
    'heart-flash heart-minus heart-outline heart-broken heart-circle heart-search heart-multiple ' +
    'heart-settings heart-half-full heart-box-outline heart-cog-outline heart-off-outline ' +
    'heart-half-outline heart-plus-outline heart-minus-outline tag-heart heart-broken-outline ' +
    'heart-circle-outline book-heart head-heart cards-heart table-heart folder-heart mother-heart ' +
    'puzzle-heart account-heart battery-heart eye run ski spa bike golf pill swim walk yoga ' +
    'heart-multiple-outline heart-settings-outline lungs pulse sleep tooth',
  travel:
    'map-marker map-marker-up train-car-flatbed map-marker-down map-marker-left map-marker-path ' +
    'map-marker-plus map-marker-star map-marker-alert map-marker-check map-marker-minus map-marker-right ' +
    'map-marker-outline map-marker-circle map-marker-radius map-marker-account train-bus train-car ' +
    'map-marker-distance map-marker-multiple map-marker-question train-car-flatbed-car train-car-box ' +
    'train-car-tank map-marker-off-outline train-car-flatbed-tank map-marker-left-outline ' +
    'map-marker-plus-outline map-marker-star-outline train-car-hopper map-marker-alert-outline ' +
    'map-marker-check-outline map-marker-minus-outline map-marker-right-outline car-brake-parking ' +
    'train-car-caboose train-car-gondola map-marker-radius-outline car-parking-lights train-car-autorack ' +
    'train-car-box-full train-car-box-open map-marker-account-outline bike-pedal-mountain ' +
    'train-car-container train-car-passenger map-marker-multiple-outline map-marker-question-outline ' +
    'train-car-centerbeam train-car-intermodal train-car-hopper-full bus',
  entertainment:
    'movie-star puzzle-star video-image playlist-music movie-open-star movie-star-outline ' +
    'camera-party-mode cards-heart-outline puzzle-star-outline image-filter-drama television-speaker ' +
    'puzzle-heart-outline cards-playing-heart dice disc film star brush cards image medal movie music ' +
    'piano playlist-music-outline radio video camera dice-1 dice-2 dice-3 dice-4 dice-5 dice-6 puzzle ' +
    'ticket trophy balloon dice-d4 dice-d6 dice-d8 gamepad movie-open-star-outline netflix palette ' +
    'podcast popcorn speaker theater youtube dice-d10 dice-d12',
  creative:
    'file-image microphone movie-open folder-image movie-filter file-image-box movie-open-cog ' +
    'file-image-plus microphone-plus movie-open-edit movie-open-play movie-open-plus camera-lock-open ' +
    'file-image-minus fountain-pen-tip image-filter-hdr microphone-minus movie-open-check ' +
    'movie-open-minus vector-selection file-image-outline microphone-outline movie-open-outline ' +
    'pencil-box-outline pencil-off-outline file-image-marker image-filter-none pencil-lock-outline ' +
    'pencil-plus-outline microphone-message microphone-variant vector-square-open movie-filter-outline ' +
    'pencil-minus-outline image-filter-frames microphone-question microphone-settings movie-open-settings ' +
    'pencil-box-multiple vector-point-select pencil-circle-outline image-filter-vintage grease-pencil pen ' +
    'crop draw movie-open-cog-outline movie-open-off-outline shape spray filter layers',
  finance:
    'hand-coin file-chart piggy-bank account-cash cart-percent bank-transfer hand-coin-outline ' +
    'bank-transfer-in file-chart-check file-chart-outline piggy-bank-outline bank-transfer-out ' +
    'home-currency-usd account-cash-outline tag cash safe sale qrcode wallet barcode finance invoice ' +
    'percent receipt cash-100 cash-usd shopping tag-edit tag-outline tag-text transfer cart-outline ' +
    'cart-plus cash-edit cash-fast cash-lock cash-plus cash-sync chart-ppf file-chart-check-outline ' +
    'sale-outline store-cog tag-faces store-outline bank-check bank-minus calculator cart-check ' +
    'cart-minus cash-check cash-clock',
  social:
    'qqchat wechat account-group chat cellphone-message cellphone chat-plus chat-alert chat-minus ' +
    'chat-sleep account-group-outline account-heart-outline cellphone-information chat-outline ' +
    'github-face badge-account cellphone-cog cellphone-key cellphone-nfc chat-question phone-message ' +
    'video-account cellphone-dock cellphone-link cellphone-lock cellphone-play cellphone-text ' +
    'account-tie-hat cellphone-basic cellphone-check cellphone-sound chat-processing comment-account ' +
    'chat-plus-outline account-hard-hat calendar-account cellphone-iphone cellphone-marker ' +
    'chat-alert-outline chat-minus-outline chat-sleep-outline snapchat cellphone-android ' +
    'account-cowboy-hat account-reactivate cellphone-charging cellphone-settings cellphone-wireless ' +
    'badge-account-alert badge-account-outline chat-question-outline phone-message-outline',
  tools:
    'keyboard-settings file-cog file-key key-link keyboard wifi-cog cloud-cog cloud-key file-link ' +
    'file-lock link-lock wifi-lock cloud-lock file-clock file-cloud filter-cog folder-cog folder-key ' +
    'folder-zip shield-bug shield-key wrench-cog cloud-clock file-search file-upload folder-file ' +
    'folder-lock keyboard-f1 keyboard-f2 keyboard-f3 keyboard-f4 keyboard-f5 keyboard-f6 keyboard-f7 ' +
    'keyboard-f8 keyboard-f9 shield-lock upload-lock cloud-search cloud-upload database-cog folder-clock ' +
    'keyboard-esc keyboard-f10 keyboard-f11 keyboard-f12 keyboard-tab monitor-lock wrench-clock ' +
    'cog-clockwise database-lock download-lock',
};

/** The search words every icon of a category carries. */
export const COLLECTION_CATEGORY_WORDS: Readonly<Record<CollectionIconCategory, string>> = {
  work: '工作 办公 项目 职场 公司 任务 会议 文档 数据 代码 业务 计划 管理 协作',
  study: '学习 读书 阅读 课程 知识 笔记 考试 作业 学校 教育 训练 研究 复习',
  life: '生活 日常 家庭 家务 起居 饮食 购物 育儿 休息 天气 居家 习惯',
  todo: '待办 任务 清单 提醒 完成 打卡 计划 截止 优先级 日程 事项 跟进',
  health: '健康 运动 健身 身体 医疗 睡眠 饮水 体检 心率 养生 锻炼 护理',
  travel: '出行 旅行 交通 地图 导航 火车 汽车 公交 地点 路线 通勤 度假',
  entertainment: '娱乐 休闲 游戏 电影 音乐 追剧 演出 兴趣 爱好 放松 综艺 收藏',
  creative: '创作 设计 绘画 写作 摄影 剪辑 录音 视频 灵感 艺术 素材 手工',
  finance: '财务 记账 理财 收入 支出 预算 存钱 账单 投资 消费 工资 报销',
  social: '沟通 社交 聊天 联系 朋友 家人 消息 电话 会议 团队 通知 人脉',
  tools: '工具 设置 系统 文件 安全 密码 备份 网络 云端 快捷键 维护 存储',
};

/** Chinese for the words of the icon names, for the search text. */
export const ICON_NAME_WORDS: Readonly<Record<string, string>> = {
  '1': '一', '100': '一百', '2': '二', '3': '三', '4': '四', '5': '五', '6': '六', account: '用户', alarm: '闹钟',
  alert: '警示', alphabet: '字母', android: '安卓', arc: '弧形', archive: '归档', autorack: '运车', baby: '宝宝',
  badge: '徽章', balloon: '气球', bank: '银行', bar: '柱状', barcode: '条形码', basic: '基础', battery: '电池', bed: '床',
  bell: '铃铛', bike: '自行车', blank: '空白', bolt: '闪电', book: '书', bookmark: '书签', books: '书籍', bottle: '奶瓶',
  box: '方框', brake: '刹车', briefcase: '公文包', broken: '破碎', brush: '画笔', bug: '缺陷', bullseye: '靶心', bus: '公交',
  caboose: '守车', cake: '蛋糕', calculator: '计算器', calendar: '日历', camera: '相机', car: '汽车', cards: '卡牌',
  cart: '购物车', cash: '现金', cellphone: '手机', centerbeam: '中梁', charging: '充电', chart: '图表', chat: '聊天',
  check: '勾选', checkbox: '复选框', circle: '圆形', clipboard: '剪贴板', clock: '时钟', clockwise: '顺时针', close: '关闭',
  cloud: '云', cloudy: '多云', cog: '齿轮', coin: '硬币', comment: '评论', container: '集装箱', cowboy: '牛仔', crop: '裁剪',
  cup: '杯子', cupcake: '纸杯蛋糕', currency: '货币', d10: '十面', d12: '十二面', d4: '四面', d6: '六面', d8: '八面',
  database: '数据库', delete: '删除', desk: '书桌', deskphone: '座机', dice: '骰子', disc: '光盘', distance: '距离',
  dock: '底座', domain: '域名', down: '向下', download: '下载', drama: '戏剧', draw: '绘制', edit: '编辑', education: '教育',
  email: '邮件', esc: '退出键', eye: '眼睛', f1: 'F1', f10: 'F10', f11: 'F11', f12: 'F12', f2: 'F2', f3: 'F3',
  f4: 'F4', f5: 'F5', f6: 'F6', f7: 'F7', f8: 'F8', f9: 'F9', face: '脸', faces: '笑脸', factory: '工厂',
  family: '家族', fast: '快速', file: '文件', film: '胶片', filter: '筛选', finance: '金融', fire: '火焰', flag: '旗帜',
  flash: '闪光', flatbed: '平板', folder: '文件夹', food: '食物', format: '格式', fountain: '喷泉', frames: '相框',
  full: '满', gamepad: '手柄', gift: '礼物', git: '版本库', github: '代码托管', golf: '高尔夫', gondola: '敞车', grease: '油性',
  group: '群组', half: '半', hammer: '锤子', hand: '手', hard: '坚硬', hat: '帽子', hdr: '高动态', head: '头部',
  heart: '爱心', home: '家', hopper: '漏斗', image: '图片', in: '转入', information: '信息', intermodal: '联运',
  invoice: '发票', iphone: '苹果手机', key: '钥匙', keyboard: '键盘', lamp: '台灯', laptop: '笔记本电脑', layers: '图层',
  lead: '铅', leaf: '叶子', left: '向左', library: '图书馆', light: '灯', lightbulb: '灯泡', lightning: '闪电',
  lights: '灯光', link: '链接', list: '列表', lock: '锁', lungs: '肺', map: '地图', marker: '标记', medal: '奖牌',
  message: '消息', metering: '测光', microphone: '麦克风', minus: '减少', mode: '模式', monitor: '显示器', moonset: '月落',
  mother: '母亲', mountain: '山地', movie: '电影', multiple: '多个', music: '音乐', netflix: '流媒体', nfc: '近场通信',
  none: '无', note: '便笺', notebook: '笔记本', octagon: '八边形', off: '关闭', open: '打开', out: '转出', outline: '线框',
  package: '包裹', page: '页面', palette: '调色板', pan: '平底锅', panel: '面板', parking: '停车', party: '派对',
  passenger: '客车', path: '路径', pause: '暂停', pedal: '踏板', pen: '笔', pencil: '铅笔', percent: '百分比', phone: '电话',
  piano: '钢琴', pie: '饼图', piggy: '小猪', pill: '药丸', play: '播放', playing: '扑克', playlist: '播放列表', plus: '添加',
  podcast: '播客', point: '点', popcorn: '爆米花', pos: '收银', pot: '锅', ppf: '曲线', printer: '打印机',
  processing: '处理中', progress: '进度', pulse: '脉搏', puzzle: '拼图', qqchat: '即时通讯', qrcode: '二维码',
  question: '问题', radio: '收音机', radius: '范围', reactivate: '重新激活', receipt: '收据', right: '向右', rocket: '火箭',
  ruler: '尺子', run: '跑步', safe: '保险箱', sale: '促销', script: '文稿', search: '搜索', select: '选择', selection: '选区',
  server: '服务器', settings: '设置', shape: '形状', shield: '盾牌', shopping: '购物', ski: '滑雪', sleep: '睡眠',
  snapchat: '阅后即焚', sound: '声音', spa: '水疗', speaker: '音箱', spot: '点', spotlight: '聚光灯', spray: '喷漆',
  square: '方形', star: '星标', start: '开始', steak: '牛排', steam: '热气', stop: '停止', store: '商店', sun: '太阳',
  sunny: '晴天', sunset: '日落', swim: '游泳', sync: '同步', tab: '制表键', table: '表格', tag: '标签', tank: '罐车',
  target: '目标', tea: '茶', television: '电视', text: '文本', textbox: '文本框', theater: '剧院', ticket: '门票',
  tie: '领带', timeline: '时间线', timer: '计时器', tip: '笔尖', tools: '工具', tooth: '牙齿', train: '火车', transfer: '转账',
  tray: '托盘', tree: '树', trophy: '奖杯', truck: '卡车', up: '向上', upload: '上传', usd: '美元', variant: '变体',
  vector: '矢量', video: '视频', vintage: '复古', walk: '步行', wallet: '钱包', water: '水', weather: '天气', web: '网页',
  wechat: '微信', wifi: '无线网络', wireless: '无线', wrench: '扳手', yoga: '瑜伽', youtube: '视频网站', zip: '压缩',
};

/** The Chinese label of each collection icon, by icon name. */
export const COLLECTION_ICON_LABELS: Readonly<Record<string, string>> = {
  'folder-wrench': '文件夹扳手', 'hammer-wrench': '锤子扳手', 'chart-timeline': '时间线图表', 'monitor-cellphone': '多端设备',
  'deskphone': '座机', 'printer-pos-wrench': '收银打印机扳手', 'folder-wrench-outline': '文件夹扳手（线框）', 'bug': '缺陷',
  'git': '版本库', 'web': '网页', 'bank': '银行', 'desk': '书桌', 'flag': '旗帜', 'cloud': '云', 'email': '邮件',
  'phone': '电话', 'store': '商店', 'tools': '工具', 'truck': '卡车', 'domain': '域名', 'folder': '文件夹',
  'hammer': '锤子', 'laptop': '笔记本电脑', 'rocket': '火箭', 'server': '服务器', 'target': '目标', 'wrench': '扳手',
  'archive': '归档', 'factory': '工厂', 'monitor': '显示器', 'package': '包裹', 'printer': '打印机', 'web-box': '网页框',
  'bug-outline': '缺陷（线框）', 'bug-play': '缺陷播放', 'bug-stop': '缺陷停止', 'bullseye': '靶心',
  'chart-timeline-variant': '折线时间线', 'database': '数据库', 'monitor-cellphone-star': '多端设备星标',
  'timeline': '时间线', 'web-plus': '网页添加', 'web-sync': '网页同步', 'bank-outline': '银行（线框）', 'bank-plus': '银行添加',
  'briefcase': '公文包', 'bug-check': '缺陷勾选', 'bug-pause': '缺陷暂停', 'chart-arc': '弧形图', 'chart-bar': '柱状图',
  'chart-box': '图表框', 'chart-pie': '饼图',
  'book-open': '翻开的书', 'notebook': '笔记本', 'book-education': '教材', 'book-open-outline': '翻开的书（线框）',
  'book-open-variant': '翻开的书（变体）', 'lead-pencil': '铅笔', 'pencil-ruler': '铅笔直尺', 'notebook-edit': '笔记本编辑',
  'notebook-plus': '笔记本添加', 'notebook-check': '笔记本勾选', 'notebook-heart': '笔记本爱心', 'notebook-minus': '笔记本减少',
  'notebook-outline': '笔记本（线框）', 'book-education-outline': '教材（线框）', 'notebook-multiple': '多本笔记本',
  'book-open-page-variant': '翻页的书', 'pencil': '铅笔', 'book-open-blank-variant': '空白的书',
  'pencil-ruler-outline': '铅笔直尺（线框）', 'bookmark': '书签', 'draw-pen': '画笔',
  'book-open-variant-outline': '翻开的书（变体·线框）', 'note-text': '文本便笺', 'notebook-edit-outline': '笔记本编辑（线框）',
  'notebook-plus-outline': '笔记本添加（线框）', 'pencil-box': '铅笔方框', 'book-marker': '书签笔', 'format-text': '文字格式',
  'pencil-lock': '铅笔锁', 'pencil-plus': '铅笔添加', 'script-text': '文稿', 'bookmark-box': '书签方框',
  'fountain-pen': '钢笔', 'pencil-minus': '铅笔减少', 'pencil-outline': '铅笔（线框）', 'book-alphabet': '字母书',
  'bookmark-plus': '书签添加', 'library-books': '书库', 'pencil-circle': '铅笔圆形',
  'notebook-check-outline': '笔记本勾选（线框）', 'notebook-heart-outline': '笔记本爱心（线框）',
  'notebook-minus-outline': '笔记本减少（线框）', 'book-lock-open': '解锁的书', 'bookmark-check': '书签勾选',
  'bookmark-minus': '书签减少', 'bookmark-music': '书签音乐', 'clipboard-text': '剪贴板文本', 'format-textbox': '文本框',
  'bookmark-outline': '书签（线框）', 'script-text-key': '文稿钥匙', 'note-text-outline': '文本便笺（线框）',
  'format-list-text': '文本列表',
  'baby-face': '宝宝', 'bed-clock': '睡眠时钟', 'cup-water': '一杯水', 'pot-steam': '热锅', 'sun-clock': '日晷',
  'cart-heart': '心愿购物车', 'food-steak': '牛排', 'home-clock': '居家时间', 'home-heart': '温馨家庭',
  'alarm-light': '警报灯', 'alarm-panel': '报警面板', 'baby-bottle': '奶瓶', 'family-tree': '家谱',
  'camera-image': '相机照片', 'weather-sunny': '晴天', 'calendar-clock': '日历时钟', 'calendar-heart': '日历爱心',
  'home-lightbulb': '家居灯泡', 'weather-sunset': '日落', 'weather-moonset': '月落', 'baby-face-outline': '宝宝（线框）',
  'pot-steam-outline': '热锅（线框）', 'sun-clock-outline': '日晷（线框）', 'cupcake': '纸杯蛋糕',
  'home-clock-outline': '居家时间（线框）', 'weather-lightning': '雷电', 'weather-sunset-up': '日出',
  'alarm-light-outline': '警报灯（线框）', 'alarm-panel-outline': '报警面板（线框）', 'baby-bottle-outline': '奶瓶（线框）',
  'spotlight': '聚光灯', 'weather-moonset-up': '月升', 'home-lightning-bolt': '家庭用电',
  'weather-sunny-alert': '高温预警', 'weather-sunset-down': '夕阳西下', 'camera-metering-spot': '相机点测光',
  'weather-cloudy-clock': '天气时段', 'weather-moonset-down': '月沉', 'bed': '床', 'cup': '杯子', 'pan': '平底锅',
  'pot': '锅', 'tea': '茶', 'baby': '宝宝', 'cake': '蛋糕', 'cart': '购物车', 'fire': '火焰', 'food': '食物',
  'gift': '礼物', 'home': '家', 'lamp': '台灯', 'leaf': '叶子',
  'playlist-check': '播放列表勾选', 'clipboard-check': '剪贴板勾选', 'clipboard-check-outline': '剪贴板勾选（线框）',
  'tag-plus': '标签添加', 'bell-plus': '铃铛添加', 'clipboard-check-multiple': '多份清单', 'flag-plus': '旗帜添加',
  'format-list-checkbox': '复选清单', 'star-plus': '星标添加', 'tag-check': '标签勾选', 'tag-minus': '标签减少',
  'tray-plus': '托盘添加', 'alarm-bell': '闹钟铃铛', 'alarm-plus': '闹钟添加', 'alert-plus': '警示添加',
  'bell-alert': '铃铛警示', 'bell-check': '铃铛勾选', 'bell-minus': '铃铛减少', 'clock-plus': '时钟添加',
  'file-check': '文件勾选', 'flag-minus': '旗帜减少', 'note-check': '便笺勾选', 'plus-minus': '加减', 'star-check': '星标勾选',
  'star-minus': '星标减少', 'timer-plus': '计时器添加', 'timer-star': '计时器星标', 'tray-alert': '托盘警示',
  'tray-minus': '托盘减少', 'alarm-check': '闹钟勾选', 'alert-minus': '警示减少', 'clock-alert': '时钟警示',
  'clock-check': '时钟勾选', 'clock-minus': '时钟减少', 'clock-start': '时钟开始', 'filter-plus': '筛选添加',
  'timer-alert': '计时器警示', 'timer-check': '计时器勾选', 'timer-minus': '计时器减少', 'archive-plus': '归档添加',
  'archive-star': '归档星标', 'delete-alert': '删除警示', 'delete-clock': '删除时钟', 'filter-check': '筛选勾选',
  'filter-minus': '筛选减少', 'progress-tag': '进度标签', 'alert-octagon': '八角警示', 'archive-alert': '归档警示',
  'archive-check': '归档勾选', 'archive-clock': '归档时钟', 'archive-minus': '归档减少', 'close-octagon': '停止标志',
  'hand-heart': '手捧爱心', 'heart-pulse': '心跳', 'hand-heart-outline': '手捧爱心（线框）', 'heart': '爱心',
  'heart-box': '爱心方框', 'heart-cog': '爱心齿轮', 'ski-water': '滑水', 'heart-half': '半颗心', 'heart-plus': '爱心添加',
  'heart-flash': '心电', 'heart-minus': '爱心减少', 'heart-outline': '爱心（线框）', 'heart-broken': '心碎',
  'heart-circle': '爱心圆形', 'heart-search': '爱心搜索', 'heart-multiple': '多颗爱心', 'heart-settings': '爱心设置',
  'heart-half-full': '大半颗心', 'heart-box-outline': '爱心方框（线框）', 'heart-cog-outline': '爱心齿轮（线框）',
  'heart-off-outline': '爱心关闭（线框）', 'heart-half-outline': '半颗心（线框）', 'heart-plus-outline': '爱心添加（线框）',
  'heart-minus-outline': '爱心减少（线框）', 'tag-heart': '喜爱标签', 'heart-broken-outline': '心碎（线框）',
  'heart-circle-outline': '爱心圆形（线框）', 'book-heart': '喜爱的书', 'head-heart': '心里有爱', 'cards-heart': '红心卡牌',
  'table-heart': '爱心表格', 'folder-heart': '收藏文件夹', 'mother-heart': '母爱', 'puzzle-heart': '爱心拼图',
  'account-heart': '关心的人', 'battery-heart': '爱心电量', 'eye': '眼睛', 'run': '跑步', 'ski': '滑雪', 'spa': '水疗',
  'bike': '自行车', 'golf': '高尔夫', 'pill': '药丸', 'swim': '游泳', 'walk': '步行', 'yoga': '瑜伽',
  'heart-multiple-outline': '多颗爱心（线框）', 'heart-settings-outline': '爱心设置（线框）', 'lungs': '肺', 'pulse': '脉搏',
  'sleep': '睡眠', 'tooth': '牙齿',
  'map-marker': '定位', 'map-marker-up': '定位向上', 'train-car-flatbed': '平板车厢', 'map-marker-down': '定位向下',
  'map-marker-left': '定位向左', 'map-marker-path': '定位路径', 'map-marker-plus': '定位添加', 'map-marker-star': '定位星标',
  'map-marker-alert': '定位警示', 'map-marker-check': '定位勾选', 'map-marker-minus': '定位减少',
  'map-marker-right': '定位向右', 'map-marker-outline': '定位（线框）', 'map-marker-circle': '定位圆形',
  'map-marker-radius': '定位范围', 'map-marker-account': '定位用户', 'train-bus': '轨道巴士', 'train-car': '车厢',
  'map-marker-distance': '定位距离', 'map-marker-multiple': '多个定位', 'map-marker-question': '定位问题',
  'train-car-flatbed-car': '运车平板车厢', 'train-car-box': '棚车', 'train-car-tank': '罐车',
  'map-marker-off-outline': '定位关闭（线框）', 'train-car-flatbed-tank': '罐式平板车厢',
  'map-marker-left-outline': '定位向左（线框）', 'map-marker-plus-outline': '定位添加（线框）',
  'map-marker-star-outline': '定位星标（线框）', 'train-car-hopper': '漏斗车', 'map-marker-alert-outline': '定位警示（线框）',
  'map-marker-check-outline': '定位勾选（线框）', 'map-marker-minus-outline': '定位减少（线框）',
  'map-marker-right-outline': '定位向右（线框）', 'car-brake-parking': '驻车制动', 'train-car-caboose': '守车',
  'train-car-gondola': '敞车', 'map-marker-radius-outline': '定位范围（线框）', 'car-parking-lights': '停车灯',
  'train-car-autorack': '汽车运输车厢', 'train-car-box-full': '满载棚车', 'train-car-box-open': '敞门棚车',
  'map-marker-account-outline': '定位用户（线框）', 'bike-pedal-mountain': '山地车踏板', 'train-car-container': '集装箱车厢',
  'train-car-passenger': '客车车厢', 'map-marker-multiple-outline': '多个定位（线框）',
  'map-marker-question-outline': '定位问题（线框）', 'train-car-centerbeam': '中梁车厢', 'train-car-intermodal': '联运车厢',
  'train-car-hopper-full': '满载漏斗车', 'bus': '公交',
  'movie-star': '电影星标', 'puzzle-star': '拼图星标', 'video-image': '视频图片', 'playlist-music': '音乐列表',
  'movie-open-star': '场记板星标', 'movie-star-outline': '电影星标（线框）', 'camera-party-mode': '派对相机',
  'cards-heart-outline': '红心卡牌（线框）', 'puzzle-star-outline': '拼图星标（线框）', 'image-filter-drama': '戏剧滤镜',
  'television-speaker': '电视音箱', 'puzzle-heart-outline': '爱心拼图（线框）', 'cards-playing-heart': '红心扑克',
  'dice': '骰子', 'disc': '光盘', 'film': '胶片', 'star': '星标', 'brush': '画笔', 'cards': '卡牌', 'image': '图片',
  'medal': '奖牌', 'movie': '电影', 'music': '音乐', 'piano': '钢琴', 'playlist-music-outline': '音乐列表（线框）',
  'radio': '收音机', 'video': '视频', 'camera': '相机', 'dice-1': '骰子一点', 'dice-2': '骰子二点', 'dice-3': '骰子三点',
  'dice-4': '骰子四点', 'dice-5': '骰子五点', 'dice-6': '骰子六点', 'puzzle': '拼图', 'ticket': '门票', 'trophy': '奖杯',
  'balloon': '气球', 'dice-d4': '四面骰', 'dice-d6': '六面骰', 'dice-d8': '八面骰', 'gamepad': '手柄',
  'movie-open-star-outline': '场记板星标（线框）', 'netflix': '流媒体', 'palette': '调色板', 'podcast': '播客',
  'popcorn': '爆米花', 'speaker': '音箱', 'theater': '剧院', 'youtube': '视频网站', 'dice-d10': '十面骰',
  'dice-d12': '十二面骰',
  'file-image': '图片文件', 'microphone': '麦克风', 'movie-open': '场记板', 'folder-image': '图片文件夹',
  'movie-filter': '电影滤镜', 'file-image-box': '图片文件方框', 'movie-open-cog': '场记板齿轮', 'file-image-plus': '图片文件添加',
  'microphone-plus': '麦克风添加', 'movie-open-edit': '场记板编辑', 'movie-open-play': '场记板播放',
  'movie-open-plus': '场记板添加', 'camera-lock-open': '相机解锁', 'file-image-minus': '图片文件减少',
  'fountain-pen-tip': '钢笔笔尖', 'image-filter-hdr': '风景滤镜', 'microphone-minus': '麦克风减少',
  'movie-open-check': '场记板勾选', 'movie-open-minus': '场记板减少', 'vector-selection': '矢量选区',
  'file-image-outline': '图片文件（线框）', 'microphone-outline': '麦克风（线框）', 'movie-open-outline': '场记板（线框）',
  'pencil-box-outline': '铅笔方框（线框）', 'pencil-off-outline': '铅笔关闭（线框）', 'file-image-marker': '图片文件标记',
  'image-filter-none': '无滤镜', 'pencil-lock-outline': '铅笔锁（线框）', 'pencil-plus-outline': '铅笔添加（线框）',
  'microphone-message': '麦克风消息', 'microphone-variant': '麦克风（变体）', 'vector-square-open': '开放矢量框',
  'movie-filter-outline': '电影滤镜（线框）', 'pencil-minus-outline': '铅笔减少（线框）', 'image-filter-frames': '相框滤镜',
  'microphone-question': '麦克风问题', 'microphone-settings': '麦克风设置', 'movie-open-settings': '场记板设置',
  'pencil-box-multiple': '多个铅笔框', 'vector-point-select': '矢量点选', 'pencil-circle-outline': '铅笔圆形（线框）',
  'image-filter-vintage': '复古滤镜', 'grease-pencil': '油性笔', 'pen': '笔', 'crop': '裁剪', 'draw': '绘制',
  'movie-open-cog-outline': '场记板齿轮（线框）', 'movie-open-off-outline': '场记板关闭（线框）', 'shape': '形状', 'spray': '喷漆',
  'filter': '筛选', 'layers': '图层',
  'hand-coin': '手持硬币', 'file-chart': '文件图表', 'piggy-bank': '存钱罐', 'account-cash': '用户现金',
  'cart-percent': '购物折扣', 'bank-transfer': '银行转账', 'hand-coin-outline': '手持硬币（线框）',
  'bank-transfer-in': '银行转入', 'file-chart-check': '文件图表勾选', 'file-chart-outline': '文件图表（线框）',
  'piggy-bank-outline': '存钱罐（线框）', 'bank-transfer-out': '银行转出', 'home-currency-usd': '家庭开支',
  'account-cash-outline': '用户现金（线框）', 'tag': '标签', 'cash': '现金', 'safe': '保险箱', 'sale': '促销',
  'qrcode': '二维码', 'wallet': '钱包', 'barcode': '条形码', 'finance': '金融', 'invoice': '发票', 'percent': '百分比',
  'receipt': '收据', 'cash-100': '百元现金', 'cash-usd': '美元现金', 'shopping': '购物', 'tag-edit': '标签编辑',
  'tag-outline': '标签（线框）', 'tag-text': '标签文本', 'transfer': '转账', 'cart-outline': '购物车（线框）',
  'cart-plus': '购物车添加', 'cash-edit': '现金编辑', 'cash-fast': '快速付款', 'cash-lock': '现金锁', 'cash-plus': '现金添加',
  'cash-sync': '现金同步', 'chart-ppf': '生产曲线', 'file-chart-check-outline': '文件图表勾选（线框）',
  'sale-outline': '促销（线框）', 'store-cog': '商店齿轮', 'tag-faces': '表情标签', 'store-outline': '商店（线框）',
  'bank-check': '银行勾选', 'bank-minus': '银行减少', 'calculator': '计算器', 'cart-check': '购物车勾选',
  'cart-minus': '购物车减少', 'cash-check': '现金勾选', 'cash-clock': '现金时钟',
  'qqchat': '即时通讯', 'wechat': '微信', 'account-group': '用户群组', 'chat': '聊天', 'cellphone-message': '手机消息',
  'cellphone': '手机', 'chat-plus': '聊天添加', 'chat-alert': '聊天警示', 'chat-minus': '聊天减少', 'chat-sleep': '聊天睡眠',
  'account-group-outline': '用户群组（线框）', 'account-heart-outline': '关心的人（线框）', 'cellphone-information': '手机信息',
  'chat-outline': '聊天（线框）', 'github-face': '开发者头像', 'badge-account': '工牌', 'cellphone-cog': '手机齿轮',
  'cellphone-key': '手机钥匙', 'cellphone-nfc': '手机近场通信', 'chat-question': '聊天问题', 'phone-message': '电话留言',
  'video-account': '视频联系人', 'cellphone-dock': '手机底座', 'cellphone-link': '手机链接', 'cellphone-lock': '手机锁',
  'cellphone-play': '手机播放', 'cellphone-text': '手机文本', 'account-tie-hat': '用户礼帽', 'cellphone-basic': '功能手机',
  'cellphone-check': '手机勾选', 'cellphone-sound': '手机声音', 'chat-processing': '聊天处理中',
  'comment-account': '用户评论', 'chat-plus-outline': '聊天添加（线框）', 'account-hard-hat': '用户安全帽',
  'calendar-account': '日程联系人', 'cellphone-iphone': '苹果手机', 'cellphone-marker': '手机标记',
  'chat-alert-outline': '聊天警示（线框）', 'chat-minus-outline': '聊天减少（线框）', 'chat-sleep-outline': '聊天睡眠（线框）',
  'snapchat': '阅后即焚', 'cellphone-android': '安卓手机', 'account-cowboy-hat': '用户牛仔帽',
  'account-reactivate': '重新激活账户', 'cellphone-charging': '手机充电', 'cellphone-settings': '手机设置',
  'cellphone-wireless': '手机无线', 'badge-account-alert': '工牌警示', 'badge-account-outline': '工牌（线框）',
  'chat-question-outline': '聊天问题（线框）', 'phone-message-outline': '电话留言（线框）',
  'keyboard-settings': '键盘设置', 'file-cog': '文件齿轮', 'file-key': '文件钥匙', 'key-link': '钥匙链接', 'keyboard': '键盘',
  'wifi-cog': '无线网络齿轮', 'cloud-cog': '云齿轮', 'cloud-key': '云钥匙', 'file-link': '文件链接', 'file-lock': '文件锁',
  'link-lock': '链接锁', 'wifi-lock': '无线网络锁', 'cloud-lock': '云锁', 'file-clock': '文件时钟', 'file-cloud': '文件云',
  'filter-cog': '筛选齿轮', 'folder-cog': '文件夹齿轮', 'folder-key': '文件夹钥匙', 'folder-zip': '文件夹压缩',
  'shield-bug': '盾牌缺陷', 'shield-key': '盾牌钥匙', 'wrench-cog': '扳手齿轮', 'cloud-clock': '云时钟',
  'file-search': '文件搜索', 'file-upload': '文件上传', 'folder-file': '文件夹文件', 'folder-lock': '文件夹锁',
  'keyboard-f1': '键盘F1', 'keyboard-f2': '键盘F2', 'keyboard-f3': '键盘F3', 'keyboard-f4': '键盘F4',
  'keyboard-f5': '键盘F5', 'keyboard-f6': '键盘F6', 'keyboard-f7': '键盘F7', 'keyboard-f8': '键盘F8',
  'keyboard-f9': '键盘F9', 'shield-lock': '盾牌锁', 'upload-lock': '上传锁', 'cloud-search': '云搜索',
  'cloud-upload': '云上传', 'database-cog': '数据库齿轮', 'folder-clock': '文件夹时钟', 'keyboard-esc': '退出键',
  'keyboard-f10': '键盘F10', 'keyboard-f11': '键盘F11', 'keyboard-f12': '键盘F12', 'keyboard-tab': '制表键',
  'monitor-lock': '显示器锁', 'wrench-clock': '扳手时钟', 'cog-clockwise': '顺时针齿轮', 'database-lock': '数据库锁',
  'download-lock': '下载锁',
};

/** The app's emoji categories: id, label, and the emojis in order (gendered ones joined with U+200D). */
export const APP_EMOJI_CATEGORY_ROWS: ReadonlyArray<readonly [string, string, string]> = [
  [
    'work',
    '工作学习',
    '📚 📝 💻 📱 📊 📈 📋 🗂️ 📄 📑 📎 ✂️ 📏 📆 📅 🗓️ ⏰ ⏳ ⌛ 📞 ☎️ 📧 📨 📤 📥 📦 ✉️ 📬 📭 📮 🗳️ ✏️ ✒️ 🖋️ 🖊️ 🖌️ 🖍️ 📍 🗒️ ' +
    '📇 📉 📌 🗄️',
  ],
  [
    'study',
    '学习教育',
    '📖 🎓 🧠 🔬 ⚗️ 🧮 📐 📏 📒 📓 📔 📕 📗 📘 📙 📚 📜 🗞️ 📰 🗳️ 🏛️ 🏫 🎒 ✏️ 🖍️ 📊 📈 📉 📋 📌 📍 🔍 🔎 ❓ ❔ ‼️ ⁉️ 💯 ✅ ❌ 💭 ' +
    '🗯️ 💡 🔑 🗝️ 🔓 🔒 🔏',
  ],
  [
    'sport',
    '运动健身',
    '🏃 🏃\u200D♂️ 🏃\u200D♀️ 🏋️ 🏋️\u200D♂️ 🏋️\u200D♀️ 🚴 🚴\u200D♂️ 🚴\u200D♀️ 🏊 🏊\u200D♂️ 🏊\u200D♀️ ' +
    '⚽ 🏀 🏈 ⚾ 🥎 🎾 🏐 🏉 🥏 🎱 🪀 🏓 🏸 🏒 🏑 🥍 🏏 🪃 🥅 ⛳ 🪁 🏹 🎣 🤿 🥊 🥋 🤼 🤸 🤸\u200D♂️ 🤸\u200D♀️ ⛸️ 🥌 🎿 ⛷️ 🏂 🪂 ' +
    '🏆 🥇 🥈 🥉',
  ],
  [
    'health',
    '健康生活',
    '💊 🏥 🩺 💉 🧘 🧘\u200D♂️ 🧘\u200D♀️ 🧴 🧼 🧹 🧽 🧻 🩹 🩸 🩻 🫀 🫁 🧠 🦷 🦴 💪 🏃 🤸 🚶 🚶\u200D♂️ 🚶\u200D♀️ 🧍 ' +
    '🧍\u200D♂️ 🧍\u200D♀️ 🧎 🧎\u200D♂️ 🧎\u200D♀️ 🛌 🛌\u200D♂️ 🛌\u200D♀️ 🍎 🥗 🥦 🥕 🍇 🫐 🥝 🍊 🍋 🍓 🥒 🥬',
  ],
  [
    'entertainment',
    '娱乐休闲',
    '🎮 🎲 🎯 🎪 🎨 🎭 🎤 🎧 🎬 📺 📻 🎸 🎹 🎰 🎳 🎱 🃏 🀄 🎴 🕹️ 🪄 🎺 🎻 🥁 📽️ 📷 📸 📹',
  ],
  [
    'food',
    '美食餐饮',
    '🍽️ 🍴 🥄 🍳 🥘 🍲 🥗 🍱 🍜 🍝 🍕 🍔 🌮 🌯 🥙 🧆 🥪 🌭 🍖 🍗 🥩 🥓 🍟 🥣 🍿 🧂 🧋 🥫 🍘 🍙 🍚 🍛 🍠 🍢 🍣 🍤 🍥 🥮 🍡 🥟 🥠 🥡 🍦 🍧 🍨 ' +
    '🍩 🍪 🎂 🍰 🧁 🥧 🍫 🍬 🍭 🍮 🍯 🥛 ☕ 🍵 🥤',
  ],
  [
    'nature',
    '自然植物',
    '🌱 🌿 🍀 🌾 🌻 🌷 🌹 🌸 🌺 🌼 🌳 🌲 🌴 🌵 ☘️ 🍁 🍂 🍃 🥀 💐 🌽 🥕 🥒 🥬 🥦 🧄 🧅 🍄 🌰 🥜 🍞 🥐 🥖 🫓 🥨 🥯 🥞 🧇 🧀 🌍 🌎 🌏 🌐 🗺️ ' +
    '🧭 ⛰️ 🏔️ 🌋 🗻 🏕️ 🏖️ 🏜️ 🏝️ 🏞️ 🏟️ 🏛️ 🏗️ 🧱 🪨 🪵 🛖 🏘️ 🏚️',
  ],
  [
    'technology',
    '科技设备',
    '🔌 🔋 💡 🔦 🕯️ 📡 📺 📻 📷 📸 📹 📼 💾 💿 📀 🖥️ 🖨️ ⌨️ 🖱️ 🖲️ 💽 🎥 📽️ 🎞️ 📞 ☎️ 📟 📠 🎙️ 🎚️ 🎛️ 🧭 ⏱️ ⏲️ ⏰ 🕰️ ⌛ ⏳ ' +
    '🪔 📱 📲',
  ],
];

/** Each emoji of the categories with three search words, one per line. */
export const APP_EMOJI_NAME_LINES = `
📚 书籍 学习 读书
📝 备忘 笔记 记录
💻 电脑 笔记本 办公
📱 手机 移动 通讯
📊 图表 统计 报表
📈 增长 趋势 上升
📋 剪贴板 清单 列表
🗂️ 分类 索引 整理
📄 文档 文件 页面
📑 书签 标签页 资料
📎 回形针 附件 夹子
✂️ 剪刀 剪切 手工
📏 直尺 测量 尺子
📆 日历 日期 安排
📅 日程 日期 计划
🗓️ 月历 行程 计划
⏰ 闹钟 提醒 时间
⏳ 沙漏 等待 倒计时
⌛ 时间 沙漏 截止
📞 电话 通话 联系
☎️ 座机 电话 客服
📧 邮件 电子邮件 收件
📨 来信 邮件 消息
📤 发件 发送 上传
📥 收件 接收 下载
📦 包裹 快递 打包
✉️ 信封 信件 邮寄
📬 信箱 收信 邮件
📭 空信箱 邮箱 信件
📮 邮筒 投递 寄信
🗳️ 投票 选举 票箱
✏️ 铅笔 书写 草稿
✒️ 钢笔 签字 书写
🖋️ 墨水笔 书法 签名
🖊️ 圆珠笔 书写 记录
🖌️ 画笔 绘画 涂色
🖍️ 蜡笔 涂鸦 绘画
📍 图钉 位置 地点
🗒️ 便签 记事 备忘
📇 名片 卡片 通讯录
📉 下降 趋势 减少
📌 固定 标记 图钉
🗄️ 档案柜 归档 文件
📖 阅读 书本 看书
🎓 毕业 学位 学业
🧠 大脑 思考 智力
🔬 显微镜 科学 实验
⚗️ 化学 实验 蒸馏
🧮 算盘 计算 数学
📐 三角尺 几何 绘图
📒 账本 笔记本 记账
📓 笔记本 作业 记录
📔 日记 手账 笔记
📕 红皮书 课本 阅读
📗 绿皮书 课本 阅读
📘 蓝皮书 课本 阅读
📙 橙皮书 课本 阅读
📜 卷轴 古籍 文献
🗞️ 报纸 新闻 时事
📰 新闻 报刊 资讯
🏛️ 建筑 博物馆 历史
🏫 学校 校园 上学
🎒 书包 上学 背包
🔍 放大镜 搜索 查找
🔎 查找 搜索 研究
❓ 问号 问题 疑问
❔ 白问号 提问 疑惑
‼️ 双感叹号 重要 强调
⁉️ 惊问 疑问 感叹
💯 满分 一百 完美
✅ 完成 打勾 已做
❌ 错误 取消 叉号
💭 想法 思绪 气泡
🗯️ 怒吼 喊话 气泡
💡 灯泡 想法 创意
🔑 钥匙 关键 答案
🗝️ 古钥匙 秘密 解锁
🔓 解锁 开锁 开放
🔒 上锁 锁定 安全
🔏 签名锁 隐私 加密
🏃 跑步 运动 健身
🏃\u200D♂️ 男子跑步 慢跑 晨跑
🏃\u200D♀️ 女子跑步 慢跑 夜跑
🏋️ 举重 力量 健身房
🏋️\u200D♂️ 男子举重 撸铁 力量训练
🏋️\u200D♀️ 女子举重 撸铁 力量训练
🚴 骑行 自行车 单车
🚴\u200D♂️ 男子骑行 骑车 单车
🚴\u200D♀️ 女子骑行 骑车 单车
🏊 游泳 泳池 水上
🏊\u200D♂️ 男子游泳 泳池 划水
🏊\u200D♀️ 女子游泳 泳池 划水
⚽ 足球 踢球 球赛
🏀 篮球 投篮 球赛
🏈 橄榄球 美式足球 球赛
⚾ 棒球 投球 球赛
🥎 垒球 击球 球类
🎾 网球 球拍 球类
🏐 排球 扣球 球类
🏉 英式橄榄球 球赛 球类
🥏 飞盘 户外 投掷
🎱 台球 桌球 黑八
🪀 悠悠球 玩具 技巧
🏓 乒乓球 球拍 国球
🏸 羽毛球 球拍 挥拍
🏒 冰球 冰上 球棍
🏑 曲棍球 草地 球棍
🥍 长曲棍球 球棍 球类
🏏 板球 球拍 球类
🪃 回旋镖 投掷 户外
🥅 球门 射门 进球
⛳ 高尔夫 果岭 挥杆
🪁 风筝 放风筝 户外
🏹 射箭 弓箭 靶子
🎣 钓鱼 垂钓 鱼竿
🤿 潜水 浮潜 面罩
🥊 拳击 拳套 格斗
🥋 武术 道服 空手道
🤼 摔跤 角力 格斗
🤸 体操 侧手翻 柔韧
🤸\u200D♂️ 男子体操 翻滚 拉伸
🤸\u200D♀️ 女子体操 翻滚 拉伸
⛸️ 滑冰 冰鞋 花样滑冰
🥌 冰壶 冰上 运动
🎿 滑雪板 滑雪 雪场
⛷️ 滑雪 雪山 冬季
🏂 单板滑雪 雪板 冬季
🪂 跳伞 降落伞 极限
🏆 奖杯 冠军 胜利
🥇 金牌 第一 冠军
🥈 银牌 第二 亚军
🥉 铜牌 第三 季军
💊 药丸 吃药 药品
🏥 医院 看病 医疗
🩺 听诊器 体检 医生
💉 注射 疫苗 打针
🧘 冥想 瑜伽 放松
🧘\u200D♂️ 男子冥想 打坐 静心
🧘\u200D♀️ 女子冥想 打坐 静心
🧴 乳液 护肤 保湿
🧼 肥皂 洗手 清洁
🧹 扫帚 打扫 家务
🧽 海绵 清洗 刷碗
🧻 卫生纸 纸巾 日用
🩹 创可贴 伤口 包扎
🩸 血滴 献血 生理期
🩻 X光 拍片 骨骼
🫀 心脏 心率 器官
🫁 肺 呼吸 器官
🦷 牙齿 刷牙 口腔
🦴 骨头 骨骼 补钙
💪 肌肉 力量 强壮
🚶 步行 散步 走路
🚶\u200D♂️ 男子步行 散步 走路
🚶\u200D♀️ 女子步行 散步 走路
🧍 站立 站桩 起身
🧍\u200D♂️ 男子站立 站立 起身
🧍\u200D♀️ 女子站立 站立 起身
🧎 跪姿 拉伸 休息
🧎\u200D♂️ 男子跪姿 拉伸 跪坐
🧎\u200D♀️ 女子跪姿 拉伸 跪坐
🛌 睡觉 床 休息
🛌\u200D♂️ 男子睡觉 午睡 补觉
🛌\u200D♀️ 女子睡觉 午睡 补觉
🍎 苹果 水果 健康
🥗 沙拉 轻食 减脂
🥦 西兰花 蔬菜 健康
🥕 胡萝卜 蔬菜 维生素
🍇 葡萄 水果 甜
🫐 蓝莓 水果 护眼
🥝 猕猴桃 水果 维C
🍊 橘子 水果 维C
🍋 柠檬 水果 酸
🍓 草莓 水果 甜
🥒 黄瓜 蔬菜 清爽
🥬 青菜 蔬菜 绿叶
🎮 游戏 娱乐 电子游戏
🎲 骰子 桌游 运气
🎯 飞镖 靶心 目标
🎪 马戏 帐篷 演出
🎨 调色板 绘画 艺术
🎭 戏剧 面具 表演
🎤 麦克风 唱歌 K歌
🎧 耳机 听歌 音乐
🎬 电影 场记板 拍摄
📺 电视 追剧 节目
📻 收音机 广播 电台
🎸 吉他 弹琴 乐队
🎹 钢琴 键盘 弹奏
🎰 老虎机 游戏机 运气
🎳 保龄球 球馆 娱乐
🃏 扑克 小丑 纸牌
🀄 麻将 红中 棋牌
🎴 花札 纸牌 卡牌
🕹️ 摇杆 街机 游戏
🪄 魔术 魔杖 魔法
🎺 小号 乐器 吹奏
🎻 小提琴 乐器 演奏
🥁 鼓 打鼓 节奏
📽️ 放映机 电影 胶片
📷 相机 拍照 摄影
📸 闪光拍照 相机 自拍
📹 摄像机 录像 视频
🍽️ 餐具 用餐 吃饭
🍴 刀叉 用餐 西餐
🥄 勺子 汤匙 餐具
🍳 煎蛋 做饭 早餐
🥘 炖菜 锅 烹饪
🍲 火锅 汤 炖煮
🍱 便当 盒饭 午餐
🍜 拉面 面条 汤面
🍝 意面 意大利面 西餐
🍕 披萨 美食 快餐
🍔 汉堡 快餐 美食
🌮 塔可 墨西哥 卷饼
🌯 卷饼 墨西哥 肉卷
🥙 夹饼 皮塔饼 沙威玛
🧆 炸丸子 中东 素食
🥪 三明治 早餐 轻食
🌭 热狗 香肠 快餐
🍖 肉骨头 烤肉 肉食
🍗 鸡腿 炸鸡 肉食
🥩 牛排 肉块 蛋白质
🥓 培根 早餐 肉片
🍟 薯条 快餐 零食
🥣 碗 麦片 早餐
🍿 爆米花 电影 零食
🧂 盐 调味 咸
🧋 奶茶 珍珠奶茶 饮品
🥫 罐头 储备 食品
🍘 米饼 零食 日式
🍙 饭团 日式 午餐
🍚 米饭 吃饭 主食
🍛 咖喱饭 咖喱 主食
🍠 烤红薯 红薯 粗粮
🍢 关东煮 串串 小吃
🍣 寿司 日料 刺身
🍤 炸虾 天妇罗 海鲜
🍥 鱼板 拉面 日式
🥮 月饼 中秋 节日
🍡 团子 甜点 日式
🥟 饺子 水饺 面点
🥠 幸运饼干 签语饼 零食
🥡 外卖盒 外卖 打包
🍦 冰淇淋 甜筒 冷饮
🍧 刨冰 冰沙 夏天
🍨 冰激凌 雪糕 甜品
🍩 甜甜圈 甜点 下午茶
🍪 饼干 曲奇 零食
🎂 生日蛋糕 生日 庆祝
🍰 蛋糕 甜点 下午茶
🧁 纸杯蛋糕 烘焙 甜点
🥧 派 馅饼 烘焙
🍫 巧克力 甜食 零食
🍬 糖果 甜食 零食
🍭 棒棒糖 糖果 甜食
🍮 布丁 甜点 焦糖
🍯 蜂蜜 蜜罐 甜
🥛 牛奶 喝奶 早餐
☕ 咖啡 提神 饮品
🍵 茶 喝茶 饮品
🥤 饮料 果汁 吸管杯
🌱 幼苗 成长 发芽
🌿 草药 绿叶 植物
🍀 四叶草 幸运 好运
🌾 稻穗 麦子 丰收
🌻 向日葵 阳光 花朵
🌷 郁金香 春天 花朵
🌹 玫瑰 爱情 花朵
🌸 樱花 春天 花朵
🌺 扶桑花 热带 花朵
🌼 小花 雏菊 花朵
🌳 大树 自然 森林
🌲 松树 常青 森林
🌴 椰子树 热带 海岛
🌵 仙人掌 沙漠 多肉
☘️ 三叶草 绿植 幸运
🍁 枫叶 秋天 红叶
🍂 落叶 秋天 季节
🍃 树叶 微风 清新
🥀 枯萎 凋谢 花朵
💐 花束 送花 鲜花
🌽 玉米 粮食 丰收
🧄 大蒜 蒜头 调味
🧅 洋葱 蔬菜 调味
🍄 蘑菇 菌类 森林
🌰 栗子 坚果 秋天
🥜 花生 坚果 零食
🍞 面包 吐司 早餐
🥐 可颂 羊角包 烘焙
🥖 法棍 面包 烘焙
🫓 薄饼 烙饼 面食
🥨 椒盐卷饼 烘焙 零食
🥯 贝果 面包 早餐
🥞 松饼 煎饼 早餐
🧇 华夫饼 格子饼 早餐
🧀 奶酪 芝士 乳制品
🌍 地球 欧洲 非洲
🌎 地球 美洲 世界
🌏 地球 亚洲 世界
🌐 网络 全球 经纬
🗺️ 地图 世界地图 旅行
🧭 指南针 方向 导航
⛰️ 山 爬山 户外
🏔️ 雪山 高山 登山
🌋 火山 喷发 地理
🗻 富士山 山峰 风景
🏕️ 露营 帐篷 野外
🏖️ 沙滩 海边 度假
🏜️ 沙漠 荒漠 旅行
🏝️ 海岛 小岛 度假
🏞️ 国家公园 风景 山水
🏟️ 体育场 球场 比赛
🏗️ 施工 建筑 工地
🧱 砖块 砌墙 建材
🪨 岩石 石头 坚固
🪵 木头 木材 原木
🛖 小屋 茅屋 乡村
🏘️ 房屋 社区 住宅
🏚️ 老房子 旧屋 废墟
🔌 插头 电源 充电
🔋 电池 电量 能量
🔦 手电筒 照明 光
🕯️ 蜡烛 烛光 照明
📡 卫星天线 信号 通信
📼 录像带 磁带 复古
💾 软盘 保存 存储
💿 光盘 唱片 存储
📀 DVD 光盘 影碟
🖥️ 台式机 显示器 电脑
🖨️ 打印机 打印 办公
⌨️ 键盘 打字 输入
🖱️ 鼠标 点击 电脑
🖲️ 轨迹球 鼠标 控制
💽 迷你光盘 存储 数据
🎥 摄影机 拍摄 电影
🎞️ 胶片 电影 底片
📟 寻呼机 传呼 复古
📠 传真机 传真 办公
🎙️ 录音话筒 播客 录音
🎚️ 推子 调音 音量
🎛️ 调音台 旋钮 控制
⏱️ 秒表 计时 速度
⏲️ 计时器 定时 厨房
🕰️ 座钟 时钟 时间
🪔 油灯 灯 照明
📲 来电 手机 传输`;

/** The named emoji options: name, label and emoji, in order. */
export const NAMED_EMOJI_ROWS: ReadonlyArray<readonly [string, string, string]> = [
  ['briefcase', '工作', '💼'], ['books', '学习', '📚'], ['house', '生活', '🏠'], ['check', '完成', '✅'],
  ['memo', '笔记', '📝'], ['pin', '标记', '📌'], ['calendar', '日程', '📅'], ['alarm', '提醒', '⏰'],
  ['star', '重要', '⭐'], ['heart', '喜欢', '❤️'], ['fire', '热情', '🔥'], ['rocket', '目标', '🚀'],
  ['bulb', '灵感', '💡'], ['brain', '思考', '🧠'], ['target', '目标', '🎯'], ['trophy', '成就', '🏆'],
  ['medal', '奖励', '🏅'], ['sparkles', '闪光', '✨'], ['sun', '白天', '☀️'], ['moon', '夜晚', '🌙'],
  ['coffee', '咖啡', '☕'], ['tea', '茶', '🍵'], ['apple', '健康', '🍎'], ['rice', '吃饭', '🍚'], ['pizza', '美食', '🍕'],
  ['cake', '甜点', '🍰'], ['water', '喝水', '💧'], ['plant', '成长', '🌱'], ['flower', '花', '🌸'], ['tree', '自然', '🌳'],
  ['run', '跑步', '🏃'], ['bike', '骑行', '🚲'], ['swim', '游泳', '🏊'], ['yoga', '冥想', '🧘'], ['muscle', '健身', '💪'],
  ['soccer', '足球', '⚽'], ['basketball', '篮球', '🏀'], ['tennis', '网球', '🎾'], ['mountain', '爬山', '⛰️'],
  ['sleep', '睡眠', '😴'], ['car', '汽车', '🚗'], ['bus', '公交', '🚌'], ['train', '火车', '🚆'],
  ['airplane', '飞机', '✈️'], ['ship', '轮船', '🚢'], ['map', '地图', '🗺️'], ['hotel', '酒店', '🏨'],
  ['beach', '海边', '🏖️'], ['tent', '露营', '⛺'], ['camera', '摄影', '📷'], ['game', '游戏', '🎮'],
  ['movie', '电影', '🎬'], ['music', '音乐', '🎵'], ['headphone', '耳机', '🎧'], ['microphone', '唱歌', '🎤'],
  ['guitar', '吉他', '🎸'], ['dice', '桌游', '🎲'], ['puzzle', '拼图', '🧩'], ['paint', '绘画', '🎨'],
  ['party', '庆祝', '🎉'], ['money', '金钱', '💰'], ['card', '银行卡', '💳'], ['chart', '增长', '📈'],
  ['receipt', '账单', '🧾'], ['cart', '购物', '🛒'], ['gift', '礼物', '🎁'], ['bank', '银行', '🏦'], ['coin', '硬币', '🪙'],
  ['gem', '珍贵', '💎'], ['scale', '平衡', '⚖️'], ['phone', '手机', '📱'], ['mail', '邮件', '✉️'], ['chat', '聊天', '💬'],
  ['people', '团队', '👥'], ['handshake', '合作', '🤝'], ['megaphone', '通知', '📣'], ['bell', '铃声', '🔔'],
  ['link', '链接', '🔗'], ['lock', '安全', '🔒'], ['key', '钥匙', '🔑'], ['tool', '工具', '🛠️'], ['gear', '设置', '⚙️'],
  ['laptop', '电脑', '💻'], ['folder', '文件夹', '📁'], ['search', '搜索', '🔍'], ['package', '包裹', '📦'],
  ['trash', '清理', '🗑️'], ['battery', '能量', '🔋'], ['wifi', '网络', '📶'], ['shield', '保护', '🛡️'],
  ['smile', '开心', '😊'], ['laugh', '快乐', '😄'], ['cool', '酷', '😎'], ['thinking', '思考', '🤔'],
  ['cry', '难过', '😭'], ['angry', '生气', '😡'], ['love', '喜爱', '😍'], ['robot', 'AI', '🤖'], ['ghost', '有趣', '👻'],
  ['unicorn', '特别', '🦄'],
];
