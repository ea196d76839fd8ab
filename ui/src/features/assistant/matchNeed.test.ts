import { describe, expect, it } from 'vitest';
import { alternativePairs } from '../../data';
import { listCatalog, type CatalogItem } from '../../shared/catalog';
import type { CatalogApp } from '../../shell/types';
import { catalogPick, dropExcluded, matchNeed, normalizeNeed, withinOneEdit } from './matchNeed';
import { needRewrites } from './needRewrites';

const app = (fullName: string, title: string, summary: string, stars: number, changes: Partial<CatalogApp> = {}): CatalogApp => ({
  fullName,
  name: fullName.split('/')[1],
  title,
  summary,
  stars,
  topics: [],
  downloads: { macos: { file: true } },
  localCategory: 'other',
  ...changes,
});

const catalog = (apps: CatalogApp[]): CatalogItem[] => listCatalog(apps, 'macos');

const items = catalog([
  app('siyuan-note/siyuan', '思源笔记', '', 900, { license: 'AGPL-3.0' }),
  app('AppFlowy-IO/AppFlowy', 'AppFlowy', '在一处写文档、管理任务和数据库', 800, { license: 'AGPL-3.0' }),
  app('a/notion-export', 'Notion Export', '把 Notion 页面导出为 Markdown', 700),
  app('rustdesk/rustdesk', 'RustDesk', '远程桌面和远程协助工具', 600, { license: 'AGPL-3.0' }),
  app('obsproject/obs-studio', 'OBS Studio', '录制屏幕和直播推流', 500, { license: 'GPL-2.0-only' }),
  app('wulkano/Kap', 'Kap', '把屏幕录制成视频和 GIF', 400, { license: 'MIT' }),
  app('ShareX/ShareX', 'ShareX', '截图与录屏，自动上传', 300, { license: 'GPL-3.0-only' }),
  app('ksnip/ksnip', 'ksnip', '截图并添加标注', 250),
  app('p0deje/Maccy', 'Maccy', '记住复制过的内容', 200, { license: 'MIT' }),
  app('jeffvli/feishin', 'Feishin', '连接自建服务器的音乐播放器', 150),
  app('iina/iina', 'IINA', '', 100),
  app('a/fetch', 'Fetch', '支持多线程的下载工具', 20),
  app('Zettlr/Zettlr', 'Zettlr', '用 Markdown 写作和整理文献', 50, { license: 'GPL-3.0-or-later' }),
]);

const byName = (name: string) => items.find((item) => item.fullName === name) as CatalogItem;
const titles = (results: { item: CatalogItem }[]) => results.map((result) => result.item.title);

describe('needRewrites', () => {
  // One phrase of our own per rule; each must be caught by its rule and by none before it.
  it.each([
    [1, '耳机和音箱\n怎么快速切换'],
    [2, '开会的时候\n想要实时翻译对方说的话'],
    [3, 'compare two folders\nand show the diff'],
    [4, 'rip a cd\nto flac'],
    [5, '帮我整理会议纪要'],
    [6, '找出电脑里重复的照片'],
    [7, '久坐提醒'],
    [8, '用手机当电脑的触控板'],
    [9, '防止电脑休眠'],
    [10, '隐藏菜单栏图标'],
    [11, '给每个应用单独调音量'],
    [12, '打字的时候有只猫跟着敲'],
    [13, '录屏时显示按键'],
    [14, '找回之前复制过的内容'],
    [15, '远程帮忙看看爸妈的电脑'],
    [16, '有没有能放歌的软件'],
    [17, '随手记一些想法'],
    [18, '保存屏幕画面'],
    [19, '看漫画'],
    [20, '追番用什么'],
    [21, '邮箱和日历放一起'],
    [22, '收发邮件的客户端'],
    [23, '扫描纸质文件后识别成 pdf'],
    [24, '把 gif 逐帧编辑'],
    [25, '帮我管理密码'],
    [26, '制作启动 u 盘'],
    [27, 'raw 照片调色'],
    [28, '好用的 git gui'],
    [29, '编辑 epub 的元数据'],
    [30, '批量缩放照片'],
    [31, 'menu bar cpu monitor'],
    [32, '清理 xcode 缓存'],
    [33, 'clipboard history manager'],
    [34, '把安卓手机投到电脑上'],
    [35, '录制教学视频'],
    [36, '截图后把文字提取出来'],
    [37, '识别图片里的字'],
    [38, '把录音转成文字'],
    [39, '下载磁力链接'],
    [40, '局域网互传文件'],
    [41, '看电影用哪个播放器'],
    [42, '想剪辑视频'],
    [43, '压缩图片体积'],
    [44, '合并几个 pdf'],
  ])('rule %i: %s', (rule, phrase) => {
    expect(needRewrites.findIndex(([pattern]) => pattern.test(phrase)) + 1).toBe(rule);
  });

  // A line break stops "." after the first four rules; a word boundary keeps "git" whole.
  it.each(['会议\n整理', 'digit guide', 'clipboards'])('no rule: %j', (phrase) => {
    expect(needRewrites.findIndex(([pattern]) => pattern.test(phrase))).toBe(-1);
  });
});

describe('normalizeNeed', () => {
  it.each([
    ['  ＷＩＮＤＯＷＳ？！。 ', 'windows'],
    ['剪切版历史？', '剪贴板历史'],
    ['隐藏菜但栏，调音亮！', '隐藏菜单栏,调音量'],
    ['几个?问号?', '几个?问号'],
  ])('%j', (text, normal) => expect(normalizeNeed(text)).toBe(normal));
});

describe('withinOneEdit', () => {
  it.each([
    ['zettlr', 'zettlr', true],
    ['zettlr', 'zettrl', true],
    ['zettlr', 'ezttlr', true],
    ['zettlr', 'zettl', true],
    ['zettlr', 'zetttlr', true],
    ['zettlr', 'zextlr', true],
    ['zettlr', 'ztetrl', false],
    ['zettlr', 'zetlrt', false],
    ['zettlr', 'zet', false],
    ['zettlr', 'xettlq', false],
  ])('%s / %s', (a, b, near) => {
    expect(withinOneEdit(a, b)).toBe(near);
    expect(withinOneEdit(b, a)).toBe(near);
  });
});

describe('catalogPick', () => {
  it('gives an option the fit text only under the option licence', () => {
    const rustdesk = byName('rustdesk/rustdesk');
    expect(catalogPick(rustdesk).reason).toBe(alternativePairs['rustdesk/rustdesk'].fit);
    const relicensed = catalog([app('rustdesk/rustdesk', 'RustDesk', '远程桌面和远程协助工具', 1, { license: 'MIT' })])[0];
    expect(catalogPick(relicensed).reason).toBe('远程桌面和远程协助工具');
  });
});

describe('dropExcluded', () => {
  const gone = (text: string) => {
    const left = dropExcluded(normalizeNeed(text), items);
    return items.filter((item) => !left.includes(item)).map((item) => item.title);
  };
  it.each([
    ['除了思源笔记，还有什么', ['思源笔记']],
    ['不要推荐 kap 和 ksnip', ['Kap', 'ksnip']],
    ['除了 obs 还有什么录屏软件', ['OBS Studio']],
    ['排除掉：「ShareX」', ['ShareX']],
    ['kap、ksnip 除外，推荐录屏软件', ['Kap', 'ksnip']],
    // A name that excludes nothing ends its own part only.
    ['不要 foo、kap，不要 obs，找录屏软件', ['OBS Studio']],
    // "kapx" runs on past the name "kap" and so names a different word.
    ['不要 kapx', []],
    ['除了 zettlr2 之外', []],
  ])('%s', (text, excluded) => expect(gone(text)).toEqual(excluded));

  it('never takes an item without a name for a prefix of every text', () => {
    const nameless = catalog([{ ...app('a/tool', 'Tool', '', 1), name: undefined }]);
    expect(dropExcluded(normalizeNeed('除了思源笔记'), [...items, ...nameless])).toEqual(
      [...items, ...nameless].filter((item) => item.title !== '思源笔记'),
    );
    expect(titles(matchNeed([...items, ...nameless], '只要 kap'))).toEqual(['Kap']);
  });
});

describe('matchNeed', () => {
  it.each(['不需要找任何东西', '不要推荐任何软件', '不用找软件', '免费', 'windows', 'macOS', '??', '？！。', '', '   '])(
    'nothing for %j',
    (need) => expect(matchNeed(items, need)).toEqual([]),
  );

  it('corrects 剪切版 before matching', () => {
    expect(titles(matchNeed(items, '剪切版'))).toEqual(['Maccy']);
    expect(titles(matchNeed(items, '剪贴板'))).toEqual(['Maccy']);
  });

  it('answers a brand with the options the catalog holds, each with its fit text, and nothing else', () => {
    const results = matchNeed(items, '我想找 Notion 的开源替代品');
    expect(results).toEqual(
      ['siyuan-note/siyuan', 'AppFlowy-IO/AppFlowy'].map((repo) => ({
        item: byName(repo),
        reason: alternativePairs[repo.toLowerCase()].fit,
      })),
    );
    // The catalog holds no option of 下载管理: nothing, though an item would match 下载器.
    expect(matchNeed(items, '有没有迅雷的替代，要一个下载器')).toEqual([]);
    expect(titles(matchNeed(items, '要一个下载器'))).toEqual(['Fetch']);
    expect(matchNeed(items, '替代 TeamViewer')).toEqual([
      { item: byName('rustdesk/rustdesk'), reason: alternativePairs['rustdesk/rustdesk'].fit },
    ]);
  });

  it('keeps an exclusion through the scenario step', () => {
    expect(titles(matchNeed(items, '除了 rustdesk，还有什么 teamviewer 替代'))).toEqual([]);
  });

  it('ranks an everyday phrasing by its rewrite', () => {
    expect(titles(matchNeed(items, '有没有能放歌的软件'))).toEqual(['Feishin', 'IINA']);
  });

  it('drops an excluded item from the later steps', () => {
    expect(titles(matchNeed(items, '除了 obs 还有什么录屏软件'))).toEqual(['Kap', 'ShareX']);
    expect(titles(matchNeed(items, '不要 foo、kap，不要 obs，找录屏软件'))).toEqual(['Kap', 'ShareX']);
  });

  it('returns the one title a long word misspells by one edit', () => {
    expect(titles(matchNeed(items, 'zettrl'))).toEqual(['Zettlr']);
    expect(titles(matchNeed(items, 'Zetlr'))).toEqual(['Zettlr']);
    expect(matchNeed(items, 'zxttrl')).toEqual([]);
  });

  it('answers only the named project when only it is wanted', () => {
    expect(titles(matchNeed(items, '只要 kap，不要替代'))).toEqual(['Kap']);
    expect(matchNeed(items, '只要 screenflick，不要 mac 上的其他')).toEqual([]);
  });

  it('counts 笔记 only where it is not 笔记本', () => {
    expect(titles(matchNeed(items, '想找个记笔记的软件'))).toEqual(['思源笔记']);
    expect(titles(matchNeed(items, '笔记本电脑风扇太吵'))).not.toContain('思源笔记');
  });

  it('falls back to the Han pairs of the summaries', () => {
    expect(titles(matchNeed(items, '想把屏幕上的操作录制下来'))).toEqual(['OBS Studio', 'Kap']);
    // After 录制 the scan moves past both characters, so 制屏 is never a pair.
    expect(matchNeed(items, '能录制屏么')).toEqual([]);
  });

  it('answers several needs best first per piece, then the rest, each once, at most 8', () => {
    const many = catalog([
      ...[0, 1, 2, 3, 4, 5].map((n) => app(`r/rec${n}`, `Rec${n}`, '录制屏幕', 100 - n)),
      ...[0, 1, 2, 3, 4, 5].map((n) => app(`s/shot${n}`, `Shot${n}`, '截图并标注', 50 - n)),
      app('ShareX/ShareX', 'ShareX', '截图与录屏，自动上传', 75),
    ]);
    expect(titles(matchNeed(many, '分别找录屏和截图的软件'))).toEqual([
      'Rec0',
      'ShareX',
      'Rec1',
      'Rec2',
      'Rec3',
      'Rec4',
      'Rec5',
      'Shot0',
    ]);
    expect(titles(matchNeed(items, '分别找录屏和截图的软件'))).toEqual(['OBS Studio', 'ShareX', 'Kap', 'ksnip']);
  });
});
