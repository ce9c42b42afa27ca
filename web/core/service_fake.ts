// Test double of the service behind the relay (or fetched by a browser page): keeps uploaded rows
// per collection and answers every download with all of them. A test can hold a route until it releases it, make routes
// fail, or take the service off line. Used with `createFakeBridge` and `createHostStoreFake`.
import { DEFAULT_EFFORT_ACCOUNT } from './effort_account';
import type { ApiRequest, IpcHandlers } from './ipc_commands';
import { DATA_DOMAINS, DOMAIN_KEYS, type Domain, wireKey, type SyncRow } from './sync_data';

export interface ServiceFake {
  rows: Map<string, Map<string, SyncRow>>;
  requests: string[];
  inputs: ApiRequest[];
  offline: boolean;
  /** Route (path before "?") -> failures still to give. */
  failures: Map<string, { message: string; status: number; count: number }>;
  handlers: IpcHandlers;
  row(collection: string, id: string): SyncRow | undefined;
  fail(route: string, status: number, message?: string, count?: number): void;
  /** The next request of the route waits; resolves `arrived` when it came, answers after `release`. */
  hold(route: string): { arrived: Promise<void>; release: () => void };
  /** The same service reached the way a browser page reaches it (the bridge's `fetch`). */
  fetch(url: string, init?: RequestInit): Promise<Response>;
}

function domainOfRoute(route: string, kind: 'upload' | 'download'): Domain | null {
  if (route === `api/rewards/${kind}`) return 'rewards';
  const match = new RegExp(`^api/(\\w+)/sync-${kind}$`).exec(route);
  return match && (DATA_DOMAINS as readonly string[]).includes(match[1]) ? (match[1] as Domain) : null;
}

export function createServiceFake(): ServiceFake {
  const holds = new Map<string, { arrived: () => void; gate: Promise<void> }>();
  const fake: ServiceFake = {
    rows: new Map(),
    requests: [],
    inputs: [],
    offline: false,
    failures: new Map(),
    row: (collection, id) => fake.rows.get(collection)?.get(id),
    fail(route, status, message = '服务器错误', count = 1) {
      fake.failures.set(route, { message, status, count });
    },
    hold(route) {
      let arrived!: () => void;
      let release!: () => void;
      const arrivedPromise = new Promise<void>((r) => (arrived = r));
      const gate = new Promise<void>((r) => (release = r));
      holds.set(route, { arrived, gate });
      return { arrived: arrivedPromise, release };
    },
    async fetch(url, init = {}) {
      const at = new URL(url);
      const headers = (init.headers ?? {}) as Record<string, string>;
      const input: ApiRequest = {
        baseUrl: `${at.origin}/`,
        path: `${at.pathname.slice(1)}${at.search}`,
        method: (init.method ?? 'GET') as ApiRequest['method'],
        token: headers.Authorization?.replace(/^Bearer /, '') ?? null,
        body: typeof init.body === 'string' && headers['Content-Type'] === 'application/json' ? JSON.parse(init.body) : undefined,
      };
      try {
        return new Response(JSON.stringify(await fake.handlers.api_request!({ input })));
      } catch (reason) {
        const { message, status } = reason as { message: string; status: number };
        if (status === 0) throw new TypeError('Failed to fetch');
        return new Response(JSON.stringify({ success: false, message }), { status });
      }
    },
    handlers: {
      api_request: async ({ input }: { input: ApiRequest }) => {
        const route = input.path.split('?')[0];
        fake.requests.push(`${input.method} ${route}`);
        fake.inputs.push(input);
        const held = holds.get(route);
        if (held) {
          holds.delete(route);
          held.arrived();
          await held.gate;
        }
        if (fake.offline) throw { message: '网络请求失败', status: 0 };
        const failure = fake.failures.get(route);
        if (failure && failure.count > 0) {
          failure.count -= 1;
          throw { message: failure.message, status: failure.status };
        }
        const upload = domainOfRoute(route, 'upload');
        if (upload) {
          const body = (input.body ?? {}) as Record<string, SyncRow[]>;
          const settled: { id: string; delta: number }[] = [];
          for (const collection of DOMAIN_KEYS[upload]) {
            for (const row of body[wireKey(collection)] ?? []) {
              const table = fake.rows.get(collection) ?? new Map();
              table.set(String(row.id), row);
              fake.rows.set(collection, table);
              if (collection === 'effort_records') settled.push({ id: String(row.id), delta: 0 });
            }
          }
          return { success: true, data: upload === 'focus' ? { effort_account: { ...DEFAULT_EFFORT_ACCOUNT, focus_settlements: settled } } : {} };
        }
        const download = domainOfRoute(route, 'download');
        if (download) {
          const data: Record<string, unknown> = { last_sync_timestamp: Date.now() };
          for (const collection of DOMAIN_KEYS[download]) data[wireKey(collection)] = [...(fake.rows.get(collection)?.values() ?? [])];
          return { success: true, data };
        }
        if (route === 'api/push/reminders') return { success: true, data: { items: [] } };
        if (route === 'api/settings' || route === 'api/quotes') return { success: true, data: [] };
        if (route === 'api/effort-assets/summary' || route === 'api/effort-assets/equip') return { success: true, data: DEFAULT_EFFORT_ACCOUNT };
        if (route === 'api/effort-assets/redeem') return { success: true, data: { account: { ...DEFAULT_EFFORT_ACCOUNT, balance: 7 } } };
        return { success: true, data: {} };
      },
    },
  };
  return fake;
}
