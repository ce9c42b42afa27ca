// Ids and clock of the model: `uuid`, `now`, `parseJson`. Pure apart from the random source.

export function now(): number {
  return Date.now();
}

/** A random version-4 UUID in lower-case hex 8-4-4-4-12. */
export function uuid(random: () => number = Math.random): string {
  const c = (globalThis as { crypto?: Crypto }).crypto;
  if (random === Math.random && c && typeof c.randomUUID === 'function') return c.randomUUID();
  const hex = (n: number) => Math.floor(random() * n).toString(16);
  let out = '';
  for (let i = 0; i < 32; i += 1) {
    if (i === 12) out += '4';
    else if (i === 16) out += (8 + Math.floor(random() * 4)).toString(16);
    else out += hex(16);
  }
  return `${out.slice(0, 8)}-${out.slice(8, 12)}-${out.slice(12, 16)}-${out.slice(16, 20)}-${out.slice(20)}`;
}

/** Parses JSON written by any client; "__proto__" keys are dropped so that no merge can reach a prototype. */
export function parseJson<T>(text: string | null | undefined, fallback: T): T {
  if (!text) return fallback;
  try {
    return JSON.parse(text, (key, value) => (key === '__proto__' ? undefined : value)) as T;
  } catch {
    return fallback;
  }
}
