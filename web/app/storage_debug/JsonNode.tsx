// One node of the stored value's tree: scalars on one line, objects and arrays as collapsible
// nodes listing 100 members at a time. A text holding JSON is shown as its tree, marked.
import { useState } from 'react';
import { nestedJson } from './storage_debug';
import styles from './StorageDebugPage.module.css';

export const MEMBERS_PER_PAGE = 100;

export interface JsonNodeProps {
  name: string;
  value: unknown;
  depth: number;
}

export function JsonNode({ name, value, depth }: JsonNodeProps) {
  const nested = nestedJson(value);
  const shown = nested ? nested.value : value;
  const [open, setOpen] = useState(depth === 0);
  const [limit, setLimit] = useState(MEMBERS_PER_PAGE);
  if (shown === null || typeof shown !== 'object') {
    return (
      <div className={styles.leaf} data-json-leaf={name}>
        <span className={styles.key}>{name}</span>:<span className={styles.scalar}>{JSON.stringify(shown)}</span>
      </div>
    );
  }
  const members: [string, unknown][] = Array.isArray(shown)
    ? shown.map((v, i) => [String(i), v])
    : Object.entries(shown as Record<string, unknown>);
  const count = Array.isArray(shown) ? `[${members.length}]` : `{${members.length}}`;
  const left = members.length - limit;
  return (
    <details className={styles.node} open={open} onToggle={(e) => setOpen((e.currentTarget as HTMLDetailsElement).open)}>
      <summary>
        <span className={styles.key}>{name}</span> <span className={styles.count}>{count}</span>
        {nested ? <span className={styles.mark}> · JSON 字符串</span> : null}
      </summary>
      {open ? (
        <div className={styles.members}>
          {members.slice(0, limit).map(([key, member]) => (
            <JsonNode key={key} name={key} value={member} depth={depth + 1} />
          ))}
          {left > 0 ? (
            <button type="button" className={styles.more} onClick={() => setLimit((n) => n + MEMBERS_PER_PAGE)}>
              继续显示（剩余 {left} 项）
            </button>
          ) : null}
        </div>
      ) : null}
    </details>
  );
}
