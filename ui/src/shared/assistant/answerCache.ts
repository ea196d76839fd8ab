// Model answers of this run, keyed by the exact input text of a request.

export const cacheSize = 24;

export class AnswerCache {
  private readonly answers = new Map<string, string>();
  private readonly pending = new Map<string, Promise<string>>();

  // The stored answer for an input; reading does not refresh it.
  get(key: string): string | undefined {
    return this.answers.get(key);
  }

  // Waits for a request made for an input. Its answer is stored and returned while it is still
  // the latest request for that input; a newer one replacing it gives nothing. A failure is
  // passed on and stores nothing.
  async store(key: string, request: Promise<string>): Promise<string | undefined> {
    this.pending.set(key, request);
    try {
      const answer = await request;
      if (this.pending.get(key) !== request) return undefined;
      this.keep(key, answer);
      return answer;
    } finally {
      if (this.pending.get(key) === request) this.pending.delete(key);
    }
  }

  private keep(key: string, answer: string) {
    if (!this.answers.has(key) && this.answers.size >= cacheSize) {
      const first = this.answers.keys().next().value!;
      this.answers.delete(first);
    }
    this.answers.set(key, answer);
  }
}
