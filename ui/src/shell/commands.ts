import { bridge } from './bridge';
import type { Transfer } from './types';

// Sends one named command and yields its JSON answer; fails with the core's sentence itself.
export async function invokeCommand<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const text = await bridge().invoke(name, args);
  return JSON.parse(text) as T;
}

// The plain text of a failure: the core's sentence, or the message of an error the interface raised.
export function failureText(failure: unknown): string {
  if (typeof failure === 'string') return failure;
  if (failure instanceof Error) return failure.message;
  return String(failure);
}

// Subscribes to "transfer" from any window; yields the operation that ends the subscription.
export async function listenTransfers(handler: (transfer: Transfer) => void): Promise<() => Promise<void>> {
  const host = bridge();
  const callback = host.register((payload) => handler(JSON.parse(payload) as Transfer));
  let eventId: number;
  try {
    eventId = await invokeCommand<number>('plugin:event|listen', {
      event: 'transfer',
      target: { kind: 'Any' },
      handler: callback,
    });
  } catch (failure) {
    host.unregister(callback);
    throw failure;
  }
  return async () => {
    host.unregister(callback);
    await invokeCommand('plugin:event|unlisten', { event: 'transfer', eventId });
  };
}
