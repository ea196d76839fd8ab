import { ModelSettingsButton } from './ModelSettingsButton';
import { providerLabel } from './modelSettings';
import type { AssistantState } from './useAssistant';

// The settings view's row of the assistant: its state, the settings button and the switch.
export function AssistantSetting({ assistant }: { assistant: AssistantState }) {
  return (
    <section className="card setting-row" aria-labelledby="assistant-title">
      <div>
        <h2 id="assistant-title">AI 助手</h2>
        <p className="hint">
          {assistant.disabled
            ? '已关闭，仍可使用普通搜索和翻译。'
            : `${providerLabel(assistant.config.provider)} · 关闭后清除本次配置和解读缓存。`}
        </p>
      </div>
      <div className="card-buttons">
        {!assistant.disabled && <ModelSettingsButton configure={assistant.configure} />}
        <button type="button" className="link" onClick={assistant.toggle}>
          {assistant.disabled ? '启用助手' : '关闭助手'}
        </button>
      </div>
    </section>
  );
}
