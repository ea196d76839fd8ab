import { useState, type ReactNode } from 'react';
import { ExternalLink, Folder, Monitor, Moon, RefreshCw, Sun } from 'lucide-react';
import { catalogRepository, dataLicences, mirrorHost, runningVersion } from '../../data/about';
import { failureText, invokeCommand } from '../../shell/commands';
import type { ViewInputs } from '../../shell/slots';
import { UpdateCard } from './UpdateCard';
import '../../shared/controls.css';
import './settings.css';

// The view's inputs; a test may leave out the assistant's row.
export type SettingsProps = Omit<ViewInputs['settings'], 'assistant'> & { assistant?: ReactNode };

const about = [
  '「每月精选」内置《HelloGitHub》第 105 至 128 期，每天检查新刊并缓存图标和中文简介。月刊摘录按 CC BY-NC-ND 4.0 授权。项目图标和头像归各自权利人所有。',
  '收藏与下载记录保存在本机。热门排行会定时从 GitHub 更新星标，打开详情时会读取项目说明和发行信息。',
  '项目介绍优先显示作者提供的中文版。只有你主动翻译时，Tavelo 才会把待翻译的 README 正文发送给哔哩哔哩的 Index-Translate-35B-A3B。译文保存在本机，可随时切回原文。',
];

const platformLabel = (platform: string) => (platform === 'windows' ? 'Windows' : 'macOS');

// Settings: the self-update card, the theme, the assistant switch, the download folder, the
// catalog and what the program is built from.
export function SettingsView(props: SettingsProps) {
  const { machine, notice } = props;
  const [changing, setChanging] = useState(false);

  const changeFolder = async (reset: boolean) => {
    setChanging(true);
    try {
      const path = await invokeCommand('change_download_directory', { reset });
      if (path != null) {
        props.onDirectory(path);
        notice(reset ? '已恢复默认下载位置' : '已更改下载位置');
      }
    } catch (failure) {
      notice(failureText(failure));
    }
    setChanging(false);
  };
  const run = (call: Promise<unknown>) => void call.catch((failure) => notice(failureText(failure)));

  return (
    <section className="view-page settings-view" aria-labelledby="settings-title">
      <header className="view-head">
        <h1 id="settings-title">设置</h1>
      </header>

      <UpdateCard update={props.update} notice={notice} />

      <section className="card setting-row" aria-labelledby="theme-title">
        <h2 id="theme-title">外观</h2>
        <div className="segments" role="group" aria-label="外观">
          {(
            [
              ['system', '跟随系统', Monitor],
              ['light', '浅色', Sun],
              ['dark', '深色', Moon],
            ] as const
          ).map(([value, label, Icon]) => (
            <button
              key={value}
              type="button"
              className="segment"
              aria-pressed={props.theme === value}
              onClick={() => props.onTheme(value)}
            >
              <Icon size={16} aria-hidden="true" />
              {label}
            </button>
          ))}
        </div>
      </section>

      {props.assistant}

      <section className="card" aria-labelledby="folder-title">
        <h2 id="folder-title">下载位置</h2>
        <p className="folder-path" title={machine.directory}>
          {machine.directory}
        </p>
        <p className="hint">仅影响新下载和清单导出。已有任务仍使用原位置。</p>
        <div className="card-buttons">
          {machine.directory !== machine.defaultDirectory && (
            <button type="button" className="link" disabled={changing} onClick={() => void changeFolder(true)}>
              恢复默认
            </button>
          )}
          <button type="button" className="button" disabled={changing} onClick={() => run(invokeCommand('reveal', { id: null }))}>
            <Folder size={16} aria-hidden="true" />
            打开文件夹
          </button>
          <button type="button" className="button" disabled={changing} onClick={() => void changeFolder(false)}>
            更改位置
          </button>
        </div>
      </section>

      <section className="card setting-row" aria-labelledby="catalog-title">
        <div>
          <h2 id="catalog-title">应用目录</h2>
          <p className="hint">
            {props.count} 个项目 · NilVarn 目录生成于 {props.date}
          </p>
        </div>
        <button type="button" className="button" disabled={props.syncing} onClick={props.sync}>
          <RefreshCw size={16} aria-hidden="true" className={props.syncing ? 'spin' : undefined} />
          {props.syncing ? '同步中…' : '同步目录'}
        </button>
      </section>

      <section className="card about" aria-labelledby="about-title">
        <div className="about-head">
          <img src="/tavelo.svg" width={52} height={52} alt="" />
          <div>
            <h2 id="about-title">Tavelo</h2>
            <p className="hint">
              版本 {runningVersion} · {platformLabel(machine.platform)} {machine.arch}
            </p>
          </div>
        </div>
        <p>
          {'应用目录来自实用软件推荐清单、GitHub 高星项目、社区推荐、'}
          {catalogRepository ? (
            <button
              type="button"
              className="link inline"
              onClick={() => run(invokeCommand('github', { repo: catalogRepository, releases: false }))}
            >
              {'NilVarn '}
              <ExternalLink size={14} aria-hidden="true" />
            </button>
          ) : (
            'NilVarn '
          )}
          {' 和 HelloGitHub。应用图标、截图和软件归各自的权利人所有。'}
        </p>
        {about.map((text) => (
          <p key={text}>{text}</p>
        ))}
        {mirrorHost && (
          <p>
            {'默认从 GitHub 直连下载。仅当你选择「镜像下载」时，Tavelo 才会向第三方 '}
            {mirrorHost}
            {' 请求该文件。应用内会自动校验镜像文件，使用复制的链接下载时请自行核对校验值。安装前请核对发布者及数字签名。'}
          </p>
        )}
        <details>
          <summary>开源许可</summary>
          {dataLicences.map((licence) => (
            <pre key={licence.source}>{licence.text}</pre>
          ))}
        </details>
      </section>
    </section>
  );
}
