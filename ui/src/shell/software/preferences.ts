import type { Preferences } from './types';

export const preferenceKey = (platform: string) => `tavelo.software.${platform}`;

// The stored software preferences; anything unreadable gives no ignored versions and reminders on.
export function readPreferences(storage: Storage | undefined, platform: string): Preferences {
  let stored: unknown;
  try {
    const text = storage?.getItem(preferenceKey(platform));
    stored = text == null ? null : JSON.parse(text);
  } catch {
    stored = null;
  }
  const record = isObject(stored) ? stored : {};
  const ignored: Record<string, string> = {};
  if (isObject(record.ignored)) {
    for (const [repo, version] of Object.entries(record.ignored)) {
      if (typeof version === 'string') ignored[repo] = version;
    }
  }
  return { ignored, remind: record.remind !== false };
}

// Writes the preferences back; false when the storage refused them.
export function writePreferences(storage: Storage | undefined, platform: string, preferences: Preferences): boolean {
  try {
    if (!storage) return false;
    storage.setItem(preferenceKey(platform), JSON.stringify({ ignored: preferences.ignored, remind: preferences.remind }));
    return true;
  } catch {
    return false;
  }
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
