import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useFakeBridge } from '../../shell/useFakeBridge';
import { AiReviewPanel } from './AiReviewPanel';
import { assistantState } from '../../shell/testData';
import { defaultSettings, type ModelSettings } from './modelSettings';
import { useAssistant } from './useAssistant';

const host = useFakeBridge();

const key = 'sk-panel-secret';
const custom: ModelSettings = { provider: 'custom', model: 'tavelo-free', apiKey: key, endpoint: 'https://ai.example:8443/v1/chat/completions' };
const state = (config: ModelSettings) => assistantState(config, { revision: 1 });
const input = JSON.stringify({ task: 'project', repo: 'o/r', title: 'r', text: 'README' });
const press = (name: string | RegExp) => act(async () => fireEvent.click(screen.getByRole('button', { name })));

describe('AiReviewPanel', () => {
  it('asks first, sends on the press, shows the answer and keeps it for the next panel', async () => {
    const assistant = state(custom);
    const { unmount } = render(<AiReviewPanel assistant={assistant} task="project" input={input} />);
    expect(screen.getByRole('heading').textContent).toBe('AI 项目解读');
    expect(screen.getByText('ai.example:8443 · tavelo-free')).toBeTruthy();
    expect(screen.getByText('确认后将发送至上述服务，可能消耗额度。内容包括项目名称、仓库名和 README 的前 6,000 个字符。')).toBeTruthy();
    expect(screen.getByText('查看本次发送资料')).toBeTruthy();
    expect(document.querySelector('pre')!.textContent).toBe(JSON.stringify(JSON.parse(input), null, 2));
    expect(document.body.textContent).not.toContain(key);

    host().expect('ask_ai', { ok: false, error: '请检查 API Key 或模型访问权限' });
    await press('确认发送并解读项目');
    expect(screen.getByRole('alert').textContent).toBe('请检查 API Key 或模型访问权限');
    expect(host().calls[0].args).toEqual({ request: { ...custom, task: 'project', input } });

    host().expect('ask_ai', { ok: true, json: JSON.stringify('一个录屏工具。') });
    await press('确认发送并解读项目');
    expect(screen.getByText('一个录屏工具。')).toBeTruthy();
    expect(screen.getByText('由模型生成，请对照项目原文核实。仅在本次启动中缓存。')).toBeTruthy();
    expect(screen.queryByRole('button')).toBeNull();
    unmount();

    render(<AiReviewPanel assistant={assistant} task="project" input={input} />);
    expect(screen.getByText('一个录屏工具。')).toBeTruthy();
    expect(assistant.cache.get(input)).toBe('一个录屏工具。');
  });

  it('is disabled with a spinner while the call runs', async () => {
    let answer!: () => void;
    host().expect('ask_ai', () => new Promise((resolve) => (answer = () => resolve({ ok: true, json: '"好"' }))));
    render(<AiReviewPanel assistant={state(custom)} task="notes" input={input} />);
    await press('确认发送并总结更新');
    const button = screen.getByRole('button', { name: '正在分析…' }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.querySelector('.spin')).toBeTruthy();
    await act(async () => answer());
    expect(screen.getByText('好')).toBeTruthy();
  });

  it('hands the answer to its handler uncached, and shows what the handler refuses', async () => {
    const assistant = state({ ...defaultSettings('ollama') });
    const seen: string[] = [];
    render(
      <AiReviewPanel
        assistant={assistant}
        task="search"
        input={input}
        onAnswer={(text) => {
          seen.push(text);
          if (text === 'bad') throw new Error('没有可核对的推荐，已保留原始结果');
        }}
      />,
    );
    expect(screen.getByText('仅提交给本机服务。内容包括需求和候选项目简介。')).toBeTruthy();
    expect(screen.getByText('Ollama 本机 · qwen3:4b')).toBeTruthy();
    host().expect('ask_ai', { ok: true, json: '"bad"' });
    await press('确认发送并筛选推荐');
    expect(screen.getByRole('alert').textContent).toBe('没有可核对的推荐，已保留原始结果');
    host().expect('ask_ai', { ok: true, json: '"good"' });
    await press('确认发送并筛选推荐');
    expect(seen).toEqual(['bad', 'good']);
    expect(assistant.cache.get(input)).toBeUndefined();
  });

  it('asks for consent again once the settings are saved', async () => {
    const { result } = renderHook(() => useAssistant());
    act(() => result.current.save(custom));
    host().expect('ask_ai', { ok: true, json: '"一个录屏工具。"' });
    const first = render(<AiReviewPanel assistant={result.current} task="project" input={input} />);
    await press('确认发送并解读项目');
    first.unmount();
    const second = render(<AiReviewPanel assistant={result.current} task="project" input={input} />);
    expect(screen.getByText('一个录屏工具。')).toBeTruthy();
    second.unmount();
    act(() => result.current.save({ ...custom }));
    render(<AiReviewPanel assistant={result.current} task="project" input={input} />);
    expect(screen.queryByText('一个录屏工具。')).toBeNull();
    expect(screen.getByRole('button', { name: '确认发送并解读项目' })).toBeTruthy();
  });

  it('shows nothing without a model', () => {
    const { container } = render(<AiReviewPanel assistant={state(defaultSettings('offline'))} task="project" input={input} />);
    expect(container.textContent).toBe('');
  });
});
