import { pinyin } from 'pinyin-pro';

// One searchable phrase: its text, lower-cased value, and for a value with Han characters the
// toneless pinyin (a syllable per character, other characters standing for themselves) and its
// initials.
export interface Phrase {
  text: string;
  value: string;
  spelling: string;
  initials: string;
}

const han = /\p{Script=Han}/u;
const made = new Map<string, Phrase>();

// The phrase record of a text, made once per text.
export function phrase(text: string): Phrase {
  const known = made.get(text);
  if (known) return known;
  const value = text.toLowerCase();
  let spelling = '';
  let initials = '';
  if (han.test(value)) {
    const syllables: string[] = pinyin(value, { toneType: 'none', type: 'array', v: true });
    spelling = syllables.join('');
    initials = syllables.map((syllable) => [...syllable][0] ?? '').join('');
  }
  const record = { text, value, spelling, initials };
  made.set(text, record);
  return record;
}

// The pinyin test of a token against a phrase: its initials (two or more characters), its whole
// spelling, or a beginning of the spelling of four or more characters.
export function pinyinMatches(record: Phrase, token: string): boolean {
  if (!record.spelling) return false;
  if (token.length >= 2 && token === record.initials) return true;
  if (token === record.spelling) return true;
  return token.length >= 4 && record.spelling.startsWith(token);
}
