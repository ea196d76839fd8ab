import { useCallback, useMemo, useState } from 'react';
import { readStored, writeStored } from '../../shell/storage';
import { AnswerCache } from './answerCache';
import { defaultSettings, type ModelSettings } from './modelSettings';

export const offKey = 'tavelo.assistant.off';

// The assistant's settings for this run (never stored), its switch (stored), the answers of this
// run (a fresh cache with every change), the revision that every change raises and the dialog's
// open flag.
export interface AssistantState {
  config: ModelSettings;
  disabled: boolean;
  cache: AnswerCache;
  revision: number;
  open: boolean;
  toggle: () => void;
  configure: () => void;
  save: (settings: ModelSettings) => void;
  close: () => void;
}

export function useAssistant(): AssistantState {
  const [config, setConfig] = useState(() => defaultSettings('offline'));
  const [disabled, setDisabled] = useState(() => readStored(offKey) === '1');
  const [cache, setCache] = useState(() => new AnswerCache());
  const [revision, setRevision] = useState(0);
  const [open, setOpen] = useState(false);

  const toggle = useCallback(() => {
    setDisabled((off) => {
      writeStored(offKey, off ? '0' : '1');
      return !off;
    });
    setCache(new AnswerCache());
    setRevision((count) => count + 1);
    setOpen(false);
    setConfig(defaultSettings('offline'));
  }, []);
  const save = useCallback((settings: ModelSettings) => {
    setConfig(settings);
    setCache(new AnswerCache());
    setRevision((count) => count + 1);
    setOpen(false);
  }, []);
  const configure = useCallback(() => setOpen(true), []);
  const close = useCallback(() => setOpen(false), []);
  return useMemo(
    () => ({ config, disabled, cache, revision, open, toggle, configure, save, close }),
    [config, disabled, cache, revision, open, toggle, configure, save, close],
  );
}
