import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { BootScreen } from './BootScreen';
import { useFakeBridge } from './useFakeBridge';
import { startupPayload } from './testData';

const host = useFakeBridge();

describe('BootScreen', () => {
  it('shows the reading line and hands over the payload', async () => {
    const payload = startupPayload();
    host().expect('startup', { ok: true, json: JSON.stringify(payload) });
    const onReady = vi.fn();
    render(<BootScreen onReady={onReady} />);
    expect(screen.getByRole('heading', { name: 'Tavelo' })).toBeTruthy();
    expect(screen.getByText('正在读取本地应用目录…')).toBeTruthy();
    await act(async () => {});
    expect(onReady).toHaveBeenCalledWith(payload);
  });

  it('shows the sentence with a retry that sends startup again', async () => {
    host().expect('startup', { ok: false, error: '数据暂时不可用' });
    const onReady = vi.fn();
    render(<BootScreen onReady={onReady} />);
    expect((await screen.findByRole('alert')).textContent).toBe('数据暂时不可用');

    host().expect('startup', { ok: true, json: JSON.stringify(startupPayload()) });
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: '重试' }));
    });
    expect(screen.queryByRole('alert')).toBeNull();
    expect(onReady).toHaveBeenCalledWith(startupPayload());
    expect(host().calls.map((call) => call.name)).toEqual(['startup', 'startup']);
  });

  it('drops an answer that arrives after it was taken down', async () => {
    let answer: (value: { ok: true; json: string }) => void = () => {};
    host().expect('startup', () => new Promise((resolve) => (answer = resolve)));
    const onReady = vi.fn();
    const { unmount } = render(<BootScreen onReady={onReady} />);
    await act(async () => {});
    unmount();
    await act(async () => answer({ ok: true, json: JSON.stringify(startupPayload()) }));
    expect(onReady).not.toHaveBeenCalled();
  });
});
