import { LoaderCircle } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { failureText, invokeCommand } from '../../shell/commands';
import { serviceLabel } from './modelSettings';
import type { AssistantState } from './useAssistant';
import './assistant.css';

export type ReviewTask = 'search' | 'project' | 'notes';

const titles: Record<ReviewTask, string> = { search: 'AI 精选', project: 'AI 项目解读', notes: 'AI 中文摘要' };
const contents: Record<ReviewTask, string> = {
  search: '内容包括需求和候选项目简介。',
  project: '内容包括项目名称、仓库名和 README 的前 6,000 个字符。',
  notes: '内容包括项目名称、仓库名和更新日志的前 6,000 个字符。',
};
const verbs: Record<ReviewTask, string> = { search: '筛选推荐', project: '解读项目', notes: '总结更新' };

// The input as the disclosure shows it: re-indented by two spaces.
function readable(input: string): string {
  try {
    return JSON.stringify(JSON.parse(input), null, 2);
  } catch {
    return input;
  }
}

export interface AiReviewPanelProps {
  assistant: AssistantState;
  task: ReviewTask;
  input: string; // the compact JSON text sent as the task input
  onAnswer?: (answer: string) => void; // takes the answer instead of the cache; may throw to refuse it
}

// Asks before sending anything to the model, then calls it once per press. Without a handler the
// answer goes through the run's answer cache under the input text and is shown as plain text.
export function AiReviewPanel({ assistant, task, input, onAnswer }: AiReviewPanelProps) {
  const { config, cache } = assistant;
  const [answer, setAnswer] = useState(() => (onAnswer ? undefined : cache.get(input)));
  const [error, setError] = useState('');
  const [running, setRunning] = useState(false);
  const live = useRef(true);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  if (config.provider === 'offline') return null;

  const send = async () => {
    if (running) return;
    setRunning(true);
    setError('');
    const request = invokeCommand('ask_ai', { request: { ...config, task, input } });
    try {
      if (onAnswer) {
        const text = await request;
        if (live.current) onAnswer(text);
      } else {
        const text = await cache.store(input, request);
        if (live.current && text !== undefined) setAnswer(text);
      }
    } catch (failure) {
      if (live.current) setError(failureText(failure));
    } finally {
      if (live.current) setRunning(false);
    }
  };

  return (
    <section className="card review-panel" aria-label={titles[task]}>
      <div>
        <h2>{titles[task]}</h2>
        <p className="hint">
          {serviceLabel(config)} · {config.model}
        </p>
      </div>
      {answer !== undefined ? (
        <>
          <p className="review-answer">{answer}</p>
          <p className="hint">由模型生成，请对照项目原文核实。仅在本次启动中缓存。</p>
        </>
      ) : (
        <>
          <p className="hint">
            {config.provider === 'ollama' ? '仅提交给本机服务。' : '确认后将发送至上述服务，可能消耗额度。'}
            {contents[task]}
          </p>
          <details className="review-input">
            <summary>查看本次发送资料</summary>
            <pre>{readable(input)}</pre>
          </details>
          {error && (
            <p className="error-line" role="alert">
              {error}
            </p>
          )}
          <div className="card-buttons">
            <button type="button" className="primary" disabled={running} onClick={() => void send()}>
              {running && <LoaderCircle className="spin" size={16} aria-hidden="true" />}
              {running ? '正在分析…' : `确认发送并${verbs[task]}`}
            </button>
          </div>
        </>
      )}
    </section>
  );
}
