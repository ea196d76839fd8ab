// The answer of `check_update`.
export interface UpdateRelease {
  version: string;
  target: string;
  file: string;
  size: number;
  sha256: string;
  publishedAt: string;
  notes: string;
}

export interface UpdateStatus {
  source: string;
  available: boolean;
  release: UpdateRelease;
}

export type UpdateOperation = 'check' | 'download' | 'install' | null;
