import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { failureText, invokeCommand, listenTransfers } from './commands';
import { FakeBridge } from './fakeBridge';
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
  it('sends the name with its arguments and yields the parsed answer', async () => {
    host.expect('favorite', { ok: true, json: '["a/b","c/d"]' });
    await expect(invokeCommand('favorite', { repo: 'a/b', saved: true })).resolves.toEqual(['a/b', 'c/d']);
    expect(host.calls).toEqual([{ name: 'favorite', args: { repo: 'a/b', saved: true } }]);
  });

  it('sends an empty argument object when none is given', async () => {
    host.expect('startup', { ok: true, json: 'null' });
    await expect(invokeCommand('startup')).resolves.toBeNull();
    expect(host.calls[0].args).toEqual({});
  });

  it('fails with the core sentence itself', async () => {
    host.expect('startup', { ok: false, error: '数据暂时不可用' });
    const failure = await invokeCommand('startup').catch((e: unknown) => e);
    expect(failure).toBe('数据暂时不可用');
    expect(failureText(failure)).toBe('数据暂时不可用');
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
  const record: Transfer = {
    id: 7, repo: 'a/b', name: 'b.dmg', size: 10, done: 10, status: 'complete', message: '',
    created: 1, digest: '', tag: 'v1', expected: '', mirror: false, attempt: 1,
  };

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

  it('drops its callback and fails when the subscription is refused', async () => {
    host.expect('plugin:event|listen', { ok: false, error: 'Command plugin:event|listen not allowed by ACL' });
    await expect(listenTransfers(() => {})).rejects.toBe('Command plugin:event|listen not allowed by ACL');
    expect(host.listening).toBe(0);
  });
});
