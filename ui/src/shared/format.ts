// Byte counts and release file names as the interface writes them.

const units = ['B', 'KB', 'MB', 'GB'];

export function formatSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  const unit = Math.min(3, Math.floor(Math.log(bytes) / Math.log(1024)));
  const value = (bytes / 1024 ** unit).toFixed(1).replace(/\.0$/, '');
  return `${value} ${units[unit]}`;
}

const kinds: Record<string, string> = {
  msi: 'MSI 安装包',
  msix: 'MSIX 应用包',
  msixbundle: 'MSIX 应用包',
  appx: 'AppX 应用包',
  appxbundle: 'AppX 应用包',
  dmg: 'DMG 磁盘映像',
  pkg: 'PKG 安装包',
  zip: 'ZIP 压缩包',
};

// A word stands alone when no ASCII letter or digit touches it on either side.
const alone = (word: string) => new RegExp(`(?<![a-z0-9])(?:${word})(?![a-z0-9])`);
const armWords = alone('aarch64|arm[-_]?64e?|apple[-_]?silicon|silicon');
const intelWords = alone('x86[-_.]?64|amd64|x64|intel|win64|windows-64|macos-64');
const universal = /(?:^|[-_. ])universal2?(?![a-z0-9])/;
const x86 = /(?:^|[-_. ])(?:win32|i386|i686|x86)(?![a-z0-9])/;
const portable = /(?:^|[-_. ])portable(?:$|[-_. ])/;
const installs = /setup|installer|[-_.]install(?![a-z0-9])/;

// The kind of a release file and its processor, as labels; `arch` is empty when none shows.
export function installerLabel(file: string): { kind: string; arch: string } {
  const name = file.toLowerCase();
  const dot = name.lastIndexOf('.');
  const extension = dot < 0 ? name : name.slice(dot + 1);
  let kind = kinds[extension] ?? '发布文件';
  if (extension === 'exe') kind = installs.test(name) ? 'EXE 安装包' : 'EXE 可执行文件';
  if (portable.test(name)) kind = `便携版 · ${kind}`;
  const arm = armWords.test(name);
  const intel = intelWords.test(name);
  let arch = '';
  if (universal.test(name) || (arm && intel)) arch = '通用';
  else if (arm) arch = 'ARM64';
  else if (intel) arch = 'x64';
  else if (x86.test(name)) arch = 'x86';
  return { kind, arch };
}
