import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { applyTranslations, translationPlan } from './plan';
import hostile from '../../../tests/fixtures/hostile-readme.md?raw';
import { allowedElements, Text } from './Text';

afterEach(cleanup);

const allowed = new Set(allowedElements.filter((name) => name !== 'h1' && name !== 'h2').concat('div'));

describe('Text', () => {
  it('renders a hostile document as text and allowed images only', () => {
    const { container } = render(<Text text={hostile} repo="o/r" path="README.md" />);
    expect((window as { __pwned?: string }).__pwned).toBeUndefined();
    for (const element of container.querySelectorAll('*')) {
      expect(allowed.has(element.localName), element.localName).toBe(true);
      for (const attribute of element.attributes) {
        expect(['class', 'src', 'alt', 'loading', 'referrerpolicy']).toContain(attribute.name);
      }
    }
    const sources = [...container.querySelectorAll('img')].map((image) => image.getAttribute('src'));
    expect(sources).toEqual([
      'https://raw.githubusercontent.com/o/r/main/shot.png',
      'https://raw.githubusercontent.com/o/r/HEAD/x',
      'https://raw.githubusercontent.com/o/r/main/evil.svg',
      'https://raw.githubusercontent.com/o/r/HEAD/shot2.png',
    ]);
    expect(container.textContent).toContain('anchor text');
    expect(container.textContent).toContain('script link');
  });

  it('applies the element rules', () => {
    const text = '# Big\n\n## Less\n\n#### Small\n\n- [x] done\n- [ ] open\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n```Mermaid\ngraph TD\n```\n\n[just text](https://x.io)\n';
    const { container } = render(<Text text={text} repo="o/r" path="README.md" />);
    expect([...container.querySelectorAll('h3, h4')].map((heading) => `${heading.localName} ${heading.textContent}`)).toEqual(['h3 Big', 'h3 Less', 'h4 Small']);
    expect([...container.querySelectorAll('li')].map((item) => item.textContent?.replace(/\s+/g, ' '))).toEqual(['☑ done', '☐ open']);
    expect(container.querySelector('.table-scroll > table')).not.toBeNull();
    expect(screen.getByText('请在 GitHub 仓库中查看这张图表。')).toBeDefined();
    expect(container.querySelector('a')).toBeNull();
    expect(screen.getByText('just text')).toBeDefined();
  });

  it('leaves gallery images out and hides an image that fails', () => {
    const text = '![a](a.png)\n\n![b](b.png)\n';
    const { container } = render(<Text text={text} repo="o/r" path="README.md" gallery={['https://raw.githubusercontent.com/o/r/HEAD/a.png']} />);
    const images = container.querySelectorAll('img');
    expect(images).toHaveLength(1);
    fireEvent.error(images[0]);
    expect(container.querySelectorAll('img')).toHaveLength(0);
  });

  it('fills both copies of a repeated paragraph from a partial map and shows markup as text', () => {
    const text = 'First words\n\nSecond words\n\nFirst words\n';
    const plan = translationPlan(text, 'README.md', 'o/r');
    const translations = { [`0:11`]: '<b>第一</b>' };
    const { container } = render(
      <Text text={text} repo="o/r" path="README.md" mapText={(value, start) => applyTranslations(value, plan.nodes[start], translations)} />,
    );
    expect([...container.querySelectorAll('p')].map((p) => p.textContent)).toEqual(['<b>第一</b>', 'Second words', '<b>第一</b>']);
    expect(container.querySelector('b')).toBeNull();
  });
});

describe('Text with a byte-order mark', () => {
  it('maps the nodes the plan found, at the offsets of the text as sent', () => {
    const text = '\uFEFFFirst words\n\n> Quoted words\n';
    const plan = translationPlan(text, 'README.md', 'o/r');
    const translations = Object.fromEntries(plan.ranges.map(([start, end]) => [`${start}:${end}`, `译 ${text.slice(start, end)}`]));
    const { container } = render(
      <Text text={text} repo="o/r" path="README.md" mapText={(value, start) => applyTranslations(value, plan.nodes[start], translations)} />,
    );
    expect([...container.querySelectorAll('p')].map((p) => p.textContent)).toEqual(['译 First words', '译 Quoted words']);
  });
});
