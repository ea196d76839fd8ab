import { describe, expect, it } from 'vitest';
import { galleryImages } from './gallery';
import { htmlFragment } from './htmlFragment';
import { parseDocument } from './parse';
import { fullTranslation, rangeKey, restrictPlan, translationBatches, translationPlan } from './plan';
import { resolveDocumentImage } from './resolveImage';
import { chunks, segmentText } from './segments';
import { transformTree } from './transform';
import { usageExcerpt } from './usageExcerpt';

const raw = 'https://raw.githubusercontent.com';

describe('resolveDocumentImage', () => {
  it.each([
    ['docs/shot.png', 'README.md', `${raw}/o/r/HEAD/docs/shot.png`],
    ['../logo.png', 'docs/README.md', `${raw}/o/r/HEAD/logo.png`],
    ['/assets/a.png', 'docs/README.md', `${raw}/o/r/HEAD/assets/a.png`],
    ['../../../other/repo/HEAD/x.png', 'docs/README.md', ''],
    ['%2e%2e/%2e%2e/%2e%2e/other/repo/HEAD/x.png', 'docs/README.md', ''],
    ['.%2E/.%2e/other/x.png', 'README.md', ''],
    [`${raw}/o/r/main/a.png`, 'README.md', `${raw}/o/r/main/a.png`],
    [`${raw}/O/R/main/a.png`, 'README.md', `${raw}/O/R/main/a.png`],
    [`${raw}/o/rx/main/a.png`, 'README.md', ''],
    ['https://user@raw.githubusercontent.com/o/r/main/a.png', 'README.md', ''],
    ['https://raw.githubusercontent.com:8443/o/r/main/a.png', 'README.md', ''],
    ['http://raw.githubusercontent.com/o/r/main/a.png', 'README.md', ''],
    ['https://github.com/user-attachments/assets/12ab', 'README.md', 'https://github.com/user-attachments/assets/12ab'],
    ['https://github.com/user-attachments/files/1/a.zip', 'README.md', ''],
    ['https://user-images.githubusercontent.com/1/a.png', 'README.md', 'https://user-images.githubusercontent.com/1/a.png'],
    ['https://img.shields.io/badge/x.svg', 'README.md', ''],
    ['//evil.example/a.png', 'README.md', ''],
    ['a\\b.png', 'README.md', ''],
    ['a\u0001.png', 'README.md', ''],
    ['', 'README.md', ''],
    ['javascript:alert(1)', 'README.md', ''],
    ['data:image/svg+xml;base64,PHN2Zz4=', 'README.md', ''],
  ])('%s in %s', (address, path, expected) => {
    expect(resolveDocumentImage(address, 'o/r', path)).toBe(expected);
  });
});

describe('chunks and segmentText', () => {
  const letters = (count: number) => 'a'.repeat(count);
  it.each([
    ['2500 units without a space', letters(2500), [1800, 700]],
    ['a space at index 900 (the 901st unit) is taken', `${letters(900)} ${letters(1599)}`, [900, 1600]],
    ['a space at index 899 is not', `${letters(899)} ${letters(1600)}`, [1800, 700]],
    ['the last space before the mark wins', `${letters(1000)} ${letters(500)} ${letters(998)}`, [1501, 999]],
    ['a surrogate pair across the mark stays whole', `${letters(1799)}😀${letters(10)}`, [1799, 12]],
  ])('%s', (_, text, lengths) => {
    expect(chunks(text).map((chunk) => chunk.text.length)).toEqual(lengths);
  });

  it('keeps protected spans out and finds each piece in the displayed value', () => {
    const slice = 'See https://x.io/a and `code` or [docs](https://d) &amp; \\* mail me@x.org now';
    expect(segmentText(slice, slice, 10).map((segment) => segment.text)).toEqual(['See', 'and', 'or', 'mail', 'now']);
    const segments = segmentText('> quoted line\n> second', 'quoted line\nsecond', 5);
    expect(segments).toEqual([
      { text: 'quoted line', start: 7, end: 18, from: 0, to: 11 },
      { text: 'second', start: 21, end: 27, from: 12, to: 18 },
    ]);
  });
});

describe('htmlFragment', () => {
  it.each([
    ['<!-- comment --><p>x</p>', []],
    ['<pre>code</pre>', []],
    ['<script>alert(1)</script>', []],
    ['<p align="center"><img src="a.png?x=1&amp;y=2" alt="Logo"> Text  here<br/></p>', [
      { type: 'image', url: 'a.png?x=1&y=2', alt: 'Logo' },
      { type: 'text', value: ' Text here' },
      { type: 'break' },
    ]],
    ['<div><img alt="no source"><code>inner</code> out</div>', [
      { type: 'text', value: 'inner' },
      { type: 'text', value: ' out' },
    ]],
  ])('%s', (html, expected) => {
    expect(htmlFragment(html, 0)).toEqual(expected);
  });

  it('maps text outside verbatim elements only', () => {
    const map = (value: string) => value.toUpperCase();
    expect(htmlFragment('<p>one <code>two</code> three <pre>four</pre> five</p>', 0, map).map((item) => 'value' in item && item.value))
      .toEqual(['ONE ', 'two', ' THREE ', 'four', ' FIVE']);
  });

  it('keeps Markdown text after a lone <pre> node untranslated until it closes', () => {
    const text = 'Before\n\n<pre>\n\nInside\n\n</pre>\n\nAfter\n';
    const mapped: string[] = [];
    transformTree(parseDocument(text), (value) => {
      mapped.push(value);
      return value;
    });
    expect(mapped).toEqual(['Before', 'After']);
  });
});

describe('translationPlan', () => {
  it('treats Chinese README files and mostly Han text as Chinese', () => {
    expect(translationPlan('Hello world', 'docs/README.zh-CN.md', 'o/r')).toEqual({ chinese: true, nodes: {}, ranges: [] });
    expect(translationPlan('这是一个工具 ok', 'README.md', 'o/r').chinese).toBe(true);
    expect(translationPlan('これはツール', 'README.md', 'o/r').chinese).toBe(false);
  });

  it('shares one range between identical paragraphs and skips the repository name', () => {
    const text = 'Tool\n\nSame words\n\nSame words\n';
    const plan = translationPlan(text, 'README.md', 'owner/tool');
    expect(plan.ranges).toEqual([[6, 16]]);
    expect(Object.keys(plan.nodes).map(Number)).toEqual([6, 18]);
    expect(plan.nodes[18][0].key).toBe('6:16');
    expect(fullTranslation(text, plan, { '6:16': '相同' })).toBe('Tool\n\n相同\n\n相同\n');
    expect(fullTranslation(text, plan, {})).toBeNull();
  });

  it('gives ranges into the text as sent when it starts with a byte-order mark', () => {
    const text = '\uFEFFHello there\n\n> Quoted words\n';
    const plan = translationPlan(text, 'README.md', 'o/r');
    expect(plan.ranges.map(([start, end]) => text.slice(start, end))).toEqual(['Hello there', 'Quoted words']);
  });

  it('restricts to an excerpt with offsets relative to it and keys of the whole document', () => {
    const text = '# Intro\n\nAbout it\n\n## Usage\n\nRun the tool\n\n## License\n\nMIT\n';
    const excerpt = usageExcerpt(text)!;
    expect(excerpt).toEqual({ text: 'Run the tool', start: text.indexOf('Run') });
    const plan = restrictPlan(translationPlan(text, 'README.md', 'o/r'), excerpt.start, excerpt.text);
    expect(plan.ranges).toEqual([[excerpt.start, excerpt.start + 12]]);
    expect(Object.keys(plan.nodes)).toEqual(['0']);
  });
});

describe('translationBatches', () => {
  const ranges = (lengths: number[]) => {
    let at = 0;
    return lengths.map((length) => {
      const range: [number, number] = [at, at + length];
      at += length + 2;
      return range;
    });
  };
  it.each([
    ['thirty short ranges', ranges(Array(30).fill(5)), {}, [24, 6]],
    ['1000 and 900 units', ranges([1000, 900]), {}, [1, 1]],
    ['1000 and 800 units fit exactly', ranges([1000, 800]), {}, [2]],
    ['translated ranges are skipped', ranges([10, 10, 10]), { '0:10': 'x' }, [2]],
    ['nothing left', ranges([10]), { '0:10': 'x' }, []],
  ])('%s', (_, list, translations, sizes) => {
    expect(translationBatches(list, translations).map((batch) => batch.length)).toEqual(sizes);
  });
  it('keys are start:end', () => expect(rangeKey([3, 9])).toBe('3:9'));
});

describe('galleryImages', () => {
  it('leaves decorative pictures out by whole words and keeps at most eight', () => {
    const images = [
      '![b](https://raw.githubusercontent.com/o/r/main/badge.svg)',
      '![b](docs/badger.png)',
      '![b](docs/app-logo.png)',
      '<img src="docs/shot.png">',
      '![b](docs/shot.png)',
      ...Array.from({ length: 10 }, (_, at) => `![s](s${at}.png)`),
    ];
    const found = galleryImages(images.join('\n\n'), 'o/r', 'README.md');
    expect(found.slice(0, 3)).toEqual([`${raw}/o/r/HEAD/docs/badger.png`, `${raw}/o/r/HEAD/docs/shot.png`, `${raw}/o/r/HEAD/s0.png`]);
    expect(found).toHaveLength(8);
  });
});

describe('usageExcerpt', () => {
  it.each([
    ['## 🚀 Quick Start：\n\nDo it\n### Step\nmore\n## Next\n', 'Do it\n### Step\nmore'],
    ['# 使用方法\n\n安装后运行\n', '安装后运行'],
    ['## Install\n\nx\n', null],
    ['## Usage\n\n## Next\n', null],
  ])('%s', (text, expected) => {
    expect(usageExcerpt(text)?.text ?? null).toBe(expected);
  });
});
