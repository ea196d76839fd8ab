// The AI providers the assistant can use, the model settings and their check before saving.

export type ProviderKey = 'offline' | 'ollama' | 'bigmodel' | 'siliconflow' | 'custom';

// In the order of the dialog's choices.
export const providers: readonly { key: ProviderKey; label: string; model: string }[] = [
  { key: 'offline', label: '不使用模型', model: '' },
  { key: 'ollama', label: 'Ollama 本机', model: 'qwen3:4b' },
  { key: 'bigmodel', label: '智谱 AI', model: 'glm-4.7-flash' },
  { key: 'siliconflow', label: '硅基流动', model: 'Qwen/Qwen3-8B' },
  { key: 'custom', label: '自定义接口', model: 'tavelo-free' },
];

export interface ModelSettings {
  provider: ProviderKey;
  model: string;
  apiKey: string;
  endpoint: string;
}

export const providerLabel = (key: ProviderKey) => providers.find((entry) => entry.key === key)!.label;

// A provider's model with an empty key and an empty address.
export function defaultSettings(provider: ProviderKey): ModelSettings {
  return { provider, model: providers.find((entry) => entry.key === provider)!.model, apiKey: '', endpoint: '' };
}

// The name of the service in texts: the provider's label, or for a custom address its host.
export function serviceLabel(settings: ModelSettings): string {
  if (settings.provider !== 'custom') return providerLabel(settings.provider);
  try {
    return new URL(settings.endpoint).host;
  } catch {
    return providerLabel('custom');
  }
}

// What keeps the settings from being saved, or empty when they may be.
export function validateModelSettings(settings: ModelSettings): string {
  if (settings.provider === 'offline') return '';
  if (!settings.model.trim()) return '请填写模型名称';
  if (settings.provider === 'ollama' && /[:-]cloud/i.test(settings.model)) return '请选择已下载的本地模型';
  if (settings.provider === 'custom') {
    let address: URL;
    try {
      address = new URL(settings.endpoint);
    } catch {
      return '请填写完整的 HTTPS 地址';
    }
    if (address.protocol !== 'https:' || address.username || address.password || address.search || address.hash) {
      return '请填写不含凭据、查询参数和片段的 HTTPS 地址';
    }
  }
  if ((settings.provider === 'bigmodel' || settings.provider === 'siliconflow') && !settings.apiKey.trim()) {
    return '请填写此服务的 API Key';
  }
  return '';
}
