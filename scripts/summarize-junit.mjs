// Adds up the JUnit reports of every suite and prints "N passed, N failed".
// A suite that wrote no report counts as one failure, so a crash cannot pass.
// The failed cases are named last, where a truncated log still shows them.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const dir = process.argv[2];
const expected = ['ctest.xml', 'depcruise.xml', 'eslint.xml', 'typecheck.xml', 'vitest.xml'];
let passed = 0;
let failed = 0;
const failures = [];
const text = (s) => s.replace(/&(quot|apos|lt|gt|amp);/g, (_, e) => ({ quot: '"', apos: "'", lt: '<', gt: '>', amp: '&' })[e]);
const files = readdirSync(dir).filter((f) => f.endsWith('.xml'));
for (const name of expected) if (!files.includes(name)) { console.error(`no report: ${name}`); failed += 1; }
for (const name of files) {
  const xml = readFileSync(join(dir, name), 'utf8');
  for (const m of xml.matchAll(/<testcase\b[^>]*?(\/>|>([\s\S]*?)<\/testcase>)/g)) {
    const body = m[2] ?? '';
    if (/<skipped\b/.test(body) && !/<(failure|error)\b/.test(body)) continue;
    if (/<(failure|error)\b/.test(body)) {
      failed += 1;
      const attr = (key) => text(m[0].match(new RegExp(`\\b${key}="([^"]*)"`))?.[1] ?? '');
      const why = text(body.match(/<(?:failure|error)\b[^>]*\bmessage="([^"]*)"/)?.[1] ?? '');
      failures.push(`failed  ${name}: ${[attr('classname'), attr('name')].filter(Boolean).join(' > ')}`);
      if (why) failures.push(`        ${why.replace(/\s+/g, ' ').slice(0, 200)}`);
    } else passed += 1;
  }
}
for (const line of failures) console.log(line);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed > 0 || passed === 0 ? 1 : 0);
