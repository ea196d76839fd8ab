import { describe, expect, it } from 'vitest';
import { readPreferences, writePreferences } from './preferences';
import { findUpdates } from './updates';

class MemoryStorage implements Storage {
  values = new Map<string, string>();
  refuse = false;
  get length() {
    return this.values.size;
  }
  clear() {
    this.values.clear();
  }
  getItem(key: string) {
    return this.values.get(key) ?? null;
  }
  key(at: number) {
    return [...this.values.keys()][at] ?? null;
  }
  removeItem(key: string) {
    this.values.delete(key);
  }
  setItem(key: string, value: string) {
    if (this.refuse) throw new DOMException('quota', 'QuotaExceededError');
    this.values.set(key, value);
  }
}

describe('software preferences', () => {
  it.each([
    ['missing', null, {}, true],
    ['corrupt JSON', '{"ignored":', {}, true],
    ['an array', '[1]', {}, true],
    ['ignored not an object', '{"ignored":["a/b"],"remind":false}', {}, false],
    ['remind "no" counts as true', '{"ignored":{},"remind":"no"}', {}, true],
    ['non-text versions dropped', '{"ignored":{"a/b":"2.0","c/d":2}}', { 'a/b': '2.0' }, true],
    ['remind stored false', '{"ignored":{"a/b":"1.0"},"remind":false}', { 'a/b': '1.0' }, false],
  ])('%s', (_, text, ignored, remind) => {
    const storage = new MemoryStorage();
    if (text != null) storage.values.set('tavelo.software.macos', text);
    expect(readPreferences(storage, 'macos')).toEqual({ ignored, remind });
  });

  it('falls back when reading the storage throws', () => {
    const storage = new MemoryStorage();
    storage.getItem = () => {
      throw new DOMException('denied', 'SecurityError');
    };
    expect(readPreferences(storage, 'macos')).toEqual({ ignored: {}, remind: true });
  });

  it('writes both keys under the platform word and reports a refused write', () => {
    const storage = new MemoryStorage();
    expect(writePreferences(storage, 'macos', { ignored: { 'a/b': '2.0' }, remind: false })).toBe(true);
    expect(storage.values.get('tavelo.software.macos')).toBe('{"ignored":{"a/b":"2.0"},"remind":false}');
    expect(readPreferences(storage, 'macos')).toEqual({ ignored: { 'a/b': '2.0' }, remind: false });
    storage.refuse = true;
    expect(writePreferences(storage, 'macos', { ignored: {}, remind: true })).toBe(false);
    expect(writePreferences(undefined, 'macos', { ignored: {}, remind: true })).toBe(false);
  });
});

describe('findUpdates', () => {
  const item = (fullName: string, version?: string) => ({ fullName, title: fullName, version });
  const items = [item('a/older', '2.0.0'), item('b/same', '1.0'), item('c/newer', '1.0'), item('d/odd', '2.0'), item('e/none')];
  const versions = { 'a/older': '1.5', 'b/same': 'v1.0.0', 'c/newer': '1.1', 'd/odd': '1.0-beta', 'e/none': '1.0' };

  it('holds only installed items older than the catalog', () => {
    expect([...findUpdates(items, versions, {})]).toEqual(['a/older']);
    expect([...findUpdates(items, {}, {})]).toEqual([]);
  });

  it.each([
    ['"2.0" hides catalog "2.0.0"', { 'a/older': '2.0' }, []],
    ['another version hides nothing', { 'a/older': '1.9' }, ['a/older']],
    ['an incomparable ignored version hides nothing', { 'a/older': '2.0.0-rc1' }, ['a/older']],
    ['an entry of another repository hides nothing', { 'b/same': '2.0.0' }, ['a/older']],
  ])('ignored: %s', (_, ignored, expected) => {
    expect([...findUpdates(items, versions, ignored)]).toEqual(expected);
  });

  it('brings an ignored item back when the catalog moves on', () => {
    const later = [item('a/older', '2.1')];
    expect([...findUpdates(later, versions, { 'a/older': '2.0.0' })]).toEqual(['a/older']);
  });
});
