import { Settings2 } from 'lucide-react';

// "模型设置": opens the model settings dialog.
export function ModelSettingsButton({ configure }: { configure: () => void }) {
  return (
    <button type="button" className="button" onClick={configure}>
      <Settings2 size={16} aria-hidden="true" />
      模型设置
    </button>
  );
}
