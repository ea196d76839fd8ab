import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { catalogItems, shellActions } from '../../shell/testData';
import { AlternativesView } from './AlternativesView';

const app = (fullName: string, title: string, license: string) => ({ fullName, title, license });
const items = catalogItems([app('peazip/PeaZip', 'PeaZip', 'LGPL-3.0-only'), app('rustdesk/rustdesk', 'RustDesk', 'AGPL-3.0')]);
const actions = shellActions({ saved: new Set(['rustdesk/rustdesk']), open: vi.fn(), save: vi.fn() });

function Harness() {
  const [selected, select] = useState<string | null>(null);
  return <AlternativesView items={items} actions={actions} selected={selected} select={select} />;
}

afterEach(cleanup);

describe('AlternativesView', () => {
  it('shows the selected scenario, and restores it when the search is cleared', () => {
    render(<Harness />);
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('开源替代 macOS · 2 个场景');
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('远程协助');
    expect(screen.getByRole('button', { name: '取消收藏 RustDesk' }).getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: /^压缩与解压/ }));
    fireEvent.click(screen.getByRole('button', { name: '查看 PeaZip 详情' }));
    expect(actions.open).toHaveBeenCalledWith(items[0]);
    const field = screen.getByRole('searchbox', { name: '搜索开源替代' });
    fireEvent.change(field, { target: { value: 'TeamViewer' } });
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('远程协助');
    fireEvent.change(field, { target: { value: 'Notion' } });
    expect(screen.getByText('没有匹配的替代方案')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '查看全部场景' }));
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('压缩与解压');
  });
});
