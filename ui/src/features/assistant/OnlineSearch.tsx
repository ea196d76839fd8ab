import { useEffect, useState } from 'react';
import { checkPicks, type Pick } from '../../shared/assistant/checkPicks';
import { searchInput } from '../../shared/assistant/searchInput';
import type { AssistantState } from '../../shared/assistant/useAssistant';
import { RepoCard } from '../../shared/RepoCard';
import { remoteRows, type RemoteRow } from '../../shared/repoSearch';
import { failureText, invokeCommand } from '../../shell/commands';
import { collapse, wantsKeywords } from './keywordGate';

interface Progress {
  status: string;
  error: string;
  words: string; // shown once the code-host search starts
  rows: RemoteRow[];
  picks: Pick<RemoteRow>[];
}

// One online search for a query: search words (by the model for long or Chinese needs), the
// code-host search, then up to three recommendations checked against the results. Nothing of a
// run changes the screen once it is no longer shown.
export function OnlineSearch({ query, assistant }: { query: string; assistant: AssistantState }) {
  const [progress, setProgress] = useState<Progress>({ status: '正在搜索 GitHub…', error: '', words: '', rows: [], picks: [] });
  const [all, setAll] = useState(false);
  const { config } = assistant;

  useEffect(() => {
    let live = true;
    const show = (change: Partial<Progress>) => live && setProgress((now) => ({ ...now, ...change }));
    const ask = (task: string, input: string) => invokeCommand('ask_ai', { request: { ...config, task, input } });
    const model = config.provider !== 'offline';
    const run = async () => {
      let words = collapse(query);
      if (model && wantsKeywords(query)) {
        show({ status: '正在提炼搜索词…' });
        try {
          words = await ask('keywords', JSON.stringify({ task: 'keywords', query }));
        } catch (failure) {
          show({ error: `提炼搜索词失败，已改用原文搜索。${failureText(failure)}` });
        }
        if (!live) return;
      }
      show({ words, status: '正在搜索 GitHub…' });
      let rows: RemoteRow[];
      try {
        rows = remoteRows(await invokeCommand('find_repositories', { query: words }));
      } catch (failure) {
        show({ error: failureText(failure), status: '' });
        return;
      }
      show({ rows });
      if (model && rows.length && live) {
        show({ status: '正在筛选推荐并生成中文理由…' });
        try {
          const answer = await ask('search', searchInput(query, rows));
          show({ picks: checkPicks(answer, rows) });
        } catch (failure) {
          show({ error: failureText(failure) });
        }
      }
      show({ status: '' });
    };
    void run();
    return () => {
      live = false;
    };
  }, [query, config]);

  const { status, error, words, rows, picks } = progress;
  const recommended = picks.length > 0 && !all;
  const listed = recommended ? picks.map((pick) => ({ row: pick.item, reason: pick.reason })) : rows.map((row) => ({ row, reason: '' }));
  return (
    <section className="online-search" aria-label="联网搜索结果">
      {status && (
        <p className="hint online-status" role="status">
          {status}
        </p>
      )}
      {error && (
        <p className="error-line" role="alert">
          {error}
        </p>
      )}
      {words && <p className="hint">GitHub 公开仓库 · {words}</p>}
      {rows.length > 0 && (
        <div className="online-head">
          <h2>
            {recommended ? 'AI 推荐' : 'GitHub 搜索结果'} <span className="online-count">{listed.length} 个项目</span>
          </h2>
          {picks.length > 0 && (
            <button type="button" className="link" onClick={() => setAll(!all)}>
              {all ? '返回 AI 推荐' : `查看全部 ${rows.length} 个候选`}
            </button>
          )}
        </div>
      )}
      {!status && !rows.length && words && <p className="hint">未获得项目，可换用简短关键词重搜或查找本地目录。</p>}
      {listed.length > 0 && (
        <div className="repo-list">
          {listed.map(({ row, reason }) => (
            <RepoCard key={row.fullName} row={row} reason={reason || undefined} />
          ))}
        </div>
      )}
    </section>
  );
}
