// The usage scenarios of open-source alternatives: the commercial brands each replaces, further
// search terms, and its open-source options in order.

export interface ScenarioOption {
  repo: string;
  license: string;
  language: string;
  effort: string;
}

export interface Scenario {
  title: string;
  brands: readonly string[];
  terms: readonly string[];
  options: readonly ScenarioOption[];
}

const option = (repo: string, license: string, language: string, effort: string): ScenarioOption => ({
  repo,
  license,
  language,
  effort,
});

export const scenarios: readonly Scenario[] = [
  {
    title: '笔记与知识库',
    brands: ['Notion', '印象笔记'],
    terms: ['Evernote', '笔记', '知识库', '个人知识管理', '记笔记'],
    options: [
      option('siyuan-note/siyuan', 'AGPL-3.0', '简体中文', '需适应'),
      option('AppFlowy-IO/AppFlowy', 'AGPL-3.0', '简体中文', '较容易'),
    ],
  },
  {
    title: '下载管理',
    brands: ['迅雷', 'IDM'],
    terms: ['Internet Download Manager', '下载器', '多线程下载', '下载队列'],
    options: [
      option('GopeedLab/gopeed', 'GPL-3.0', '简体中文', '较容易'),
      option('amir1376/ab-download-manager', 'Apache-2.0', '简体中文', '较容易'),
    ],
  },
  {
    title: '远程协助',
    brands: ['TeamViewer', 'AnyDesk'],
    terms: ['向日葵', '向日葵远程控制', '远程桌面', '远程控制', '远控'],
    options: [option('rustdesk/rustdesk', 'AGPL-3.0', '简体中文', '较容易')],
  },
  {
    title: '文档与表格',
    brands: ['Microsoft Office', 'WPS'],
    terms: ['Word', 'Excel', 'PowerPoint', 'Office', 'Microsoft 365', 'WPS Office', '办公套件', '编辑文档', '电子表格'],
    options: [option('ONLYOFFICE/DesktopEditors', 'AGPL-3.0-only', '简体中文', '较容易')],
  },
  {
    title: '屏幕录制',
    brands: ['Bandicam', 'Camtasia'],
    terms: ['班迪录屏', '录屏', '屏幕录像', '录制屏幕', '录教程'],
    options: [
      option('obsproject/obs-studio', 'GPL-2.0-only', '简体中文', '需适应'),
      option('ShareX/ShareX', 'GPL-3.0-only', '简体中文', '较容易'),
      option('wulkano/Kap', 'MIT', '中文待核实', '较容易'),
    ],
  },
  {
    title: '待办与计时',
    brands: ['Todoist', '滴答清单'],
    terms: ['TickTick', '任务规划', '任务管理', '待办事项', '番茄钟', '时间追踪'],
    options: [option('super-productivity/super-productivity', 'MIT', '中文翻译', '需适应')],
  },
  {
    title: 'Markdown 写作',
    brands: ['Typora', 'iA Writer'],
    terms: ['Markdown', '写论文', 'Markdown 编辑', '长文写作'],
    options: [option('Zettlr/Zettlr', 'GPL-3.0', '简体中文', '需适应')],
  },
  {
    title: '剪贴板历史',
    brands: ['Paste', 'PasteBot'],
    terms: ['剪切板', '复制历史', '剪贴板管理'],
    options: [
      option('hluk/CopyQ', 'GPL-3.0-or-later', '简体中文', '需适应'),
      option('p0deje/Maccy', 'MIT', '简体中文', '较容易'),
    ],
  },
  {
    title: '压缩与解压',
    brands: ['WinRAR', 'WinZip'],
    terms: ['解压', '压缩包', '解压缩', 'RAR 解压'],
    options: [option('peazip/PeaZip', 'LGPL-3.0-only', '简体中文', '较容易')],
  },
  {
    title: '视频剪辑',
    brands: ['Premiere Pro', '剪映'],
    terms: ['Adobe Premiere Pro', 'Premiere', 'CapCut', '剪视频', '视频编辑'],
    options: [option('mltframework/shotcut', 'GPL-3.0-or-later', '简体中文', '需适应')],
  },
  {
    title: 'RAW 照片处理',
    brands: ['Lightroom'],
    terms: ['Adobe Lightroom', 'Lightroom Classic', 'RAW 调色', '照片后期', '修照片'],
    options: [option('darktable-org/darktable', 'GPL-3.0-only', '中文翻译', '需学习')],
  },
  {
    title: '三维建模',
    brands: ['SOLIDWORKS', 'Fusion 360'],
    terms: ['机械制图', '参数化建模', '工程制图', '3D 建模'],
    options: [option('FreeCAD/FreeCAD', 'LGPL-2.1', '简体中文', '需学习')],
  },
  {
    title: 'Mac 虚拟机',
    brands: ['Parallels Desktop', 'VMware Fusion'],
    terms: ['Parallels', '虚拟机', '系统模拟'],
    options: [option('utmapp/UTM', 'Apache-2.0', '中文翻译', '需学习')],
  },
];
