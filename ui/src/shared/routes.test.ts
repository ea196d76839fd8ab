import { describe, expect, it } from 'vitest';
import { formatSize, installerLabel } from './format';
import { isRepoId, parseRepoAddress, repoFromHash } from './routes';

const part = (length: number, letter = 'a') => letter.repeat(length);

describe('isRepoId', () => {
  it.each([
    [`${part(120)}/${part(120)}`, true],
    [`${part(121)}/b`, false],
    [`a/${part(121)}`, false],
    ['a/.', false],
    ['a/..', false],
    ['a/...', true],
    ['a/.b', true],
    ['a.b/c', false],
    ['a/b/c', false],
    ['/b', false],
    ['a/', false],
    ['a_b-1/c.d_e-2', true],
  ])('%s is %s', (text, expected) => expect(isRepoId(text)).toBe(expected));
});

describe('parseRepoAddress', () => {
  it.each([
    ['git@github.com:Owner/Name.git', 'Owner/Name'],
    ['http://GitHub.com/o/r.git#readme', 'o/r'],
    ['  https://www.github.com/o/r/issues/3  ', 'o/r'],
    ['github.com/o/r?tab=readme', 'o/r'],
    ['https://github.com/sponsors/someone', null],
    ['https://github.com/Topics/cli', null],
    ['a/b', 'a/b'],
    ['a/b.GIT', 'a/b'],
    ['https://gitlab.com/o/r', null],
    ['录屏', null],
    ['https://github.com/o', null],
  ])('%s names %s', (text, expected) => expect(parseRepoAddress(text)).toBe(expected));
});

describe('repoFromHash', () => {
  it.each([
    ['#/repo/a/b', 'a/b'],
    ['#/repo/a/..', null],
    ['#/repo/', null],
    ['#/other/a/b', null],
  ])('%s gives %s', (hash, expected) => expect(repoFromHash(hash)).toBe(expected));
});

describe('formatSize', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1 KB'],
    [1536, '1.5 KB'],
    [2097152, '2 MB'],
    [1024 ** 3, '1 GB'],
    [5 * 1024 ** 4, '5120 GB'],
  ])('%d bytes read %s', (bytes, expected) => expect(formatSize(bytes)).toBe(expected));
});

describe('installerLabel', () => {
  it.each([
    ['App-1.2-arm64.dmg', 'DMG 磁盘映像', 'ARM64'],
    ['app-universal.dmg', 'DMG 磁盘映像', '通用'],
    ['tool_x86_64.zip', 'ZIP 压缩包', 'x64'],
    ['App-portable-win32.exe', '便携版 · EXE 可执行文件', 'x86'],
    ['notes.txt', '发布文件', ''],
    ['tool-install.exe', 'EXE 安装包', ''],
    ['tool-reinstall.exe', 'EXE 可执行文件', ''],
    ['tool-setup.exe', 'EXE 安装包', ''],
    ['tool.portableapp.zip', 'ZIP 压缩包', ''],
    ['app-arm64-x64.dmg', 'DMG 磁盘映像', '通用'],
    ['app-aarch64-intel.pkg', 'PKG 安装包', '通用'],
    ['app-x86.msi', 'MSI 安装包', 'x86'],
    ['app-x86_64.msi', 'MSI 安装包', 'x64'],
    ['app.msixbundle', 'MSIX 应用包', ''],
    ['README', '发布文件', ''],
  ])('%s is %s, %s', (file, kind, arch) => expect(installerLabel(file)).toEqual({ kind, arch }));
});
