import { formatSize } from '../../shared/format';

type File = { name: string; size: number };

// The release file to download with its size; a choice among the files where there are several.
export function PackageFile({
  files,
  file,
  label,
  value,
  disabled,
  choose,
}: {
  files: File[];
  file: File;
  label: string;
  value: string;
  disabled: boolean;
  choose: (name: string) => void;
}) {
  return (
    <p className="package-file">
      {files.length > 1 ? (
        <select aria-label={label} title={file.name} value={value} disabled={disabled} onChange={(event) => choose(event.target.value)}>
          {files.map((candidate) => (
            <option key={candidate.name}>{candidate.name}</option>
          ))}
        </select>
      ) : (
        <span className="file-name" title={file.name}>
          {file.name}
        </span>
      )}
      <span className="file-size">{formatSize(file.size)}</span>
    </p>
  );
}
