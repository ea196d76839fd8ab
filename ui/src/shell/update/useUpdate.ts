import { useCallback, useMemo, useRef, useState } from 'react';
import type { CommandName } from '../answers';
import { failureText } from '../commands';
import type { Transfer } from '../types';
import { findUpdateTransfer } from './findUpdateTransfer';
import type { UpdateOperation, UpdateStatus } from './types';

type Invoke = (name: CommandName, args?: Record<string, unknown>) => Promise<unknown>;

export interface UpdateNeeds {
  invoke: Invoke;
  transfers: readonly Transfer[];
  installing: () => string;
  receive: (transfer: Transfer) => void;
  notice: (text: string) => void;
}

// The self-update state the settings card, the downloads view, the badge and the runner share.
export interface Update {
  mac: boolean;
  check?: UpdateStatus;
  operation: UpdateOperation;
  error: string;
  transfer?: Transfer;
  ready?: Transfer;
  refresh: () => Promise<void>;
  download: () => Promise<void>;
  install: () => Promise<void>;
}

const active = (transfer: Transfer) => transfer.status === 'queued' || transfer.status === 'downloading';

export function useUpdate(needs: UpdateNeeds, platform: string): Update {
  const [check, setCheck] = useState<UpdateStatus>();
  const [operation, setOperationState] = useState<UpdateOperation>(null);
  const [error, setError] = useState('');
  const guard = useRef<UpdateOperation>(null);
  const setOperation = (value: UpdateOperation) => {
    guard.current = value;
    setOperationState(value);
  };

  const transfer = useMemo(() => findUpdateTransfer(needs.transfers, check?.release), [needs.transfers, check]);
  const ready = check?.available && transfer?.status === 'complete' ? transfer : undefined;

  const latest = useRef({ needs, check, ready });
  latest.current = { needs, check, ready };

  const refresh = useCallback(async () => {
    if (guard.current) return;
    setOperation('check');
    setError('');
    try {
      const answer = (await latest.current.needs.invoke('check_update')) as UpdateStatus;
      latest.current.check = answer;
      setCheck(answer);
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setOperation(null);
    }
  }, []);

  const download = useCallback(async () => {
    const { check: checked, needs: now } = latest.current;
    if (!checked?.available || guard.current) return;
    setOperation('download');
    try {
      now.receive((await now.invoke('download_update', { sha256: checked.release.sha256 })) as Transfer);
    } catch (failure) {
      now.notice(failureText(failure));
    } finally {
      setOperation(null);
    }
  }, []);

  const install = useCallback(async () => {
    const { ready: found, needs: now } = latest.current;
    if (!found || guard.current) return;
    if (now.installing()) {
      now.notice('请等待 Homebrew 完成安装后再更新 Tavelo');
      return;
    }
    if (now.transfers.some(active)) {
      now.notice('请等待其他下载完成，或先在下载中心取消任务');
      return;
    }
    setOperation('install');
    try {
      await now.invoke('install_update', { id: found.id });
    } catch (failure) {
      setOperation(null);
      now.notice(failureText(failure));
    }
  }, []);

  return { mac: platform === 'macos', check, operation, error, transfer, ready, refresh, download, install };
}
