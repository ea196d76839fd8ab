import { describe, expect, it } from 'vitest';
import { defaultSettings, serviceLabel, validateModelSettings, type ModelSettings } from './modelSettings';

const settings = (changes: Partial<ModelSettings>): ModelSettings => ({ ...defaultSettings('custom'), ...changes });

describe('validateModelSettings', () => {
  it.each([
    { name: 'offline needs nothing', value: settings({ provider: 'offline', model: '' }), message: '' },
    { name: 'siliconflow with a key of spaces', value: settings({ provider: 'siliconflow', model: 'Qwen/Qwen3-8B', apiKey: '   ' }), message: '请填写此服务的 API Key' },
    { name: 'a blank model before the key', value: settings({ provider: 'bigmodel', model: ' ', apiKey: '' }), message: '请填写模型名称' },
    { name: 'bigmodel with a key', value: settings({ provider: 'bigmodel', model: 'glm-4.7-flash', apiKey: 'k' }), message: '' },
    { name: 'ollama cloud model in other case', value: settings({ provider: 'ollama', model: 'gpt-oss:20b-Cloud' }), message: '请选择已下载的本地模型' },
    { name: 'ollama qwen3:4b-cloud', value: settings({ provider: 'ollama', model: 'qwen3:4b-cloud' }), message: '请选择已下载的本地模型' },
    { name: 'ollama local model', value: settings({ provider: 'ollama', model: 'qwen3:4b' }), message: '' },
    { name: 'custom without a key', value: settings({ endpoint: 'https://h.example/v1/chat/completions' }), message: '' },
    { name: 'custom ftp address', value: settings({ endpoint: 'ftp://h.example/x' }), message: '请填写不含凭据、查询参数和片段的 HTTPS 地址' },
    { name: 'custom address with a user', value: settings({ endpoint: 'https://u@h/x' }), message: '请填写不含凭据、查询参数和片段的 HTTPS 地址' },
    { name: 'custom address with a query', value: settings({ endpoint: 'https://h/x?a=1' }), message: '请填写不含凭据、查询参数和片段的 HTTPS 地址' },
    { name: 'custom address ending in a bare "?"', value: settings({ endpoint: 'https://h/x?' }), message: '' },
    { name: 'custom text that is no address', value: settings({ endpoint: 'chat completions' }), message: '请填写完整的 HTTPS 地址' },
  ])('$name', ({ value, message }) => {
    expect(validateModelSettings(value)).toBe(message);
  });
});

describe('serviceLabel', () => {
  it('names a custom service by its host and port, the others by their label', () => {
    expect(serviceLabel(settings({ endpoint: 'https://ai.example:8443/v1/chat/completions' }))).toBe('ai.example:8443');
    expect(serviceLabel(defaultSettings('bigmodel'))).toBe('智谱 AI');
  });
});
