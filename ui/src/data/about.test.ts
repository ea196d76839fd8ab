import { describe, expect, it } from 'vitest';
import pkg from '../../package.json';
import { dataLicences, runningVersion } from './about';

describe('About facts from the core', () => {
  it('gives the version the interface package carries', () => {
    expect(runningVersion).toBe(pkg.version);
  });

  it('carries the licence of each shipped catalog source', () => {
    expect(dataLicences.map((licence) => [licence.source, licence.text.split('\n')[0]])).toEqual([
      ['open-source-mac-os-apps', 'CC0 1.0 Universal'],
      ['scoop-extras', 'This is free and unencumbered software released into the public domain.'],
    ]);
  });
});
