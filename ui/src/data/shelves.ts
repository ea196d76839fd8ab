// The explore view's editor's picks and shelves. Projects the lists name by display name carry
// the repository that the public data gives for them; Easydict has none there and is left out.

export const carouselEntries: readonly { repo: string; picture: string; text: string }[] = [
  { repo: 'lively-community/lively', picture: '/lively.webp', text: '把喜欢的视频、动图或网页变成动态桌面。' },
  { repo: 'microsoft/PowerToys', picture: '/power.webp', text: '从窗口分区到屏幕取色，让常用操作更顺手。' },
  { repo: 'qier222/YesPlayMusic', picture: '/music.webp', text: '用简洁的桌面播放器听歌、看歌词、收藏歌单。' },
];

export const shelfLabels = {
  picks: '精选应用',
  arrivals: '近期上架',
  essentials: '装机必备',
  recent: '近期活跃',
} as const;

export const macPicks = [
  'iina/iina',
  'p0deje/Maccy',
  'exelban/stats',
  'MonitorControl/MonitorControl',
  'utmapp/UTM',
  'pqrs-org/Karabiner-Elements',
  'CodeEditApp/CodeEdit',
  'Homebrew/brew',
];

export const generalPicks = [
  'microsoft/PowerToys',
  'rustdesk/rustdesk',
  'siyuan-note/siyuan',
  'Flow-Launcher/Flow.Launcher',
  'GopeedLab/gopeed',
  'qier222/YesPlayMusic',
  'microsoft/terminal',
  'Genymobile/scrcpy',
  'team-spotube/spotube',
  'localsend/localsend',
  'ShareX/ShareX',
  'obsproject/obs-studio',
  'FreeCAD/FreeCAD',
  'pbatard/rufus',
  'marktext/marktext',
];

export const essentialsList: Readonly<Record<string, readonly string[]>> = {
  macos: [
    'iina/iina',
    'p0deje/Maccy',
    'MonitorControl/MonitorControl',
    'siyuan-note/siyuan',
    'rustdesk/rustdesk',
    'exelban/stats',
    'Homebrew/brew',
    'marktext/marktext',
  ],
};

export const arrivalsCaption = '按本机首次收录时间排列，首次使用时包含已有目录，同批按星标排序。';
