import { answers, transferSchema, type Answer, type CommandName } from './answers';
import { bridge } from './bridge';
import type { Transfer } from './types';

// Sends one named command and yields its JSON answer once its shape is checked; fails with the
// core's sentence itself, or with an error naming the command when the answer is not of its shape.
export async function invokeCommand<N extends CommandName>(
  name: N,
  args: Record<string, unknown> = {},
): Promise<Answer<N>> {
  const text = await bridge().invoke(name, args);
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    throw new Error(`命令 ${name} 的回答无法读取`);
  }
  const checked = answers[name].safeParse(value);
  if (!checked.success) throw new Error(`命令 ${name} 的回答格式不符`);
  return checked.data as Answer<N>;
}

// The plain text of a failure: the core's sentence, or the message of an error the interface raised.
export function failureText(failure: unknown): string {
  if (typeof failure === 'string') return failure;
  if (failure instanceof Error) return failure.message;
  return String(failure);
}

// A transfer record from an event payload, or null when the payload is not one.
function readTransfer(payload: string): Transfer | null {
  try {
    const checked = transferSchema.safeParse(JSON.parse(payload));
    return checked.success ? checked.data : null;
  } catch {
    return null;
  }
}

// Subscribes to "transfer" from any window; yields the operation that ends the subscription.
// A payload that is not a transfer record is dropped.
export async function listenTransfers(handler: (transfer: Transfer) => void): Promise<() => Promise<void>> {
  const host = bridge();
  const callback = host.register((payload) => {
    const transfer = readTransfer(payload);
    if (transfer) handler(transfer);
  });
  let eventId: number;
  try {
    eventId = await invokeCommand('plugin:event|listen', {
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
