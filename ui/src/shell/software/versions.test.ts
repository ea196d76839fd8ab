import { describe, expect, it } from 'vitest';
import { compareVersions } from './versions';

describe('compareVersions', () => {
  it.each([
    ['V3.1', '3.1.0.0', 0],
    ['v2.0', '2.0.0', 0],
    ['0.9.10', '0.9.9', 1],
    ['1.9', '1.10', -1],
    ['1.2.3+build.5', '1.2.4', -1],
    ['1.2+exp.sha-5114f85', '1.2', 0],
    ['  1.4.0 ', '1.4', 0],
    ['1.2.3.4.5', '1.2.3.4.6', -1],
    ['9007199254740991.0', '9007199254740990.9', 1],
    ['010.1', '9.1', 1],
  ] as const)('%s against %s gives %s', (a, b, expected) => {
    expect(compareVersions(a, b)).toBe(expected);
    expect(compareVersions(b, a)).toBe(expected === 0 ? 0 : -expected);
  });

  it.each([
    ['3', 'a bare number'],
    ['1.2.3.4.5.6', 'six groups'],
    ['1..2', 'an empty group'],
    ['1.2+', 'a "+" without build data'],
    ['1.2+a..b', 'an empty build group'],
    ['2.0-rc1', 'a pre-release suffix'],
    ['1.0-beta', 'a pre-release word'],
    ['9007199254740992.0', 'a group beyond the safe integers'],
    ['1.99999999999999999999', 'a group past Number precision'],
    ['vv1.2', 'two letters v'],
    ['１.２', 'fullwidth digits'],
    ['', 'an empty text'],
    ['1.2 3', 'an inner space'],
  ])('%s (%s) is not comparable', (text) => {
    expect(compareVersions(text, '1.0')).toBeNull();
    expect(compareVersions('1.0', text)).toBeNull();
  });
});
