import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { useFakeBridge } from '../../shell/useFakeBridge';
import { AssistantSetting } from './AssistantSetting';
import { ModelSettingsDialog } from './ModelSettingsDialog';
import { defaultSettings } from './modelSettings';
import { offKey, useAssistant, type AssistantState } from './useAssistant';

const host = useFakeBridge();
beforeEach(() => {
  localStorage.clear();
});

describe('useAssistant', () => {
  it.each([
    { stored: null, disabled: false },
    { stored: '1', disabled: true },
    { stored: '0', disabled: false },
    { stored: 'true', disabled: false },
  ])('a stored switch of $stored starts disabled: $disabled', ({ stored, disabled }) => {
    if (stored !== null) localStorage.setItem(offKey, stored);
    const { result } = renderHook(() => useAssistant());
    expect(result.current.disabled).toBe(disabled);
    expect(result.current.config).toEqual(defaultSettings('offline'));
  });

  it('toggling writes the switch and forgets the settings; saving raises the revision; both empty the cache', async () => {
    const { result } = renderHook(() => useAssistant());
    const chosen = { ...defaultSettings('bigmodel'), apiKey: 'secret' };
    void result.current.cache.store('in', Promise.resolve('answer'));
    await act(async () => {});
    const first = result.current.cache;
    expect(first.get('in')).toBe('answer');
    act(() => result.current.configure());
    act(() => result.current.save(chosen));
    expect(result.current).toMatchObject({ config: chosen, revision: 1, open: false });
    expect(result.current.cache.get('in')).toBeUndefined();
    const saved = result.current.cache;
    act(() => result.current.toggle());
    expect(result.current.cache).not.toBe(saved);
    expect(localStorage.getItem(offKey)).toBe('1');
    expect(result.current).toMatchObject({ disabled: true, revision: 2, config: defaultSettings('offline') });
    act(() => result.current.toggle());
    expect(localStorage.getItem(offKey)).toBe('0');
    expect(result.current.disabled).toBe(false);
    expect(JSON.stringify(localStorage)).not.toContain('secret');
  });
});

function Harness({ seen }: { seen: (state: AssistantState) => void }) {
  const assistant = useAssistant();
  seen(assistant);
  return (
    <>
      <AssistantSetting assistant={assistant} />
      {assistant.open && <ModelSettingsDialog assistant={assistant} />}
    </>
  );
}

describe('ModelSettingsDialog', () => {
  const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;
  const choose = (provider: string) => fireEvent.change(screen.getByLabelText('服务方式'), { target: { value: provider } });

  it('clears the key when the address changes and restores only the saved provider', () => {
    let state: AssistantState | undefined;
    render(<Harness seen={(value) => (state = value)} />);
    fireEvent.click(screen.getByRole('button', { name: '模型设置' }));
    choose('bigmodel');
    expect(screen.getByRole('status').textContent).toBe('请填写此服务的 API Key');
    fireEvent.change(field('API Key'), { target: { value: ' k1 ' } });
    fireEvent.click(screen.getByRole('button', { name: '保存设置' }));
    expect(state!.config).toEqual({ ...defaultSettings('bigmodel'), apiKey: 'k1' });
    expect(screen.getByText('智谱 AI · 关闭后清除本次配置和解读缓存。')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: '模型设置' }));
    choose('siliconflow');
    expect(field('API Key').value).toBe('');
    choose('bigmodel');
    expect(field('API Key').value).toBe('k1');
    choose('custom');
    fireEvent.change(field('API Key（可选）'), { target: { value: 'k2' } });
    fireEvent.change(field('聊天接口完整地址'), { target: { value: 'https://ai.example/v1/chat/completions' } });
    expect(field('API Key（可选）').value).toBe('');
  });

  it('tests the form with one ask_ai call and shows the outcome', async () => {
    render(<Harness seen={() => undefined} />);
    fireEvent.click(screen.getByRole('button', { name: '模型设置' }));
    choose('custom');
    fireEvent.change(field('聊天接口完整地址'), { target: { value: 'https://ai.example/v1/chat/completions' } });
    fireEvent.change(field('API Key（可选）'), { target: { value: 'key' } });
    host().expect('ask_ai', { ok: false, error: '模型服务暂时不可用' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '测试连接' })));
    expect(screen.getByRole('status').textContent).toBe('模型服务暂时不可用');
    expect(host().calls[0].args).toEqual({
      request: {
        provider: 'custom',
        model: 'tavelo-free',
        apiKey: 'key',
        endpoint: 'https://ai.example/v1/chat/completions',
        task: 'project',
        input: JSON.stringify({ task: 'project', title: 'Tavelo', repo: '/Tavelo', text: 'Tavelo 是一个开源应用目录。' }),
      },
    });
    host().expect('ask_ai', { ok: true, json: JSON.stringify('Tavelo 是开源应用目录。') });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '测试连接' })));
    expect(screen.getByRole('status').textContent).toBe('连接成功，模型已返回内容。');
  });
});
