// One transfer record as the core writes it.
export interface Transfer {
  id: number;
  repo: string;
  name: string;
  size: number;
  done: number;
  status: string;
  message: string;
  created: number;
  digest: string;
  tag: string;
  expected: string;
  mirror: boolean;
  attempt: number;
}

// The start-up payload; the shell reads its fields.
export interface Startup {
  catalog: unknown;
  charts: unknown;
  monthly: unknown;
  saved: string[];
  history: Transfer[];
  machine: {
    platform: string;
    arch: string;
    packages: Record<string, string>;
    directory: string;
    defaultDirectory: string;
  };
}
