import { describe, expect, it } from 'vitest';
import { catalogItems } from '../../shell/testData';
import { filterScenarios } from './filterScenarios';

const app = (fullName: string, title: string, license: string) => ({ fullName, title, license });
const items = catalogItems([
    app('PeaZip/PeaZip', 'PeaZip', 'LGPL-3.0-only'),
    app('rustdesk/rustdesk', 'RustDesk', 'AGPL-3.0'),
    // Its own licence spelled otherwise: not the table's option.
    app('obsproject/obs-studio', 'OBS Studio', 'GPL-2.0'),
  ]);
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
    const moved = catalogItems([app('peazip/peazip', 'PeaZip', 'LGPL-3.0-or-later')]);
    expect(titles('', moved)).toEqual([]);
  });
});
