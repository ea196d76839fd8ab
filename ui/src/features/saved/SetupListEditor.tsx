import { useState } from 'react';
import { failureText } from '../../shell/commands';
import { Dialog } from '../../shared/Dialog';
import type { CatalogItem } from '../../shared/catalog';
import { SetupListPicker } from './SetupListPicker';
import { SetupListTable } from './SetupListTable';
import { checkListName, maxEntries, tooMany, uniqueListName, type ParsedList, type SetupList } from './setupLists';

export type Editor =
  | { mode: '新建清单' }
  | { mode: '重命名'; list: SetupList }
  | { mode: '添加应用'; list: SetupList }
  | { mode: '导入预览'; file: ParsedList }
  | { mode: '删除清单'; list: SetupList }
  | { mode: '移出清单'; list: SetupList; repo: string };

const hasName = (editor: Editor) => editor.mode === '新建清单' || editor.mode === '重命名' || editor.mode === '导入预览';
const destructive = (editor: Editor) => editor.mode === '删除清单' || editor.mode === '移出清单';

function heading(editor: Editor) {
  if (editor.mode === '添加应用') return `添加应用到「${editor.list.name}」`;
  if (destructive(editor)) return `${editor.mode}？`;
  return editor.mode;
}

const confirmLabel: Record<Editor['mode'], string> = {
  新建清单: '保存清单',
  重命名: '保存清单',
  添加应用: '确认添加',
  导入预览: '确认导入',
  删除清单: '确认删除',
  移出清单: '确认移出',
};

// The dialog that creates, renames, fills, imports, deletes or shortens a setup list.
export function SetupListEditor({
  editor,
  lists,
  favorites,
  catalog,
  platforms,
  platform,
  lookup,
  onClose,
  onSave,
  onDelete,
}: {
  editor: Editor;
  lists: readonly SetupList[];
  favorites: readonly CatalogItem[];
  catalog: readonly CatalogItem[];
  platforms: Readonly<Record<string, readonly string[]>>;
  platform: string;
  lookup: ReadonlyMap<string, CatalogItem>;
  onClose: () => void;
  onSave: (id: number | null, name: string, repos: string[]) => Promise<void>;
  onDelete: (id: number) => Promise<void>;
}) {
  const list = 'list' in editor ? editor.list : undefined;
  const [name, setName] = useState(() =>
    editor.mode === '导入预览' ? uniqueListName(editor.file.name, lists) : (list?.name ?? ''),
  );
  const [chosen, setChosen] = useState<string[]>([]);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState('');

  const nameError = hasName(editor) ? checkListName(name, lists, editor.mode === '重命名' ? list?.id : undefined) : '';
  const shownError = saveError || (name.trim() ? nameError : '');
  const blocked = saving || nameError !== '' || (editor.mode === '添加应用' && chosen.length === 0);

  const confirm = async () => {
    if (saving || nameError) return;
    setSaving(true);
    try {
      if (editor.mode === '删除清单') {
        await onDelete(editor.list.id);
        return;
      }
      const repos =
        editor.mode === '导入预览'
          ? editor.file.repos
          : editor.mode === '移出清单'
            ? editor.list.repos.filter((repo) => repo !== editor.repo)
            : [...(list?.repos ?? []), ...chosen];
      if (repos.length > maxEntries) {
        setSaveError(tooMany);
        setSaving(false);
        return;
      }
      const id = editor.mode === '新建清单' || editor.mode === '导入预览' ? null : editor.list.id;
      await onSave(id, hasName(editor) ? name.trim() : editor.list.name, repos);
    } catch (failure) {
      setSaveError(failureText(failure));
      setSaving(false);
    }
  };

  return (
    <Dialog
      title={heading(editor)}
      onClose={onClose}
      locked={saving}
      initial={destructive(editor) ? '[data-cancel]' : editor.mode === '导入预览' ? undefined : '[data-name]'}
      className="setup-editor"
    >
      {hasName(editor) && (
        <label className="field-label">
          清单名称
          <input
            className="field"
            data-name=""
            placeholder="例如，办公电脑"
            value={name}
            onChange={(event) => {
              setName(event.target.value);
              setSaveError('');
            }}
          />
        </label>
      )}
      {(editor.mode === '新建清单' || editor.mode === '添加应用') && (
        <SetupListPicker
          favorites={favorites}
          catalog={catalog}
          existing={list?.repos ?? []}
          chosen={chosen}
          onToggle={(fullName) =>
            setChosen((old) => (old.includes(fullName) ? old.filter((repo) => repo !== fullName) : [...old, fullName]))
          }
        />
      )}
      {editor.mode === '导入预览' && (
        <>
          <p>
            {editor.file.duplicates > 0 ? `已合并 ${editor.file.duplicates} 个重复项。` : ''}
            确认后将新建清单，保留原有清单和收藏，不会下载或安装软件。
          </p>
          <SetupListTable repos={editor.file.repos} platforms={platforms} platform={platform} lookup={lookup} />
        </>
      )}
      {editor.mode === '删除清单' && (
        <p>
          将删除「{editor.list.name}」及其中的 {editor.list.repos.length} 条记录。收藏、其他清单和已安装的软件不受影响。
        </p>
      )}
      {editor.mode === '移出清单' && (
        <p>
          从「{editor.list.name}」移出 {editor.repo}。收藏与其他清单将保留。
        </p>
      )}
      {shownError && (
        <p className="error-line" role="alert">
          {shownError}
        </p>
      )}
      <div className="dialog-buttons">
        <button type="button" className="button" data-cancel="" disabled={saving} onClick={onClose}>
          取消
        </button>
        <button
          type="button"
          className={`button ${destructive(editor) ? 'danger' : 'primary'}`}
          disabled={blocked}
          onClick={() => void confirm()}
        >
          {confirmLabel[editor.mode]}
        </button>
      </div>
    </Dialog>
  );
}
