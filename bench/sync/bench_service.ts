// A fresh kavro_service for a bench, with a signed-in account on it.
// KAVRO_SERVICE names the binary (default build/service/kavro_service).
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export interface BenchService {
  process: ChildProcess;
  base: string;
  token: string;
  /** A call of the service's JSON API: GET without a body, POST with one; the envelope's data. */
  call(path: string, body?: unknown, auth?: string): Promise<Record<string, unknown>>;
}

export async function startBenchService(email: string, port = '0'): Promise<BenchService> {
  const binary = process.env.KAVRO_SERVICE ?? join(process.cwd(), 'build/service/kavro_service');
  const dataDir = mkdtempSync(join(tmpdir(), 'kavro-bench-service-'));
  const child = spawn(binary, ['--port', port, '--data-dir', dataDir, '--test-hooks'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const base = await new Promise<string>((resolve, reject) => {
    let out = '';
    child.on('exit', (code) => reject(new Error(`kavro_service exited (${code})`)));
    child.stdout!.on('data', (chunk) => {
      out += chunk;
      const m = /KAVRO_SERVICE_READY (\{.*\})/.exec(out);
      if (m) resolve(`http://127.0.0.1:${JSON.parse(m[1]).port}/`);
    });
  });
  const call = async (path: string, body?: unknown, auth?: string) => {
    const res = await fetch(new URL(path, base), {
      method: body === undefined ? 'GET' : 'POST',
      headers: { 'Content-Type': 'application/json', ...(auth ? { Authorization: `Bearer ${auth}` } : {}) },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const envelope = (await res.json()) as { success: boolean; data: unknown; message: string };
    if (!envelope.success) throw new Error(`${path}: ${res.status} ${envelope.message}`);
    return envelope.data as Record<string, unknown>;
  };
  await call('api/auth/send-email-code', { email, force_send: true });
  const { code } = await call(`__test/email-code?email=${email}`);
  const token = (await call('api/auth/email-login', { email, code })).token as string;
  return { process: child, base, token, call };
}
