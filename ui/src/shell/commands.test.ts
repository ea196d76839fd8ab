import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { failureText, invokeCommand, listenTransfers } from './commands';
import type { CommandName } from './answers';
import { FakeBridge } from './fakeBridge';
import { startupPayload, transferRecord } from './testData';
import type { Transfer } from './types';

let host: FakeBridge;
beforeEach(() => {
  host = new FakeBridge();
  window.__tavelo = host;
});
afterEach(() => {
  delete window.__tavelo;
});

describe('invokeCommand', () => {
  it('sends the name with its arguments and yields the checked answer', async () => {
    host.expect('favorite', { ok: true, json: '["a/b","c/d"]' });
    await expect(invokeCommand('favorite', { repo: 'a/b', saved: true })).resolves.toEqual(['a/b', 'c/d']);
    expect(host.calls).toEqual([{ name: 'favorite', args: { repo: 'a/b', saved: true } }]);
  });

  it('sends an empty argument object when none is given', async () => {
    host.expect('sync_catalog', { ok: true, json: JSON.stringify(startupPayload().catalog) });
    await invokeCommand('sync_catalog');
    expect(host.calls[0].args).toEqual({});
  });

  it('fails with the core sentence itself', async () => {
    host.expect('startup', { ok: false, error: '数据暂时不可用' });
    const failure = await invokeCommand('startup').catch((e: unknown) => e);
    expect(failure).toBe('数据暂时不可用');
    expect(failureText(failure)).toBe('数据暂时不可用');
  });

  const app = { fullName: 'a/b', stars: 3, title: 'B', extra: { kept: true } };
  const accepted: [CommandName, unknown][] = [
    ['startup', startupPayload({ catalog: { generatedAt: 'x', apps: [app], platforms: { 'a/b': ['macos'] } } })],
    ['startup', startupPayload({ history: [transferRecord({ expected: null }), transferRecord({ expected: 'sha256:00' })] })],
    ['refresh_charts', { entries: { 'a/b': { stars: 1, pushedAt: 'p', at: 9 } }, checked: 9, next: 9223372036854775807, warning: '' }],
    ['public_icon', null],
    ['public_release', null],
    ['find_repositories', [{ full_name: 'a/b', description: null, language: null, stargazers_count: 2, topics: [], pushed_at: 't', archived: false, homepage: 'h' }]],
  ];
  it.each(accepted)('accepts a well-formed answer of %s', async (name, answer) => {
    host.expect(name, { ok: true, json: JSON.stringify(answer) });
    await expect(invokeCommand(name)).resolves.toEqual(answer);
  });

  const refused: [CommandName, string][] = [
    ['startup', '{"saved":[]}'],
    ['startup', JSON.stringify(startupPayload({ history: [{ ...transferRecord(), expected: 5 } as unknown as Transfer] }))],
    ['startup', JSON.stringify(startupPayload({ catalog: { generatedAt: 'x', apps: [{ fullName: 'a/b', stars: -1 }], platforms: {} } }))],
    ['startup', JSON.stringify(startupPayload({ catalog: { generatedAt: 'x', apps: [{ fullName: 'a/b', stars: 1.5 }], platforms: {} } }))],
    ['favorite', '[1]'],
    ['reveal', '"done"'],
    ['refresh_charts', '{"entries":{},"checked":0,"next":0}'],
    ['plugin:event|listen', '"5"'],
    ['monthly_icons', '{"a/b":7}'],
  ];
  it.each(refused)('refuses an answer of %s that is not of its shape: %s', async (name, json) => {
    host.expect(name, { ok: true, json });
    await expect(invokeCommand(name)).rejects.toThrow(`命令 ${name} 的回答格式不符`);
  });

  it('refuses an answer that is not JSON, naming the command', async () => {
    host.expect('installed', { ok: true, json: '{' });
    await expect(invokeCommand('installed')).rejects.toThrow('命令 installed 的回答无法读取');
  });

  it('keeps the keys of a catalog app it does not know', async () => {
    const payload = startupPayload({ catalog: { generatedAt: 'x', apps: [app], platforms: {} } });
    host.expect('startup', { ok: true, json: JSON.stringify(payload) });
    const answer = await invokeCommand('startup');
    expect(answer.catalog.apps[0].extra).toEqual({ kept: true });
  });
});

describe('failureText', () => {
  it.each([
    ['Command x not found', 'Command x not found'],
    [new Error('页面错误'), '页面错误'],
    [42, '42'],
  ])('gives the plain text of %s', (failure, expected) => {
    expect(failureText(failure)).toBe(expected);
  });
});

describe('listenTransfers', () => {
  const record = transferRecord({ id: 7, size: 10, done: 10, status: 'complete', expected: null });

  it('listens for "transfer", hands over each payload and unlistens with the event id', async () => {
    host.expect('plugin:event|listen', { ok: true, json: '5' });
    const seen: Transfer[] = [];
    const stop = await listenTransfers((transfer) => seen.push(transfer));
    const listen = host.calls[0];
    expect(listen.args.event).toBe('transfer');
    host.deliver(listen.args.handler as number, JSON.stringify(record));
    expect(seen).toEqual([record]);

    host.expect('plugin:event|unlisten', { ok: true, json: 'null' });
    await stop();
    expect(host.calls[1]).toEqual({ name: 'plugin:event|unlisten', args: { event: 'transfer', eventId: 5 } });
    expect(host.listening).toBe(0);
  });

  it('drops a payload that is not a transfer record', async () => {
    host.expect('plugin:event|listen', { ok: true, json: '5' });
    const seen: Transfer[] = [];
    await listenTransfers((transfer) => seen.push(transfer));
    const handler = host.calls[0].args.handler as number;
    for (const payload of ['{', '{"id":7}', JSON.stringify({ ...record, status: 'gone' })]) host.deliver(handler, payload);
    expect(seen).toEqual([]);
  });

  it('drops its callback and fails when the subscription is refused', async () => {
    host.expect('plugin:event|listen', { ok: false, error: 'Command plugin:event|listen not allowed by ACL' });
    await expect(listenTransfers(() => {})).rejects.toBe('Command plugin:event|listen not allowed by ACL');
    expect(host.listening).toBe(0);
  });
});
