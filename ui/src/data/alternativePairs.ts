// What each open-source option is good for (`fit`) and what to check when moving over (`limit`),
// keyed by lower-cased repository. An option without a pair here is not shown.
export const alternativePairs: Readonly<Record<string, { fit: string; limit: string }>> = {
  'rustdesk/rustdesk': {
    fit: '远程协助家人或同事，控制桌面、传输文件，也可自建服务。',
    limit: '双方都要使用 RustDesk，原有设备 ID 不能通用。Mac 端需按提示授权录屏和辅助功能。',
  },
  'peazip/peazip': {
    fit: '批量解压 RAR、ZIP 等归档，也能创建 7Z 和 ZIP 压缩包。',
    limit: '内置工具可解压 RAR。需要新建 RAR 时，请先确认对方能否改收 ZIP 或 7Z。',
  },
};
