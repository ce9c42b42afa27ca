// Runs one static check and writes its outcome as a JUnit report of one test case, so that the
// summary counts it like any suite: node scripts/junit-check.mjs NAME REPORT -- COMMAND ARGS...
// The command's output is passed through; a failing check carries it in the report.
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';

const [name, report, separator, command, ...args] = process.argv.slice(2);
if (!name || !report || separator !== '--' || !command) {
  console.error('usage: junit-check.mjs NAME REPORT -- COMMAND ARGS...');
  process.exit(2);
}
const run = spawnSync(command, args, { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
const output = `${run.stdout ?? ''}${run.stderr ?? ''}${run.error ? String(run.error) : ''}`;
process.stdout.write(output);
const ok = run.status === 0;
const text = (s) =>
  s.replace(/[\u0000-\u0008\u000b\u000c\u000e-\u001f]/g, '').replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const failure = ok ? '' : `<failure message="exit ${run.status ?? run.signal}">${text(output)}</failure>`;
writeFileSync(
  report,
  `<?xml version="1.0" encoding="UTF-8"?>\n<testsuites><testsuite name="${text(name)}" tests="1" failures="${ok ? 0 : 1}">` +
    `<testcase classname="${text(name)}" name="${text([command, ...args].join(' '))}">${failure}</testcase></testsuite></testsuites>\n`,
);
process.exit(ok ? 0 : 1);
