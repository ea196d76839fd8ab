import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { useFakeBridge } from '../shell/useFakeBridge';
import { DocumentView, type Doc } from './DocumentView';

const host = useFakeBridge();

const ok = (value: unknown) => ({ ok: true as const, json: JSON.stringify(value) });
const paragraphs = Array.from({ length: 30 }, (_, at) => `Paragraph number ${at}`);
const doc: Doc = { text: paragraphs.join('\n\n'), path: 'README.md', stale: true, truncated: false, revision: 'r1', translations: {}, translationKey: 'public:o/r' };
const keyOf = (at: number) => {
  const start = doc.text.indexOf(paragraphs[at]);
  return `${start}:${start + paragraphs[at].length}`;
};

function Harness({ visible = true }: { visible?: boolean }) {
  const [toolbar, setToolbar] = useState<HTMLSpanElement | null>(null);
  return (
    <>
      <span ref={setToolbar} />
      <DocumentView repo="o/r" doc={doc} visible={visible} toolbar={toolbar} />
    </>
  );
}

describe('DocumentView', () => {
  it('sends the pending batches in turn, continues after a pause and toggles the original', async () => {
    render(<Harness />);
    expect(screen.getByText('GitHub · README.md · 离线缓存')).toBeDefined();
    let answer: (value: { ok: true; json: string }) => void = () => {};
    host().expect('translate_readme', () => new Promise((resolve) => (answer = resolve)));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '翻译成中文' })));
    expect(host().calls[0].args).toMatchObject({ repo: 'public:o/r', revision: 'r1' });
    expect((host().calls[0].args.ranges as unknown[]).length).toBe(24);
    expect(screen.getByRole('status', { name: '正在翻译' }).textContent).toBe('0%');
    // Paused: the answer still arrives but is not shown; the batch stays pending.
    fireEvent.click(screen.getByRole('button', { name: '暂停' }));
    await act(async () => answer(ok({ [keyOf(0)]: '第零段' })));
    expect(screen.getByRole('button', { name: '翻译成中文' })).toBeDefined();
    expect(screen.queryByText('第零段')).toBeNull();

    const first = Object.fromEntries(Array.from({ length: 24 }, (_, at) => [keyOf(at), `第 ${at} 段`]));
    host().expect('translate_readme', ok(first));
    host().expect('translate_readme', { ok: false, error: '原文已更新，请重新打开详情后翻译' });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '翻译成中文' })));
    expect((host().calls[2].args.ranges as unknown[]).length).toBe(6);
    expect(screen.getByText('第 3 段')).toBeDefined();
    expect(screen.getByRole('alert').textContent).toBe('原文已更新，请重新打开详情后翻译');
    expect(screen.getByRole('button', { name: '重试翻译' })).toBeDefined();
    fireEvent.click(screen.getByRole('button', { name: '查看原文' }));
    expect(screen.getByText('Paragraph number 3')).toBeDefined();
    expect(screen.getByRole('button', { name: '查看译文' })).toBeDefined();
  });
});
