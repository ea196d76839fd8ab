// The window host injects `window.__tavelo` into the page before any script of ours runs.
// Answers travel as JSON text and are parsed here; event payloads arrive the same way.
export interface Bridge {
  invoke(name: string, args: Record<string, unknown>): Promise<string>;
  register(handler: (payload: string) => void): number;
  unregister(callback: number): void;
}

declare global {
  interface Window {
    __tavelo?: Bridge;
  }
}

export function bridge(): Bridge {
  const found = window.__tavelo;
  if (!found) throw new Error('window host bridge missing');
  return found;
}
