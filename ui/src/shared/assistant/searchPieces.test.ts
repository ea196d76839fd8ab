import { describe, expect, it } from 'vitest';
import { AnswerCache } from './answerCache';
import { checkPicks, noPicks } from './checkPicks';
import { cutText } from './cutText';
import { searchInput } from './searchInput';

const family = '👨‍👩‍👧'; // one cluster of 8 units
const accent = 'e\u0301'; // one cluster of 2 units

describe('cutText', () => {
  it.each([
    { name: 'a text at the limit stays whole', text: 'a'.repeat(160), cut: 'a'.repeat(160) },
    { name: 'an emoji holding unit 160 goes whole', text: 'a'.repeat(158) + family, cut: 'a'.repeat(158) },
    { name: 'an emoji ending at the limit stays', text: 'a'.repeat(152) + family + 'b', cut: 'a'.repeat(152) + family },
    { name: 'a combining mark at unit 160 takes its letter', text: 'a'.repeat(159) + accent + 'b', cut: 'a'.repeat(159) },
    { name: 'a letter with its mark ending at the limit stays', text: 'a'.repeat(158) + accent + 'b', cut: 'a'.repeat(158) + accent },
    { name: 'Han text is cut by units', text: '中'.repeat(161), cut: '中'.repeat(160) },
  ])('$name', ({ text, cut }) => {
    expect(cutText(text, 160)).toBe(cut);
  });
});

const row = (fullName: string, summary = '') => ({ fullName, title: fullName.split('/')[1], summary });

describe('searchInput', () => {
  it('writes the task, the query and the candidates in this order', () => {
    expect(searchInput('录屏', [row('obsproject/obs-studio', '直播和录屏'), row('a/b')])).toBe(
      '{"task":"search","query":"录屏","candidates":[' +
        '{"id":"obsproject/obs-studio","title":"obs-studio","summary":"直播和录屏"},' +
        '{"id":"a/b","title":"b","summary":""}]}',
    );
  });

  it('sends the first 8 results, each text cut to its limit', () => {
    const rows = Array.from({ length: 9 }, (_, n) => row(`o/r${n}`));
    rows[0] = { fullName: 'o/long', title: 'x'.repeat(158) + family, summary: 's'.repeat(199) + accent };
    const input = JSON.parse(searchInput('q'.repeat(299) + family, rows));
    expect(input.query).toBe('q'.repeat(299));
    expect(input.candidates).toHaveLength(8);
    expect(input.candidates[0]).toEqual({ id: 'o/long', title: 'x'.repeat(158), summary: 's'.repeat(199) });
    expect(input.candidates[7].id).toBe('o/r7');
  });
});

describe('checkPicks', () => {
  const results = Array.from({ length: 10 }, (_, n) => row(`Owner/app${n}`));
  const answer = (...matches: unknown[]) => JSON.stringify({ matches });
  const ok = (n: number) => ({ id: `Owner/app${n}`, reason: `理由${n}` });

  it.each([
    { name: 'an id in other letter case is skipped', answer: answer({ id: 'owner/APP1', reason: '好' }, ok(2)), picks: ['Owner/app2'] },
    { name: 'a reason with "://" is skipped', answer: answer({ id: 'Owner/app1', reason: '见 https://x.example' }, ok(2)), picks: ['Owner/app2'] },
    { name: 'a reason with markup is skipped', answer: answer({ id: 'Owner/app1', reason: '<b>好</b>' }, ok(2)), picks: ['Owner/app2'] },
    { name: 'a repeated id is skipped', answer: answer(ok(1), { id: 'Owner/app1', reason: '又一次' }, ok(2)), picks: ['Owner/app1', 'Owner/app2'] },
    { name: 'four good entries give three picks', answer: answer(ok(3), ok(1), ok(4), ok(5)), picks: ['Owner/app3', 'Owner/app1', 'Owner/app4'] },
    { name: 'a result past the first 8 counts', answer: answer(ok(9)), picks: ['Owner/app9'] },
    { name: 'a reason that is no text or too long is skipped', answer: answer({ id: 'Owner/app1', reason: 3 }, { id: 'Owner/app2', reason: '字'.repeat(301) }, ok(3)), picks: ['Owner/app3'] },
  ])('$name', ({ answer: text, picks }) => {
    expect(checkPicks(text, results).map((pick) => pick.item.fullName)).toEqual(picks);
  });

  it('trims the reason and hands back the result itself', () => {
    const [pick] = checkPicks(answer({ id: 'Owner/app1', reason: '  适合录屏 \n' }), results);
    expect(pick).toEqual({ item: results[1], reason: '适合录屏' });
    expect(checkPicks(answer({ id: 'Owner/app1', reason: '字'.repeat(300) }), results)[0].reason).toHaveLength(300);
  });

  it.each([
    { name: 'not JSON', answer: 'matches: Owner/app1' },
    { name: 'an empty list', answer: '{"matches":[]}' },
    { name: 'a bare array', answer: JSON.stringify([ok(1)]) },
    { name: 'matches that are no list', answer: '{"matches":{"id":"Owner/app1"}}' },
    { name: 'only unknown ids', answer: answer({ id: 'Owner/other', reason: '好' }) },
  ])('$name fails with the sentence', ({ answer: text }) => {
    expect(() => checkPicks(text, results)).toThrow(noPicks);
  });
});

function deferred() {
  let resolve!: (value: string) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<string>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

describe('AnswerCache', () => {
  it('evicts the entry stored first once 24 are held; reads do not refresh it', async () => {
    const cache = new AnswerCache();
    for (let n = 1; n <= 24; n += 1) await cache.store(`in${n}`, Promise.resolve(`out${n}`));
    expect(cache.get('in1')).toBe('out1');
    await cache.store('in2', Promise.resolve('again'));
    expect(cache.get('in2')).toBe('again');
    await cache.store('in25', Promise.resolve('out25'));
    expect(cache.get('in1')).toBeUndefined();
    expect(cache.get('in2')).toBe('again');
    expect(cache.get('in25')).toBe('out25');
    await cache.store('in26', Promise.resolve('out26'));
    expect(cache.get('in2')).toBeUndefined();
    expect(cache.get('in3')).toBe('out3');
  });

  it('drops the answer of a request that a newer one for the same input replaced', async () => {
    const cache = new AnswerCache();
    const first = deferred();
    const second = deferred();
    const older = cache.store('in', first.promise);
    const newer = cache.store('in', second.promise);
    first.resolve('old');
    expect(await older).toBeUndefined();
    expect(cache.get('in')).toBeUndefined();
    second.resolve('new');
    expect(await newer).toBe('new');
    expect(cache.get('in')).toBe('new');
  });

  it('drops a replaced answer that ends after its successor', async () => {
    const cache = new AnswerCache();
    const first = deferred();
    const older = cache.store('in', first.promise);
    expect(await cache.store('in', Promise.resolve('new'))).toBe('new');
    first.resolve('old');
    expect(await older).toBeUndefined();
    expect(cache.get('in')).toBe('new');
  });

  it('passes a failure on and stores nothing', async () => {
    const cache = new AnswerCache();
    await expect(cache.store('in', Promise.reject(new Error('请检查模型名称')))).rejects.toThrow('请检查模型名称');
    expect(cache.get('in')).toBeUndefined();
    expect(await cache.store('in', Promise.resolve('later'))).toBe('later');
  });
});
