import type { GroupKey } from './types';

// The 13 catalog categories in selector order: label, topic words and description pattern.
export interface Category {
  key: GroupKey;
  label: string;
  topics: readonly string[];
  pattern: RegExp | null;
}

const words = (text: string) => text.split(', ');

export const categories: readonly Category[] = [
  {
    key: 'ai',
    label: '人工智能',
    topics: words('ai, llm, llms, ai-agent, ai-agents, agent, agents, agentic-ai, agentic-workflow, multi-agent, autonomous-agents, agent-framework, agent-orchestration, mcp, mcp-server, model-context-protocol, openai, chatgpt, claude, claude-code, anthropic, codex, gemini, deepseek, ollama, local-llm, local-ai, rag, ai-assistant, ai-tools, chatbot, computer-use, opencode, openclaw, whisper, speech-to-text, text-to-speech, tts, stable-diffusion, gpt'),
    pattern: /\b(llms?|ai|gpt|chatgpt|agents?|machine learning|neural)\b/gi,
  },
  {
    key: 'developer',
    label: '开发工具',
    topics: words('developer-tools, devtools, cli, command-line, terminal, terminal-emulator, shell, tui, git, github, git-client, api, api-client, ide, editor, code-editor, xcode, android-studio, devops, database, sql, database-client, reverse-engineering, package-manager, homebrew, debugging, adb, regex, json, http-client'),
    pattern: /\b(developers?|terminal|git|ide|code editor|debugg\w*|api client|database client)\b/gi,
  },
  {
    key: 'productivity',
    label: '效率办公',
    topics: words('productivity, note-taking, notes, notes-app, markdown, markdown-editor, wiki, knowledge-base, knowledge-management, pkm, pdf, pdf-viewer, office, todo, todo-app, task-manager, calendar, ocr, translation, translator, time-tracking, pomodoro, habit-tracker, whiteboard, mind-map, spreadsheet, finance, budget'),
    pattern: /\b(notes?|to-?do|tasks?|calendar|pdf|productivity|markdown|knowledge|translat\w*|budget)\b/gi,
  },
  {
    key: 'media',
    label: '影音播放',
    topics: words('music, music-player, audio, audio-player, player, video, video-player, youtube, youtube-dl, yt-dlp, downloader, video-downloader, streaming, spotify, ffmpeg, exoplayer, media3, mpv, iptv, podcast, podcasts, jellyfin, plex, recording, screen-recorder, video-editor, subtitles, lyrics, equalizer'),
    pattern: /\b(music|audio|video|player|youtube|stream\w*|podcasts?|media)\b/gi,
  },
  {
    key: 'privacy',
    label: '安全隐私',
    topics: words('privacy, security, cybersecurity, vpn, wireguard, openvpn, proxy, shadowsocks, v2ray, xray, clash, clash-meta, mihomo, sing-box, trojan, firewall, encryption, e2ee, password-manager, passwords, 2fa, totp, authenticator, adblock, ad-blocker, dns, tor, anonymity, pentesting, antivirus'),
    pattern: /\b(privacy|private|secur\w*|vpn|proxy|encrypt\w*|passwords?|ad-?block\w*|firewall|tracking)\b/gi,
  },
  {
    key: 'system',
    label: '系统工具',
    topics: words('utility, utilities, tools, system, system-monitor, disk-cleaner, cache-cleaner, disk-space, cleanup, debloat, tweaks, optimization, menu-bar, menubar, menubar-app, menu-bar-app, keyboard, keyboard-shortcuts, hotkeys, wallpaper, wallpaper-engine, launcher, file-manager, file-explorer, clipboard, clipboard-manager, window-manager, screenshot, backup, shizuku, root, magisk, battery, uefi, bootloader, drivers, installer, launcher-app'),
    pattern: /\b(menu ?bar|clean\w*|tweak\w*|utilit\w*|launcher|file manager|clipboard|window manag\w*|screenshots?|wallpapers?|battery|system)\b/gi,
  },
  {
    key: 'servers',
    label: '服务器',
    topics: words('homelab, self-hosting, home-assistant, home-automation, smart-home, monitoring, observability, prometheus, grafana, dashboard, homepage, server, docker-compose, containers, kubernetes, virtualization, qemu, raspberry-pi, nas, analytics, logging, uptime, status-page, cms, clickhouse, postgresql'),
    pattern: /\b(self-?host\w*|homelab|server|dashboard|monitor\w*|home automation|container\w*|kubernetes|virtual machines?)\b/gi,
  },
  {
    key: 'network',
    label: '网络传输',
    topics: words('rdp, remote-desktop, vnc, ssh, network, networking, network-monitoring, mirroring, screen-mirroring, screen-sharing, file-sharing, file-transfer, sync, file-sync, airdrop, p2p, torrent, bittorrent, download-manager, wifi, bluetooth, kdeconnect, remote-control'),
    pattern: /\b(remote|mirror\w*|ssh|rdp|vnc|network\w*|file (sharing|transfer)|share files|sync\w*|torrents?|p2p)\b/gi,
  },
  {
    key: 'communication',
    label: '聊天社交',
    topics: words('chat, messaging, messenger, matrix, telegram, discord, email, email-client, mail, mastodon, fediverse, activitypub, social, social-network, xmpp, signal, whatsapp, irc, reddit, twitter, bluesky, voip, notifications'),
    pattern: /\b(chat|messag\w*|e-?mail|social|telegram|discord|mastodon|fediverse|reddit)\b/gi,
  },
  {
    key: 'graphics',
    label: '图形设计',
    topics: words('image, images, image-editor, image-processing, photo, photos, photography, gallery, camera, drawing, paint, design, design-tools, figma, svg, icons, 3d, blender, animation, color-picker, pixel-art, diagram'),
    pattern: /\b(photos?|images?|gallery|camera|draw\w*|design|paint\w*|icons?|3d|diagrams?)\b/gi,
  },
  {
    key: 'reading',
    label: '阅读资讯',
    topics: words('manga, manga-reader, comics, comic, ebook, ebooks, ebook-reader, epub, reader, books, kindle, rss, rss-reader, feed-reader, news, read-later, anime'),
    pattern: /\b(manga|comics?|e-?books?|epub|readers?|rss|feeds?|news|anime)\b/gi,
  },
  {
    key: 'games',
    label: '游戏娱乐',
    topics: words('game, games, gaming, emulator, emulation, retro, retroarch, minecraft, steam, game-launcher, godot, nintendo, switch, playstation, xbox, controller, chess'),
    pattern: /\b(games?|gaming|emulat\w*|steam|minecraft|consoles?)\b/gi,
  },
  { key: 'other', label: '其他应用', topics: [], pattern: null },
];

// Category key to its Chinese label.
export const categoryLabels: Readonly<Record<GroupKey, string>> = Object.fromEntries(
  categories.map((category) => [category.key, category.label]),
) as Record<GroupKey, string>;

export const platformNames: Readonly<Record<string, string>> = { macos: 'macOS', windows: 'Windows' };
export const packageManagerNames: Readonly<Record<string, string>> = { macos: 'Homebrew', windows: 'WinGet' };
