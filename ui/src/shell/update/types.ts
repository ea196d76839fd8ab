import type { Answer } from '../answers';

// The answer of `check_update`.
export type UpdateStatus = Answer<'check_update'>;
export type UpdateRelease = UpdateStatus['release'];

export type UpdateOperation = 'check' | 'download' | 'install' | null;
