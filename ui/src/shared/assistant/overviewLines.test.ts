import { describe, expect, it } from 'vitest';
import { listCatalog } from '../catalog';
import { overviewLines } from './overviewLines';

// Two apps as the built-in catalog holds them (their keys that the overview reads).
const peazip = {
  fullName: 'peazip/PeaZip',
  name: 'PeaZip',
  stars: 0,
  license: 'LGPL-3.0-only',
  summary: null,
  description: 'Free file archiver utility and open source file compression and encryption tool supporting 200+ formats.',
  topics: [],
  downloads: {
    windows: { name: 'peazip_portable-11.2.0.WIN64.zip', size: 0, file: true },
    macos: { name: '', size: 0, file: true },
  },
};
const freecad = {
  fullName: 'FreeCAD/FreeCAD',
  stars: 0,
  license: 'LGPL-2.1-or-later',
  description: 'FreeCAD is an open-source 3D parametric modeler',
  topics: [],
  downloads: { windows: { name: 'FreeCAD_1.1.3-Windows-x86_64-py311.7z', size: 0, file: true }, macos: { name: '', size: 0, file: true } },
};

const item = (app: Record<string, unknown>) => listCatalog([app as never], 'macos')[0];
const labels = (lines: { label: string }[]) => lines.map((line) => line.label);

describe('overviewLines', () => {
  it('tells an alternatives option in the order of its lines', () => {
    const shown = item(peazip);
    expect(overviewLines(shown)).toEqual([
      { label: '主要用途', text: shown.summary },
      { label: '主要功能', text: '压缩解压、文件加密' },
      { label: '使用参考', text: '简体中文 · 上手难度 · 较容易' },
      { label: '迁移提醒', text: '内置工具可解压 RAR。需要新建 RAR 时，请先确认对方能否改收 ZIP 或 7Z。' },
      { label: '目录文件', text: 'Windows · 便携版 · ZIP 压缩包，macOS · 发布文件' },
      { label: '许可证', text: 'LGPL-3.0-only' },
    ]);
  });

  it('gives a project with usage steps its first step, in any letter case', () => {
    const lines = overviewLines(item({ ...freecad, fullName: 'freecad/FREECAD' }));
    expect(lines.find((line) => line.label === '如何上手')?.text).toBe(
      '新建文档，切换到零件设计工作台，创建实体并选择一个平面绘制草图。先画一个闭合矩形，标注边长，关闭草图后使用凸台工具拉伸成实体。',
    );
    // Its catalog licence is not the option's: no alternatives lines.
    expect(labels(lines)).toEqual(['主要用途', '主要功能', '如何上手', '目录文件', '许可证']);
  });

  it.each([
    { case: 'a licence other than the option\'s', change: { license: 'GPL-3.0' }, gone: ['使用参考', '迁移提醒'] },
    { case: 'licence NOASSERTION', change: { license: 'NOASSERTION' }, gone: ['许可证', '使用参考', '迁移提醒'] },
    { case: 'licence NOASSERTION of a project that is no option', base: freecad, change: { license: 'NOASSERTION' }, gone: ['许可证'] },
    { case: 'an empty licence', change: { license: '' }, gone: ['许可证', '使用参考', '迁移提醒'] },
    { case: 'no licence', change: { license: null }, gone: ['许可证', '使用参考', '迁移提醒'] },
    { case: 'a summary naming every feature tag', change: { summary: '压缩解压，支持文件加密' }, gone: ['主要功能'] },
    { case: 'no downloadable file', change: { downloads: { macos: { name: 'x.dmg', file: false } } }, gone: ['目录文件'] },
  ])('leaves lines out for $case', ({ base = peazip, change, gone }) => {
    const full = labels(overviewLines(item(base)));
    const shown = overviewLines({ ...item(base), ...change });
    expect(labels(shown)).toEqual(full.filter((label) => !gone.includes(label)));
  });

  it('keeps the feature tags the summary does not name, and the files in platform order', () => {
    const shown = {
      ...item(peazip),
      summary: '压缩解压工具',
      downloads: { macos: { name: 'PeaZip-arm64.dmg', file: true }, windows: { name: 'peazip-setup.exe', file: true } },
    };
    const lines = overviewLines(shown);
    expect(lines.find((line) => line.label === '主要功能')?.text).toBe('文件加密');
    expect(lines.find((line) => line.label === '目录文件')?.text).toBe('Windows · EXE 安装包，macOS · DMG 磁盘映像');
  });
});
