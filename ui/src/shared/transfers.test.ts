import { describe, expect, it } from 'vitest';
import { transferRecord } from '../shell/testData';
import type { Transfer } from '../shell/types';
import { isBusyTransfer, mergeTransfer } from './transfers';

// Every order of a list of items.
function orders<T>(items: readonly T[]): T[][] {
  if (items.length <= 1) return [[...items]];
  return items.flatMap((item, at) => orders([...items.slice(0, at), ...items.slice(at + 1)]).map((rest) => [item, ...rest]));
}

const record = (changes: Partial<Transfer>) => transferRecord({ id: 4, size: 100, ...changes });

describe('mergeTransfer', () => {
  // One transfer as the core writes it: the first attempt paused, then resumed and finished.
  const first = [
    record({ attempt: 1, status: 'queued' }),
    record({ attempt: 1, status: 'downloading', done: 10 }),
    record({ attempt: 1, status: 'downloading', done: 40 }),
    record({ attempt: 1, status: 'paused', done: 40 }),
  ];
  const second = [
    record({ attempt: 2, status: 'queued', done: 40 }),
    record({ attempt: 2, status: 'downloading', done: 60 }),
    record({ attempt: 2, status: 'downloading', done: 100 }),
    record({ attempt: 2, status: 'complete', done: 100, digest: 'ab', message: 'SHA-256 校验通过' }),
  ];
  const last = second[3];

  it('ends on the last record of the core whatever the order, across two attempts', () => {
    // Every order of the second attempt's records mixed with the first attempt's last two.
    for (const order of orders([first[2], first[3], ...second])) {
      const merged = order.reduce<Transfer[]>((list, incoming) => mergeTransfer(list, incoming), []);
      expect(merged).toEqual([last]);
    }
  });

  it('ends on the settled record of one attempt whatever the order', () => {
    for (const order of orders(first)) {
      expect(order.reduce<Transfer[]>(mergeTransfer, [])).toEqual([first[3]]);
    }
  });

  it.each([
    ['a paused record may become cancelled', record({ status: 'paused' }), record({ status: 'cancelled', message: '已取消' }), 'cancelled'],
    ['a complete record stays', record({ status: 'complete' }), record({ status: 'cancelled' }), 'complete'],
    ['a running record takes a restart with a new message', record({ status: 'downloading', done: 50 }), record({ status: 'downloading', done: 5, message: '服务器不支持续传，已从头下载' }), 5],
    ['a running record ignores fewer bytes with the same message', record({ status: 'downloading', done: 50 }), record({ status: 'downloading', done: 5 }), 50],
    ['a running record ignores a message that turns empty', record({ status: 'downloading', done: 50, message: 'm' }), record({ status: 'downloading', done: 60 }), 50],
    ['a running record takes more bytes', record({ status: 'downloading', done: 50 }), record({ status: 'downloading', done: 60 }), 60],
  ])('%s', (_, held, incoming, expected) => {
    const [merged] = mergeTransfer([held], incoming);
    expect(typeof expected === 'number' ? merged.done : merged.status).toBe(expected);
  });

  it('orders the list by id, newest first', () => {
    const list = [record({ id: 1 }), record({ id: 3 })];
    expect(mergeTransfer(list, record({ id: 2 })).map((entry) => entry.id)).toEqual([3, 2, 1]);
  });
});

describe('isBusyTransfer', () => {
  it.each([
    ['queued', true],
    ['downloading', true],
    ['paused', false],
    ['complete', false],
  ] as const)('%s is %s', (status, busy) => expect(isBusyTransfer({ status })).toBe(busy));
});
