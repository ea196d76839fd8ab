import { act, cleanup, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeBridge } from '../shell/fakeBridge';
import { allowedImage, buildIcons, letterTile, monthlyIconRequests } from './icons';
import { iconWait, ProjectIcon, RepoIcon } from './ProjectIcon';

describe('buildIcons', () => {
  it('maps raw-host entries to local pictures, keeps avatar entries as keys, later tables win', () => {
    const icons = buildIcons(
      { 'Genymobile/scrcpy': 'https://avatars.githubusercontent.com/u/1', 'a/M': 'https://raw.githubusercontent.com/a/M/HEAD/m.png' },
      { 'genymobile/scrcpy': 'https://raw.githubusercontent.com/Genymobile/scrcpy/HEAD/icon.png', 'HeidiSQL/HeidiSQL': 'https://avatars.githubusercontent.com/u/2' },
      'Me/Tavelo',
    );
    expect(Object.fromEntries(icons)).toEqual({
      'genymobile/scrcpy': '/icons/genymobile__scrcpy.webp',
      'a/m': '/monthly-icons/a__M.webp',
      'heidisql/heidisql': null,
      'me/tavelo': '/tavelo.svg',
    });
  });

  it('has no mark entry without a repository of our own', () => {
    expect(buildIcons({}, {}, '').size).toBe(0);
  });
});

describe('monthlyIconRequests', () => {
  const issues = [
    { number: 2, projects: [{ repo: 'A/x', category: '', summary: '' }, { repo: 'b/y', category: '', summary: '' }] },
    { number: 1, projects: [{ repo: 'a/X', category: '', summary: '' }, { repo: 'c/z', category: '', summary: '' }, { repo: 'd/w', category: '', summary: '' }] },
  ];
  it('asks once per name in its first spelling, skipping known keys and received icons', () => {
    const known = new Map<string, string | null>([['b/y', null], ['d/w', '/icons/d__w.webp']]);
    expect(monthlyIconRequests(issues, { 'c/z': 'AAAA' }, known)).toEqual(['A/x']);
  });
});

describe('allowedImage', () => {
  it.each([
    ['https://raw.githubusercontent.com/o/r/HEAD/a.png', true],
    ['https://user-images.githubusercontent.com/1/a.png', true],
    ['https://github.com/user-attachments/assets/x', true],
    ['https://private-user-images.githubusercontent.com/x', true],
    ['https://avatars.githubusercontent.com/u/1', false],
    ['http://raw.githubusercontent.com/o/r/a.png', false],
    ['https://raw.githubusercontent.com.evil.example/a.png', false],
    ['https://github.com/o/r/a.png', false],
    [null, false],
  ])('%s: %s', (address, expected) => expect(allowedImage(address)).toBe(expected));
});

describe('letterTile', () => {
  it.each([
    ['Vim', 'V', '#8156b2'],
    ['Atom', 'A', '#af416b'],
    ['atom', 'A', '#167c78'],
    ['思源笔记', '思', ['#3e66cf', '#167c78', '#8156b2', '#406489', '#926034', '#af416b']['思'.charCodeAt(0) % 6]],
    ['𝒜lpha', '𝒜', ['#3e66cf', '#167c78', '#8156b2', '#406489', '#926034', '#af416b'][0xd835 % 6]],
    ['', '', '#3e66cf'],
  ])('%s', (title, letter, color) => expect(letterTile(title)).toEqual({ letter, color }));
});

// An IntersectionObserver the test moves by hand.
class Watcher {
  static all: Watcher[] = [];
  target: Element | null = null;
  constructor(private report: (entries: { isIntersecting: boolean }[]) => void) {
    Watcher.all.push(this);
  }
  observe(target: Element) {
    this.target = target;
  }
  disconnect() {
    this.target = null;
  }
  show(visible: boolean) {
    this.report([{ isIntersecting: visible }]);
  }
}
const watching = () => Watcher.all.filter((watcher) => watcher.target);

let host: FakeBridge;
beforeEach(() => {
  vi.useFakeTimers();
  Watcher.all = [];
  vi.stubGlobal('IntersectionObserver', Watcher);
  host = new FakeBridge();
  window.__tavelo = host;
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  delete window.__tavelo;
});

describe('ProjectIcon', () => {
  const item = { fullName: 'o/Name', title: 'Name' };
  const shownSource = (container: HTMLElement) => container.querySelector('img')?.getAttribute('src');

  it('prefers the given picture, then the record address, and never loads other hosts', () => {
    const { container, rerender } = render(<ProjectIcon item={{ ...item, icon: 'https://raw.githubusercontent.com/o/n/a.png' }} webp="QUJD" />);
    expect(shownSource(container)).toBe('data:image/webp;base64,QUJD');
    rerender(<ProjectIcon item={{ ...item, icon: 'https://raw.githubusercontent.com/o/n/a.png' }} />);
    expect(shownSource(container)).toBe('https://raw.githubusercontent.com/o/n/a.png');
    rerender(<ProjectIcon item={{ ...item, icon: 'https://avatars.githubusercontent.com/u/1' }} />);
    expect(shownSource(container)).toBeUndefined();
    expect(container.textContent).toBe('N');
  });

  it('asks after 350 ms in view, and not for an icon scrolled past sooner', async () => {
    const { container } = render(<ProjectIcon item={item} />);
    const [watcher] = watching();
    watcher.show(true);
    await act(async () => vi.advanceTimersByTime(iconWait - 1));
    watcher.show(false);
    await act(async () => vi.advanceTimersByTime(iconWait));
    expect(host.calls).toEqual([]);

    host.expect('public_icon', { ok: true, json: '"UklGRg=="' });
    watcher.show(true);
    await act(async () => vi.advanceTimersByTime(iconWait));
    expect(host.calls).toEqual([{ name: 'public_icon', args: { repo: 'o/Name', cached: false } }]);
    expect(shownSource(container)).toBe('data:image/webp;base64,UklGRg==');
  });

  it('shares one pending request between icons of a repository; cached ones ask without delay', async () => {
    let answer: (value: { ok: true; json: string }) => void = () => {};
    host.expect('public_icon', () => new Promise((resolve) => (answer = resolve)));
    const { container } = render(
      <>
        <ProjectIcon item={item} />
        <ProjectIcon item={{ fullName: 'O/name', title: 'name' }} />
        <RepoIcon repo="o/name" cached />
      </>,
    );
    const [first, second, third] = watching();
    first.show(true);
    second.show(true);
    await act(async () => vi.advanceTimersByTime(iconWait));
    third.show(true);
    await act(async () => vi.advanceTimersByTime(0));
    expect(host.calls.length).toBe(1);
    await act(async () => answer({ ok: true, json: '"QUJD"' }));
    expect([...container.querySelectorAll('img')].length).toBe(3);

    host.expect('public_icon', { ok: true, json: 'null' });
    host.expect('public_icon', { ok: true, json: 'null' });
    render(
      <>
        <RepoIcon repo="x/y" cached />
        <RepoIcon repo="x/y" cached />
      </>,
    );
    for (const watcher of watching().slice(-2)) watcher.show(true);
    await act(async () => vi.advanceTimersByTime(0));
    expect(host.calls.filter((call) => call.args.repo === 'x/y').map((call) => call.args.cached)).toEqual([true, true]);
  });

  it('turns a picture that fails to load into the letter tile and then a request', async () => {
    const { container } = render(<ProjectIcon item={{ ...item, icon: 'https://raw.githubusercontent.com/o/n/gone.png' }} />);
    await act(async () => container.querySelector('img')!.dispatchEvent(new Event('error')));
    expect(container.textContent).toBe('N');
    host.expect('public_icon', { ok: false, error: 'Command public_icon not found' });
    watching()[0].show(true);
    await act(async () => vi.advanceTimersByTime(iconWait));
    expect(host.calls.map((call) => call.name)).toEqual(['public_icon']);
    expect(container.textContent).toBe('N');
  });
});
