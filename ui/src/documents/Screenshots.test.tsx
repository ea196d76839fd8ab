import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { Screenshots } from './Screenshots';

afterEach(cleanup);

const raw = (name: string) => `https://raw.githubusercontent.com/o/r/main/${name}`;

describe('Screenshots', () => {
  it('keeps the allowed addresses once and steps through them with wrap-around', () => {
    render(<Screenshots urls={[raw('a.png'), raw('a.png'), 'https://camo.githubusercontent.com/x', 7, 'http://user-images.githubusercontent.com/b.png', raw('b.png')]} />);
    expect(screen.getByText('1 / 2')).toBeDefined();
    fireEvent.click(screen.getByRole('button', { name: '上一张' }));
    expect(screen.getByRole('img', { name: '应用截图 2' }).getAttribute('src')).toBe(raw('b.png'));
    fireEvent.keyDown(screen.getByRole('button', { name: '放大截图' }), { key: 'ArrowRight' });
    expect(screen.getByText('1 / 2')).toBeDefined();
  });

  it('shows no navigation for one picture and nothing once it fails to load', () => {
    const { container } = render(<Screenshots urls={[raw('a.png'), 'https://evil.example/b.png']} />);
    expect(screen.queryByRole('button', { name: '下一张' })).toBeNull();
    fireEvent.error(screen.getByRole('img', { name: '应用截图 1' }));
    expect(container.childElementCount).toBe(0);
  });

  it('closes the viewer on Escape without the cancel reaching the dialog around it', () => {
    let outer = 0;
    render(
      <div onKeyDown={() => (outer += 1)}>
        <Screenshots urls={[raw('a.png'), raw('b.png')]} />
      </div>,
    );
    fireEvent.click(screen.getByRole('button', { name: '放大截图' }));
    fireEvent.click(screen.getByRole('button', { name: '查看原图' }));
    expect(screen.getByRole('button', { name: '适应窗口' })).toBeDefined();
    fireEvent.keyDown(screen.getByRole('button', { name: '关闭大图' }), { key: 'Escape' });
    expect(outer).toBe(0);
    expect(screen.queryByRole('button', { name: '关闭大图' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: '放大截图' }));
    expect(screen.getByRole('button', { name: '查看原图' })).toBeDefined();
  });
});
