import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { CatalogApp } from '../shell/types';
import { listCatalog, type CatalogItem } from './catalog';
import { markTerms } from './markTerms';
import { explainMatch, queryTokens, rankItems, searchIndex, splitCompound, tokenScore } from './search';

const mac = { macos: { file: true } };
const item = (fullName: string, title: string, summary: string, changes: Partial<CatalogApp> = {}): CatalogItem =>
  listCatalog([{ fullName, name: fullName.split('/')[1], title, summary, stars: 0, topics: [], downloads: mac, localCategory: 'other', ...changes }], 'macos')[0];

const siyuan = item('siyuan-note/siyuan', '思源笔记', '本地优先的个人知识管理工具');

describe('tokenScore', () => {
  const guide = item('a/guidebook', 'Guidebook', 'a book');
  const slide = item('a/slide', 'Slide', 'a deck');
  const ide = item('a/tool', 'Tool', 'an IDE', { description: 'an integrated ide' });
  it.each([
    ['exact name', siyuan, 'siyuan-note/siyuan', 10],
    ['the title', siyuan, '思源笔记', 10],
    ['an alias', siyuan, '思源', 8],
    ['the initials', siyuan, 'sybj', 8],
    ['a four-letter start of the spelling', siyuan, 'siyu', 8],
    ['a three-letter start fails the pinyin test yet begins the name', siyuan, 'siy', 7],
    ['a start of the title', siyuan, '思源笔', 7],
    ['buried in guidebook', guide, 'ide', 0],
    ['ending a name piece', slide, 'ide', 6],
    ['a word of the item', ide, 'ide', 5],
    ['two letters that are no word', guide, 'zz', 0],
    ['inside the summary', siyuan, '知识', 5],
    ['inside a phrase', siyuan, '双向', 4],
    ['inside the extra texts', item('a/b', 'B', 's', { description: 'written in rustlang' }), 'rustlang', 2],
    ['a compound of the summary', siyuan, '知识工具', 1],
    ['nothing', siyuan, 'photoshop', 0],
  ])('%s', (_, subject, token, score) => {
    expect(tokenScore(subject.search, token)).toBe(score);
  });
});

describe('splitCompound', () => {
  const video = item('a/v', 'V', '制作视频和剪辑音乐');
  const shot = item('a/s', 'S', '截图和标注');
  it.each([
    [video, '做视频', ['制作视频']],
    [shot, '截图软件', ['截图']],
    [video, '音乐剪辑', ['音乐', '剪辑']],
    [video, '做饭', []],
    [shot, '截图', []],
  ])('%s: %s', (subject, token, words) => expect(splitCompound(subject.search, token)).toEqual(words));
});

describe('queryTokens', () => {
  it.each([
    ['录屏app', ['录屏', 'app']],
    [' OBS直播 2k ', ['obs', '直播', '2k']],
    ['', []],
  ])('%s', (text, tokens) => expect(queryTokens(text)).toEqual(tokens));
});

describe('rankItems', () => {
  const iina = item('iina/iina', 'IINA', '视频播放器', { stars: 1 });
  const obs = item('obsproject/obs-studio', 'OBS Studio', '录制屏幕与直播', { stars: 900, license: 'GPL-2.0-only' });
  const kap = item('wulkano/Kap', 'Kap', '录制屏幕', { stars: 5, license: 'MIT', pushedAt: '2026-02-01' });
  const other = item('x/other', 'Other', '其他', { stars: 50, pushedAt: '2026-03-01' });
  const all = [other, kap, obs, iina];
  it('puts an exact title first with 12', () => {
    expect(rankItems(all, 'iina')[0].fullName).toBe('iina/iina');
  });
  it('ranks the options of a scenario that a brand names', () => {
    expect(rankItems(all, 'Bandicam').map((entry) => entry.fullName)).toEqual(['obsproject/obs-studio', 'wulkano/Kap']);
  });
  it('leaves out an item where one token scores 0', () => {
    expect(rankItems(all, 'iina zz')).toEqual([]);
  });
  it('takes the mean of the tokens and orders by rank before stars', () => {
    // obs: "obs" is a start of the title (7) and "录制" is in the summary (5): 6.
    // kap: "kap" equals a name (10), "录制" (5): 7.5.
    expect(rankItems([obs, kap], 'kap 录制').map((entry) => entry.fullName)).toEqual(['wulkano/Kap']);
    expect(rankItems([obs, kap], '录制').map((entry) => entry.fullName)).toEqual(['obsproject/obs-studio', 'wulkano/Kap']);
  });
  it('keeps everything with an empty query, in stable orders', () => {
    expect(rankItems(all, '  ').map((entry) => entry.title)).toEqual(['OBS Studio', 'Other', 'Kap', 'IINA']);
    expect(rankItems(all, '', 'recent').map((entry) => entry.title)).toEqual(['Other', 'Kap', 'OBS Studio', 'IINA']);
    expect(rankItems([siyuan, ...all], '', 'name').map((entry) => entry.title)).toEqual(['思源笔记', 'IINA', 'Kap', 'OBS Studio', 'Other']);
  });
  it('finds a joined pinyin of two tokens with 9', () => {
    expect(rankItems([siyuan, obs], 'si yuan').map((entry) => entry.fullName)).toEqual(['siyuan-note/siyuan']);
  });
});

describe('explainMatch', () => {
  it('names the brands for a scenario option', () => {
    const kap = item('wulkano/Kap', 'Kap', '录制屏幕', { license: 'MIT' });
    expect(explainMatch(kap, 'Bandicam')).toEqual({ terms: ['Bandicam'], detail: 'Bandicam / Camtasia 的开源替代 · 录制屏幕' });
  });
  it('puts the matched pinyin phrase in front and shows it', () => {
    expect(explainMatch(siyuan, 'sybj')).toEqual({ terms: ['思源笔记', 'sybj'], detail: '本地优先的个人知识管理工具' });
    expect(explainMatch(siyuan, 'shuangxianglianjie')).toEqual({
      terms: ['双向链接', 'shuangxianglianjie'],
      detail: '双向链接 · 本地优先的个人知识管理工具',
    });
  });
});

describe('markTerms', () => {
  it('marks every term, regular-expression characters included, as text', () => {
    const { container } = render(<p>{markTerms('C++ and c++ <b>', ['c++'])}</p>);
    expect([...container.querySelectorAll('mark')].map((mark) => mark.textContent)).toEqual(['C++', 'c++']);
    expect(container.querySelector('b')).toBeNull();
    expect(container.textContent).toBe('C++ and c++ <b>');
  });
  it('leaves the text alone without terms', () => {
    expect(markTerms('x', [])).toBe('x');
  });
});

describe('searchIndex', () => {
  it('builds its word set of names, summary and extra texts', () => {
    const index = searchIndex({ fullName: 'A/B-c', name: 'B-c', license: 'MIT', topics: ['c++'] }, 'Title', 'Sum', []);
    expect([...index.words].sort()).toEqual(['a', 'b', 'c', 'c++', 'mit', 'sum', 'title']);
  });
});
