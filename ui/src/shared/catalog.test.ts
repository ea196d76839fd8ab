import { describe, expect, it } from 'vitest';
import type { CatalogApp, Charts } from '../shell/types';
import { applyChartStars, autoGroups, autoGroupsRemembered, curatedTitle, featureTags, listCatalog, similarApps, starText } from './catalog';

const mac = { macos: { file: true, name: '', url: 'u', size: 0 } };
const app = (changes: Partial<CatalogApp> = {}): CatalogApp => ({
  fullName: 'o/n',
  name: 'n',
  stars: 5,
  description: '',
  topics: [],
  downloads: mac,
  pushedAt: '2026-01-01T00:00:00Z',
  ...changes,
});
const chart = (entries: Charts['entries']): Charts => ({ entries, checked: 0, next: 0, warning: '' });

describe('listCatalog', () => {
  it('keeps what this platform can use', () => {
    const windowsOnly = app({ fullName: 'w/only', downloads: { windows: { file: true } } });
    const framework = app({ fullName: 'w/framework', downloads: {}, github: true, access: '开发框架' });
    const noAccess = app({ fullName: 'w/none', downloads: {}, github: true, access: '' });
    const items = listCatalog([windowsOnly, framework, noAccess, app()], 'macos');
    expect(items.map((item) => item.fullName)).toEqual(['w/framework', 'o/n']);
  });

  it('takes an empty text as a value and only a missing or null key falls through', () => {
    const [empty] = listCatalog([app({ title: '', summary: '', description: 'd' })], 'macos');
    expect([empty.title, empty.summary]).toEqual(['', '']);
    const [missing] = listCatalog([app({ title: null as never, description: 'd' })], 'macos');
    expect([missing.title, missing.summary]).toEqual(['n', 'd']);
  });

  it('lays the curated override over the record', () => {
    const [item] = listCatalog([app({ fullName: 'IINA/iina', title: 'x', summary: 'y', localCategory: 'games' })], 'macos');
    expect([item.title, item.summary, item.groups]).toEqual(['IINA', '为 Mac 设计的视频和音乐播放器', ['media']]);
    expect(item.projectIssue).toBeUndefined();
    expect('projectIssue' in item).toBe(true);
  });

  it.each([
    [{ localCategory: 'media', topics: ['git'] }, ['media']],
    [{ localCategory: 'music', topics: ['git'] }, ['developer']],
    [{ manifest: 'm', categories: ['productivity', 'ai'] }, ['productivity']],
    [{ categories: ['productivity'], topics: ['git'] }, ['developer']],
  ])('takes its category from %j', (changes, groups) => {
    expect(listCatalog([app(changes as Partial<CatalogApp>)], 'macos')[0].groups).toEqual(groups);
  });
});

describe('autoGroups', () => {
  it.each([
    [['terminal', 'git'], 'a video player', ['developer']],
    [['terminal'], 'a video player', ['developer', 'media']],
    [[], 'nothing to see', ['other']],
    [['chat'], 'Photo gallery', ['communication', 'graphics']],
    [[], 'notes and video', ['productivity', 'media']],
    [['Terminal'], '', ['developer']],
    [['chat', 'git'], '', ['developer', 'communication']],
  ])('topics %j and %s give %j', (topics, description, expected) => {
    expect(autoGroups({ fullName: `t/${description}`, topics, description })).toEqual(expected);
  });

  it('counts at most two different words of a pattern: four media words score 2, below one topic', () => {
    expect(autoGroups({ fullName: 'a/b', topics: ['notes'], description: 'music audio video player' })).toEqual(['productivity', 'media']);
  });

  it('forgets everything once more than 5000 answers are held', () => {
    for (let at = 0; at <= 5001; at++) autoGroups({ fullName: `m/${at}`, topics: [], description: '' });
    expect(autoGroupsRemembered()).toBeLessThanOrEqual(5001);
    autoGroups({ fullName: 'm/again', topics: [], description: '' });
    expect(autoGroupsRemembered()).toBeLessThan(5000);
  });
});

describe('applyChartStars', () => {
  const generatedAt = '2026-06-01T00:00:00.000Z';
  const before = Date.parse(generatedAt) / 1000 - 10;
  const entry = { stars: 99, pushedAt: '2026-05-31T00:00:00Z', at: before };
  it.each([
    ['an older entry leaves a curated app', app(), 5],
    ['an older entry still changes an app with a manifest', app({ manifest: 'm' }), 99],
    ['a newer entry changes a curated app', app(), 99, Date.parse(generatedAt) / 1000 + 10],
    ['no entry leaves it', app({ fullName: 'x/y' }), 5],
  ])('%s', (_, given, stars, at = before) => {
    const [result] = applyChartStars([given], generatedAt, chart({ 'o/n': { ...entry, at } }));
    expect(result.stars).toBe(stars);
    if (stars === 99) expect(result.pushedAt).toBe(entry.pushedAt);
  });
});

describe('featureTags', () => {
  it('takes the topics in order without repeats, at most three', () => {
    const topics = ['video-player', 'music-player', 'video-player', 'ocr', 'screenshot'];
    expect(featureTags({ fullName: 'a/b', topics })).toEqual(['视频播放', '音乐播放', '文字识别']);
    expect(featureTags({ fullName: 'IINA/IINA', topics })).toEqual(['视频播放', '加载字幕', '画中画']);
  });
});

describe('starText', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [1000, '1k'],
    [1049, '1k'],
    [1050, '1.1k'],
    [1500, '1.5k'],
    [20125, '20.1k'],
    [20150, '20.2k'],
    [999950, '1000k'],
  ])('%d reads %s', (count, text) => expect(starText(count)).toBe(text));
});

describe('similarApps', () => {
  const listed = (fullName: string, summary: string, topics: string[], stars: number) =>
    listCatalog([app({ fullName, name: fullName.split('/')[1], title: fullName, summary, topics, stars })], 'macos')[0];
  it('scores shared tags, the same first tag and alias phrases, then stars', () => {
    const subject = listed('a/player', '视频播放器', ['video-player', 'music-player'], 1);
    const sameFirst = listed('b/first', 'x', ['video-player'], 1);
    const both = listed('c/both', 'x', ['music-player', 'video-player'], 1);
    const alias = listed('d/alias', '本地视频播放器', [], 50);
    const aliasMore = listed('e/alias', '视频播放器', [], 60);
    const none = listed('f/none', '记账', ['finance'], 999);
    const result = similarApps(subject, [subject, none, alias, sameFirst, both, aliasMore]);
    // both: 3 × 2 shared; first: 3 + 2 for the first tag; the alias items: phrases only.
    expect(result.map((entry) => entry.fullName)).toEqual(['c/both', 'b/first', 'e/alias']);
  });
});

describe('curatedTitle', () => {
  it.each([
    ['IINA/IINA', 'IINA'],
    ['o/some-tool', 'some-tool'],
  ])('%s reads %s', (repo, title) => expect(curatedTitle(repo)).toBe(title));
});
