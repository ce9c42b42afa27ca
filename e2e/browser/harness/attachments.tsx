// Test entry of the attachment flow (no product screen holds it yet): a picture drawn on a
// canvas is prepared with the page's own JPEG encoder, uploaded through the service's apply
// steps and the host's `attachment_put`, then shown again from its download URL in an
// `AttachmentImage` that opens the `ImagePreview`. Runs in the desktop host (script injected
// into the main window) and in Chromium (the browser route, where the upload must stop).
import '../../../web/ui/theme/global.css';
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { KavroApi } from '../../../web/core/api_client';
import { prepareImage, uploadAttachment } from '../../../web/core/attachments';
import { attachmentUrl, rememberLocalPreview } from '../../../web/core/attachment_urls';
import { createBridge } from '../../../web/core/bridge';
import { md5Hex } from '../../../web/core/md5';
import { AppStateContext, type AppStateValue } from '../../../web/core/state/AppStateProvider';
import { createEmptySyncData } from '../../../web/core/sync_data';
import { AttachmentImage } from '../../../web/ui/attachments/AttachmentImage';
import { ImagePreview } from '../../../web/ui/attachments/ImagePreview';

const bridge = createBridge(window as never);
let session: { api: KavroApi; token: string } | null = null;

/** A 2400 x 1800 picture with a transparent corner, as a PNG file the user might pick. */
async function drawnPicture(): Promise<File> {
  const canvas = document.createElement('canvas');
  canvas.width = 2400;
  canvas.height = 1800;
  const g = canvas.getContext('2d')!;
  const gradient = g.createLinearGradient(0, 0, 2400, 1800);
  gradient.addColorStop(0, '#3376f3');
  gradient.addColorStop(1, '#2f9e6a');
  g.fillStyle = gradient;
  g.fillRect(0, 0, 2400, 1800);
  g.clearRect(0, 0, 600, 450);
  g.fillStyle = '#ffffff';
  g.font = 'bold 220px sans-serif';
  g.fillText('卡沃 kavro', 520, 1000);
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  return new File([blob!], 'picked.png', { type: 'image/png' });
}

function Shown({ ids }: { ids: string[] }) {
  const [preview, setPreview] = useState<string | null>(null);
  const value = {
    api: session!.api,
    state: { auth: { token: session!.token, user: { id: 'e2e' } }, data: createEmptySyncData(), ui: { syncing: false } },
  } as unknown as AppStateValue;
  return (
    <AppStateContext.Provider value={value}>
      <div style={{ padding: 24, background: 'var(--card-background, #fff)', display: 'inline-block', borderRadius: 14 }}>
        {ids.map((id) => (
          <figure key={id} style={{ margin: '0 0 12px' }}>
            <figcaption style={{ margin: '0 0 8px' }}>附件 {id}</figcaption>
            <AttachmentImage id={id} alt={`图片 ${id}`} fit="cover" style={{ width: 360, height: 270, borderRadius: 10 }} onClick={setPreview} />
          </figure>
        ))}
        <button type="button" data-testid="after-picture" style={{ marginTop: 12, display: 'block' }}>
          下一个
        </button>
      </div>
      {preview ? <ImagePreview url={preview} onClose={() => setPreview(null)} /> : null}
    </AppStateContext.Provider>
  );
}

function status(text: string) {
  let el = document.getElementById('kavro-attachment-status');
  if (!el) {
    el = document.createElement('p');
    el.id = 'kavro-attachment-status';
    el.setAttribute('role', 'status');
    document.body.appendChild(el);
  }
  el.textContent = text;
}

const kavroAttachmentE2E = {
  async signIn(apiBase: string, email: string, code: string): Promise<void> {
    const api = new KavroApi(apiBase, bridge);
    const reply = (await api.emailLogin(email, code)) as { token: string };
    session = { api, token: reply.token };
  },
  /**
   * Prepares and uploads a picture; resolves with what the page saw, or with the failure text.
   * With `remember` the local preview is kept under the id first, as the editors do.
   */
  async upload(id: string, remember = false): Promise<Record<string, unknown>> {
    if (!session) throw new Error('未登录');
    const image = await prepareImage(await drawnPicture());
    if (remember) rememberLocalPreview(session.api, session.token, id, image.previewUrl);
    const prepared = { width: image.width, height: image.height, size: image.bytes.length, md5: md5Hex(image.bytes), head: Array.from(image.bytes.slice(0, 3)) };
    try {
      await uploadAttachment(session.api, session.token, {
        id, ownerKind: 'NOTE', ownerId: 'e2e-note', name: `${id}.jpg`, image, createdAt: Date.now(),
      });
    } catch (error) {
      const message = error instanceof Error ? error.message : String(error);
      status(message);
      return { prepared, error: message };
    }
    status('上传完成');
    return { prepared, url: await attachmentUrl(session.api, session.token, id) };
  },
  /** Shows the attachments as a screen would. */
  show(ids: string[]): void {
    let host = document.getElementById('kavro-attachment-shown');
    if (!host) {
      host = document.createElement('div');
      host.id = 'kavro-attachment-shown';
      Object.assign(host.style, { position: 'fixed', left: '40px', top: '40px', zIndex: '90' });
      document.body.appendChild(host);
    }
    createRoot(host).render(<Shown ids={ids} />);
  },
};

(window as unknown as { kavroAttachmentE2E: typeof kavroAttachmentE2E }).kavroAttachmentE2E = kavroAttachmentE2E;
