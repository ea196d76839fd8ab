import { LoaderCircle, X } from 'lucide-react';
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { failureText, invokeCommand } from '../../shell/commands';
import { showModal } from '../showModal';
import { defaultSettings, providers, validateModelSettings, type ModelSettings, type ProviderKey } from './modelSettings';
import type { AssistantState } from './useAssistant';
import '../controls.css';
import './assistant.css';

// The program's own repository as the connection test names it, set by the build ("/Tavelo"
// while the build names no owner account).
export const ownRepository = __TAVELO_OWN_REPOSITORY__;

const explanations: Record<Exclude<ProviderKey, 'offline'>, string> = {
  ollama: '请先运行 Ollama 并下载所选本地模型。仅连接本机 127.0.0.1:11434。',
  custom: '可连接自建的免费服务或兼容 OpenAI 的接口。发送前可以核对内容。额度与费用由所选服务决定。',
  bigmodel: '请使用自己的密钥。发送前可以核对内容。额度与费用由所选服务决定。',
  siliconflow: '请使用自己的密钥。发送前可以核对内容。额度与费用由所选服务决定。',
};

// The model settings dialog: edits a copy of the settings, tests them with one call, saves them.
export function ModelSettingsDialog({ assistant }: { assistant: AssistantState }) {
  const [form, setForm] = useState<ModelSettings>(assistant.config);
  const [outcome, setOutcome] = useState('');
  const [testing, setTesting] = useState(false);
  const ref = useRef<HTMLDialogElement>(null);
  const live = useRef(true);
  const message = validateModelSettings(form);

  useEffect(() => {
    live.current = true;
    const hide = showModal(ref.current!);
    return () => {
      live.current = false;
      hide();
    };
  }, []);

  const change = (next: ModelSettings) => {
    setForm(next);
    setOutcome('');
  };
  const choose = (provider: ProviderKey) =>
    change(provider === assistant.config.provider ? assistant.config : defaultSettings(provider));

  const test = async () => {
    setTesting(true);
    setOutcome('');
    const input = JSON.stringify({ task: 'project', title: 'Tavelo', repo: ownRepository, text: 'Tavelo 是一个开源应用目录。' });
    try {
      await invokeCommand('ask_ai', { request: { ...form, task: 'project', input } });
      if (live.current) setOutcome('连接成功，模型已返回内容。');
    } catch (failure) {
      if (live.current) setOutcome(failureText(failure));
    } finally {
      if (live.current) setTesting(false);
    }
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!message && !testing) assistant.save(form);
  };

  const online = form.provider !== 'offline';
  return (
    <dialog
      ref={ref}
      className="dialog model-settings"
      aria-label="模型设置"
      aria-modal="true"
      onCancel={(event) => {
        event.preventDefault();
        assistant.close();
      }}
    >
      <header className="model-head">
        <h2>模型设置</h2>
        <button type="button" className="icon-button" aria-label="关闭模型设置" onClick={assistant.close}>
          <X size={18} aria-hidden="true" />
        </button>
      </header>
      <form onSubmit={submit}>
        <fieldset disabled={testing}>
          <label className="field-label">
            服务方式
            <select value={form.provider} onChange={(event) => choose(event.target.value as ProviderKey)}>
              {providers.map((entry) => (
                <option key={entry.key} value={entry.key}>
                  {entry.label}
                </option>
              ))}
            </select>
          </label>
          {online ? (
            <>
              {form.provider === 'custom' && (
                <label className="field-label">
                  聊天接口完整地址
                  <input
                    className="field"
                    type="url"
                    autoComplete="off"
                    spellCheck={false}
                    placeholder="https://…/v1/chat/completions"
                    value={form.endpoint}
                    onChange={(event) => change({ ...form, endpoint: event.target.value.trim(), apiKey: '' })}
                  />
                </label>
              )}
              <label className="field-label">
                模型名称
                <input
                  className="field"
                  maxLength={128}
                  autoComplete="off"
                  spellCheck={false}
                  value={form.model}
                  onChange={(event) => change({ ...form, model: event.target.value.trim() })}
                />
              </label>
              {form.provider !== 'ollama' && (
                <label className="field-label">
                  API Key{form.provider === 'custom' ? '（可选）' : ''}
                  <input
                    className="field"
                    type="password"
                    autoComplete="new-password"
                    spellCheck={false}
                    value={form.apiKey}
                    onChange={(event) => change({ ...form, apiKey: event.target.value.trim() })}
                  />
                </label>
              )}
              <p className="hint">{explanations[form.provider as Exclude<ProviderKey, 'offline'>]}</p>
              <p className="hint">测试连接将发送一段固定的 Tavelo 简介。配置和密钥仅本次启动有效。</p>
            </>
          ) : (
            <p className="hint">可直接用关键词联网搜索 GitHub，也可离线查找本地目录，无需 API Key。</p>
          )}
        </fieldset>
        <p className="model-status" role="status">
          {message || outcome}
        </p>
        <div className="dialog-buttons">
          {online && (
            <button type="button" className="button" disabled={!!message || testing} onClick={() => void test()}>
              {testing && <LoaderCircle className="spin" size={16} aria-hidden="true" />}
              测试连接
            </button>
          )}
          <button type="submit" className="primary" disabled={!!message || testing}>
            保存设置
          </button>
        </div>
      </form>
    </dialog>
  );
}
