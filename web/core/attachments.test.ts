import { createHash } from 'node:crypto';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { KavroApi } from './api_client';
import {
  ATTACHMENT_MAX_BYTES, type AttachmentUploadInput, type DecodedImage, type ImageCanvas, type ImageEnvironment,
  IMAGE_TARGET_BYTES, PICKED_IMAGE_MAX_BYTES, prepareImage, uploadAttachment,
} from './attachments';
import { attachmentUrl, pageAttachmentUrls, rememberLocalPreview, URL_TTL_MS } from './attachment_urls';
import { createFakeBridge } from './bridge_fake';
import type { ApiRequest, AttachmentPutRequest } from './ipc_commands';
import { md5Hex } from './md5';

const bytesOf = (text: string) => new TextEncoder().encode(text);

describe('md5Hex', () => {
  it.each([
    ['', 'd41d8cd98f00b204e9800998ecf8427e'],
    ['abc', '900150983cd24fb0d6963f7d28e17f72'],
    ['message digest', 'f96b697d7cb7938d525a2f31aaf161d0'],
    ['12345678901234567890123456789012345678901234567890123456789012345678901234567890', '57edf4a22be3c955ac49da2e2107b67a'],
  ])('RFC 1321 vector %j', (text, digest) => {
    expect(md5Hex(bytesOf(text))).toBe(digest);
  });

  it('matches node crypto across the 64-byte block and padding edges', () => {
    for (const length of [55, 56, 63, 64, 65, 119, 120, 1000]) {
      const bytes = Uint8Array.from({ length }, (_, i) => (i * 31 + 7) & 0xff);
      expect(md5Hex(bytes), `length ${length}`).toBe(createHash('md5').update(bytes).digest('hex'));
    }
  });
});

// ---- preparing ----

interface FakeEnv extends ImageEnvironment {
  drawn: { width: number; height: number } | null;
  qualities: number[];
  closed: boolean;
}

/** A decoded picture of the given size and an encoder whose output size follows the quality. */
function fakeEnv(width: number, height: number, options: { sizeAt?: (q: number) => number; type?: string; noContext?: boolean } = {}): FakeEnv {
  const env: FakeEnv = {
    drawn: null,
    qualities: [],
    closed: false,
    decode: async () => ({ width, height, close: () => (env.closed = true) }) as DecodedImage,
    createCanvas(w, h) {
      const canvas: ImageCanvas = {
        getContext: () =>
          options.noContext
            ? null
            : ({
                fillStyle: '',
                fillRect: () => undefined,
                drawImage: () => {
                  env.drawn = { width: w, height: h };
                },
              } as never),
        toBlob(callback, type, quality) {
          env.qualities.push(quality);
          const size = options.sizeAt ? options.sizeAt(quality) : 1000;
          callback(new Blob([new Uint8Array(size)], { type: options.type ?? type }));
        },
      };
      return canvas;
    },
    createObjectUrl: () => 'blob:preview-1',
  };
  return env;
}

const picked = (size = 10) => new Blob([new Uint8Array(size)], { type: 'image/png' });

describe('prepareImage', () => {
  it.each([
    [4000, 3000, 1600, 1200],
    [3000, 4000, 1200, 1600],
    [1, 5000, 1, 1600],
    [800, 600, 800, 600],
    [1601, 3, 1600, 3],
  ])('%i x %i is drawn at %i x %i on white', async (w, h, ew, eh) => {
    const env = fakeEnv(w, h);
    const image = await prepareImage(picked(), env);
    expect([image.width, image.height]).toEqual([ew, eh]);
    expect(env.drawn).toEqual({ width: ew, height: eh });
    expect(env.closed).toBe(true);
    expect(image).toMatchObject({ mimeType: 'image/jpeg', previewUrl: 'blob:preview-1' });
    expect(image.bytes.length).toBe(1000);
  });

  const MiB = IMAGE_TARGET_BYTES;
  it.each<[string, (q: number) => number, number[], number]>([
    ['small at once', () => 5000, [0.86], 5000],
    ['the first quality at most 1 MiB', (q) => (q > 0.8 ? MiB + 1 : MiB), [0.86, 0.76], MiB],
    ['none fits: the last result', (q) => Math.round(2 * MiB * q), [0.86, 0.76, 0.66, 0.56], Math.round(2 * MiB * 0.56)],
  ])('quality ladder: %s', async (_name, sizeAt, qualities, bytes) => {
    const env = fakeEnv(100, 100, { sizeAt });
    const image = await prepareImage(picked(), env);
    expect(env.qualities).toEqual(qualities);
    expect(image.bytes.length).toBe(bytes);
  });

  it.each<[string, FakeEnv, Blob, string]>([
    ['no canvas context', fakeEnv(10, 10, { noContext: true }), picked(), '无法处理图片'],
    ['the encoder gives PNG instead of JPEG', fakeEnv(10, 10, { type: 'image/png' }), picked(), '无法处理图片'],
    ['a result above 20 MiB', fakeEnv(10, 10, { sizeAt: () => ATTACHMENT_MAX_BYTES + 1 }), picked(), '单份文件最大 20 MiB'],
    ['an undecodable file', { ...fakeEnv(10, 10), decode: () => Promise.reject(new Error('bad')) }, picked(), '无法处理图片'],
  ])('fails: %s', async (_name, env, file, message) => {
    await expect(prepareImage(file, env)).rejects.toThrow(message);
  });

  it('refuses a file above 50 MB before decoding it', async () => {
    const env = fakeEnv(10, 10);
    const decode = vi.spyOn(env, 'decode');
    const huge = { size: PICKED_IMAGE_MAX_BYTES + 1, type: 'image/jpeg' } as Blob;
    await expect(prepareImage(huge, env)).rejects.toThrow('图片文件超过 50 MB，请选择较小的图片');
    expect(decode).not.toHaveBeenCalled();
  });
});

// ---- uploading, against a fake service ----

interface FakeItem {
  version: number;
  checksum?: string;
  key?: string;
  remote_key?: string;
  operation?: string;
}

function fakeAttachmentService(options: { desktop?: boolean } = {}) {
  const items = new Map<string, FakeItem>();
  const objects = new Map<string, Uint8Array>();
  const steps: string[] = [];
  const bodies: Record<string, unknown>[] = [];
  const downloads: string[] = [];
  const control = { putStatus: 200, conflictAt: '' as string, downloadReply: (id: string): unknown => ({ url: `https://objects.test/${id}?n=${downloads.length}` }) };
  const apply = (body: Record<string, unknown>) => {
    const action = String(body.action);
    steps.push(action);
    bodies.push(body);
    const id = String(body.id);
    let item = items.get(id);
    if (action === 'register') {
      if (!item) items.set(id, (item = { version: 1 }));
      return { item: { remote_key: item.remote_key ?? null, blocked: false, version: item.version }, conflict: false };
    }
    if (!item || control.conflictAt === action || body.expected_version !== item.version) {
      return { item: { remote_key: null, blocked: false, version: item?.version ?? 0 }, conflict: true };
    }
    if (action === 'reserve') {
      item.version += 1;
      item.checksum = String(body.checksum);
      item.key = `k${item.version}`;
      item.operation = String(body.operation_id);
      return {
        item: { remote_key: null, blocked: false, version: item.version },
        conflict: false,
        upload: { url: `https://objects.test/${item.key}?sig=1`, headers: { 'Content-Type': 'application/octet-stream', 'x-n': 7 } },
      };
    }
    const stored = objects.get(item.key ?? '');
    if (!stored || body.upload_operation !== item.operation || md5Hex(stored) !== item.checksum) throw { message: '附件文件校验失败，请重新上传', status: 400 };
    item.version += 1;
    item.remote_key = item.key;
    return { item: { remote_key: item.remote_key, blocked: false, version: item.version }, conflict: false };
  };
  const answer = (input: ApiRequest) => {
    const route = input.path.split('?')[0];
    if (route === 'api/attachment/apply') return { success: true, data: apply(input.body as Record<string, unknown>) };
    if (route === 'api/attachment/download') {
      const id = decodeURIComponent(input.path.split('id=')[1] ?? '');
      downloads.push(id);
      return { success: true, data: control.downloadReply(id) };
    }
    return { success: false, message: '接口不存在' };
  };
  const puts: AttachmentPutRequest[] = [];
  const bridge = createFakeBridge({
    desktop: options.desktop ?? true,
    handlers: {
      api_request: async ({ input }) => answer(input),
      attachment_put: async ({ input }) => {
        puts.push(input);
        if (control.putStatus >= 200 && control.putStatus < 300) objects.set(new URL(input.url).pathname.slice(1), Uint8Array.from(input.body));
        return control.putStatus;
      },
    },
    fetch: async (url, init) => {
      const parsed = new URL(url);
      const input = { baseUrl: '', path: parsed.pathname.slice(1) + parsed.search, body: init?.body ? JSON.parse(String(init.body)) : undefined } as ApiRequest;
      try {
        return new Response(JSON.stringify(answer(input)), { status: 200 });
      } catch (error) {
        return new Response(JSON.stringify({ success: false, message: (error as { message: string }).message }), { status: 400 });
      }
    },
  });
  const api = new KavroApi('https://service.test/', bridge);
  return { api, items, objects, steps, bodies, puts, downloads, control };
}

const image = (text = 'jpeg bytes') => ({ bytes: bytesOf(text), mimeType: 'image/jpeg' as const, width: 2, height: 1, previewUrl: 'blob:p' });
const input = (overrides: Partial<AttachmentUploadInput> = {}): AttachmentUploadInput => ({
  id: 'att-1', ownerKind: 'NOTE', ownerId: 'note-1', name: 'att-1.jpg', image: image(), createdAt: 1_700_000_000_000, ...overrides,
});

beforeEach(() => pageAttachmentUrls.clear());

describe('uploadAttachment', () => {
  it('registers, reserves with the MD5, puts the bytes through the host and commits', async () => {
    const s = fakeAttachmentService();
    await uploadAttachment(s.api, 'tok', input());
    expect(s.steps).toEqual(['register', 'reserve', 'commit']);
    const [register, reserve, commit] = s.bodies;
    expect(register).toMatchObject({ id: 'att-1', owner_kind: 'NOTE', owner_id: 'note-1', name: 'att-1.jpg', mime_type: 'image/jpeg', size: 10, created_at: 1_700_000_000_000, expected_version: 0 });
    expect(register.operation_id).toMatch(/^[0-9a-f]{32}$/);
    expect(reserve).toMatchObject({ expected_version: 1, checksum: createHash('md5').update('jpeg bytes').digest('hex'), manual: false, operation_id: register.operation_id });
    expect(commit).toMatchObject({ expected_version: 2, upload_operation: register.operation_id });
    expect(s.puts).toEqual([{ url: 'https://objects.test/k2?sig=1', headers: { 'Content-Type': 'application/octet-stream' }, body: [...bytesOf('jpeg bytes')] }]);
    expect(s.items.get('att-1')?.remote_key).toBe('k2');
  });

  it('an attachment stored already is neither reserved nor sent again', async () => {
    const s = fakeAttachmentService();
    s.items.set('att-1', { version: 3, remote_key: 'k-old' });
    await uploadAttachment(s.api, 'tok', input());
    expect(s.steps).toEqual(['register']);
    expect(s.puts).toEqual([]);
  });

  it.each<[string, (s: ReturnType<typeof fakeAttachmentService>) => void, boolean, string, string[], number]>([
    ['a conflict at the reservation', (s) => (s.control.conflictAt = 'reserve'), true, '附件状态已变化，请稍后重试', ['register', 'reserve'], 0],
    ['a conflict at the commit', (s) => (s.control.conflictAt = 'commit'), true, '附件状态已变化，请稍后重试', ['register', 'reserve', 'commit'], 1],
    ['the browser route, after the reservation', () => undefined, false, '浏览器版暂不支持上传图片，请在桌面端或手机上添加', ['register', 'reserve'], 0],
    ['a PUT answered 403: no commit', (s) => (s.control.putStatus = 403), true, '文件上传失败（403），请重试', ['register', 'reserve'], 1],
  ])('fails on %s', async (_name, arrange, desktop, message, steps, puts) => {
    const s = fakeAttachmentService({ desktop });
    arrange(s);
    await expect(uploadAttachment(s.api, 'tok', input())).rejects.toThrow(message);
    expect(s.steps).toEqual(steps);
    expect(s.puts.length).toBe(puts);
  });

  it('a relay failure before any answer keeps its own text', async () => {
    const s = fakeAttachmentService();
    s.api.bridge.invoke = (async () => {
      throw '文件上传失败: Could not connect to server';
    }) as never;
    await expect(uploadAttachment(s.api, 'tok', input())).rejects.toThrow('文件上传失败: Could not connect to server');
  });

  it('drops the cached download URL of the attachment after the commit', async () => {
    const s = fakeAttachmentService();
    s.items.set('att-1', { version: 1 });
    s.control.downloadReply = (id) => ({ url: `https://objects.test/${id}?n=${s.downloads.length}` });
    expect(await attachmentUrl(s.api, 'tok', 'att-1')).toBe('https://objects.test/att-1?n=1');
    expect(await attachmentUrl(s.api, 'tok', 'att-1')).toBe('https://objects.test/att-1?n=1');
    await uploadAttachment(s.api, 'tok', input());
    expect(await attachmentUrl(s.api, 'tok', 'att-1')).toBe('https://objects.test/att-1?n=2');
    expect(s.downloads).toEqual(['att-1', 'att-1']);
  });
});

describe('the download-URL cache', () => {
  afterEach(() => vi.useRealTimers());

  it('two lookups of one picture at once make one request', async () => {
    const s = fakeAttachmentService();
    const [a, b] = await Promise.all([attachmentUrl(s.api, 'tok', 'pic 1'), attachmentUrl(s.api, 'tok', 'pic 1')]);
    expect(a).toBe('https://objects.test/pic 1?n=1');
    expect(b).toBe(a);
    expect(s.downloads).toEqual(['pic 1']);
  });

  it('reuses a URL within 240 s and asks again after', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(1_000_000);
    const s = fakeAttachmentService();
    await attachmentUrl(s.api, 'tok', 'p');
    vi.setSystemTime(1_000_000 + URL_TTL_MS - 1);
    await attachmentUrl(s.api, 'tok', 'p');
    expect(s.downloads.length).toBe(1);
    vi.setSystemTime(1_000_000 + URL_TTL_MS);
    await attachmentUrl(s.api, 'tok', 'p');
    expect(s.downloads.length).toBe(2);
  });

  it.each<[string, unknown]>([
    ['a reply without url', {}],
    ['a reply with an empty url', { url: '' }],
  ])('%s gives null and is not cached', async (_name, reply) => {
    const s = fakeAttachmentService();
    s.control.downloadReply = () => reply;
    expect(await attachmentUrl(s.api, 'tok', 'p')).toBeNull();
    expect(await attachmentUrl(s.api, 'tok', 'p')).toBeNull();
    expect(s.downloads.length).toBe(2);
  });

  it('a failed request gives null; another token or service is another entry; a local preview needs no request', async () => {
    const s = fakeAttachmentService();
    s.control.downloadReply = () => {
      throw { message: '附件不存在', status: 404 };
    };
    expect(await attachmentUrl(s.api, 'tok', 'p')).toBeNull();
    s.control.downloadReply = (id) => ({ url: `https://objects.test/${id}` });
    await attachmentUrl(s.api, 'tok', 'p');
    await attachmentUrl(s.api, 'other-token', 'p');
    expect(s.downloads.length).toBe(3);
    rememberLocalPreview(s.api, 'tok', 'new', 'blob:local');
    expect(await attachmentUrl(s.api, 'tok', 'new')).toBe('blob:local');
    expect(s.downloads.length).toBe(3);
  });
});
