import { describe, expect, it } from 'vitest';
import { noteExcerpts } from './noteExcerpts';

// Release notes as projects write them: headings, a badge, a table, a fenced install command,
// linked pull requests and bare addresses.
const release = [
  '## What\'s Changed',
  '![banner](https://example.com/banner.png)',
  '<img src="x.png">',
  '| OS | File |',
  '* Fix crash on **macOS 14** by @dev in https://github.com/o/r/pull/12',
  '- Add [dark mode](https://github.com/o/r/pull/13) to the `settings` page',
  '1. 新增：支持 *中文* 路径',
  '```sh',
  'brew install tool',
  '```',
  '* Fix crash on **macOS 14** by @dev in https://github.com/o/r/pull/12',
  '**Full Changelog**: https://github.com/o/r/compare/v1...v2',
  '- Sixth line that is one too many',
].join('\n');

describe('noteExcerpts', () => {
  it('keeps five distinct plain lines of real release notes', () => {
    expect(noteExcerpts(release)).toEqual([
      'Fix crash on macOS 14 by @dev in',
      'Add dark mode to the settings page',
      '新增：支持 中文 路径',
      'Full Changelog:',
      'Sixth line that is one too many',
    ]);
  });

  it.each([
    { case: 'an unclosed fence runs to the end', notes: 'Before\n  ~~~\ninside\n```\nstill inside', lines: ['Before'] },
    { case: 'a fence closes only on its own marks', notes: '```\na\n~~~\nb\n  ```  \nAfter', lines: ['After'] },
    { case: 'a fence line with text after the marks opens a block', notes: '~~~ js\ncode\n~~~\nShown', lines: ['Shown'] },
    { case: 'lines starting with # < ! | after spaces are dropped', notes: '  # Title\n <br>\n   !note\n | a |\nkept #1', lines: ['kept #1'] },
    { case: 'list markers go with their white space', notes: '-   dash\n+ plus\n   * star\n12. twelve\n-5 degrees', lines: ['dash', 'plus', 'star', 'twelve', '-5 degrees'] },
    { case: 'a link keeps its text', notes: 'See [the guide](docs/guide.md "Guide") now', lines: ['See the guide now'] },
    { case: 'bare addresses go up to white space', notes: 'Mirror http://a.example/x?y=1 and https://b.example/ too', lines: ['Mirror  and  too'] },
    { case: 'inline code is unwrapped', notes: 'Run `tool --help` first', lines: ['Run tool --help first'] },
    { case: 'emphasis of one to three marks is unwrapped', notes: '*one* **two** ***three*** done', lines: ['one two three done'] },
    { case: 'marks touching a letter, digit, _ or * stay', notes: 'a*b*c 2*x*3 _*u*_ **x*', lines: ['a*b*c 2*x*3 _*u*_ **x*'] },
    { case: 'marks around white space stay', notes: '2 * 3 * 4', lines: ['2 * 3 * 4'] },
    { case: 'digit × digit lines stay without letters', notes: '1920×1080\n4 * 4\n---\n2.0\n***', lines: ['1920×1080', '4 * 4'] },
    { case: 'any script counts as a letter', notes: 'Ошибка\nバグ修正\n12345', lines: ['Ошибка', 'バグ修正'] },
    { case: 'repeats keep the first one', notes: '- Fixed\n* Fixed\nFixed  \nOther', lines: ['Fixed', 'Other'] },
    { case: 'nothing readable gives no line', notes: '## Only a heading\n\n---\n', lines: [] },
  ])('$case', ({ notes, lines }) => {
    expect(noteExcerpts(notes)).toEqual(lines);
  });

  it('cuts a line past 150 units to 150 without splitting a cluster, then "…"', () => {
    const exact = 'x'.repeat(150);
    expect(noteExcerpts(exact)).toEqual([exact]);
    const long = 'y'.repeat(151);
    expect(noteExcerpts(long)).toEqual([`${'y'.repeat(150)}…`]);
    // The family emoji takes units 149 to 156: the cut falls before it.
    const family = `${'z'.repeat(148)}👨‍👩‍👧 tail`;
    expect(noteExcerpts(family)).toEqual([`${'z'.repeat(148)}…`]);
  });
});
