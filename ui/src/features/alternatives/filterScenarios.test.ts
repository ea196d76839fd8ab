import { describe, expect, it } from 'vitest';
import { listCatalog } from '../../shared/catalog';
import { filterScenarios } from './filterScenarios';

const app = (fullName: string, title: string, license: string) => ({
  fullName,
  name: fullName.split('/')[1],
  title,
  summary: '',
  stars: 0,
  topics: [],
  license,
  localCategory: 'system',
  downloads: { macos: { file: true } },
});
const items = listCatalog(
  [
    app('PeaZip/PeaZip', 'PeaZip', 'LGPL-3.0-only'),
    app('rustdesk/rustdesk', 'RustDesk', 'AGPL-3.0'),
    // Its own licence spelled otherwise: not the table's option.
    app('obsproject/obs-studio', 'OBS Studio', 'GPL-2.0'),
  ],
  'macos',
);
const titles = (query: string, from = items) => filterScenarios(from, query).map((scenario) => scenario.title);

describe('filterScenarios', () => {
  it.each([
    { query: '', listed: ['远程协助', '压缩与解压'] },
    { query: '替代 TeamViewer', listed: ['远程协助'] },
    { query: 'ＷＩＮＲＡＲ', listed: ['压缩与解压'] },
    { query: 'winrar 的替代软件', listed: ['压缩与解压'] },
    { query: 'peazip', listed: ['压缩与解压'] },
    { query: '远', listed: ['远程协助'] },
    { query: 'Bandicam', listed: [] },
    { query: '录屏', listed: [] },
    { query: '迅雷', listed: [] },
  ])('"$query" lists $listed', ({ query, listed }) => {
    expect(titles(query)).toEqual(listed);
  });

  it('lists nothing for a catalog whose licence differs from the option', () => {
    const moved = listCatalog([app('peazip/peazip', 'PeaZip', 'LGPL-3.0-or-later')], 'macos');
    expect(titles('', moved)).toEqual([]);
  });
});
