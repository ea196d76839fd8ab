import type { Bridge } from './bridge';

type Answer = { ok: true; json: string } | { ok: false; error: string };

// A stand-in for the window host's bridge: answers only the calls a test expects, in order,
// and fails any other call; `unexpected` names those for the test to check.
export class FakeBridge implements Bridge {
  calls: { name: string; args: Record<string, unknown> }[] = [];
  unexpected: string[] = [];
  private expected: { name: string; answer: () => Promise<Answer> }[] = [];
  private handlers = new Map<number, (payload: string) => void>();
  private next = 1;

  expect(name: string, answer: Answer | (() => Promise<Answer>)) {
    this.expected.push({ name, answer: typeof answer === 'function' ? answer : () => Promise.resolve(answer) });
  }

  async invoke(name: string, args: Record<string, unknown>): Promise<string> {
    this.calls.push({ name, args });
    const step = this.expected.shift();
    if (!step || step.name !== name) {
      this.unexpected.push(name);
      throw new Error(`unexpected command ${name}`);
    }
    const answer = await step.answer();
    if (!answer.ok) throw answer.error;
    return answer.json;
  }

  register(handler: (payload: string) => void): number {
    const id = this.next++;
    this.handlers.set(id, handler);
    return id;
  }

  unregister(callback: number) {
    this.handlers.delete(callback);
  }

  deliver(callback: number, payload: string) {
    this.handlers.get(callback)?.(payload);
  }

  get listening() {
    return this.handlers.size;
  }

  get pending() {
    return this.expected.length;
  }
}
