import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { KavroApi } from '../../core/api_client';
import { pageAttachmentUrls, rememberLocalPreview } from '../../core/attachment_urls';
import { createFakeBridge } from '../../core/bridge_fake';
import { AppStateContext, type AppStateValue } from '../../core/state/AppStateProvider';
import { createEmptySyncData } from '../../core/sync_data';
import { AttachmentImage } from './AttachmentImage';
import { ImagePreview } from './ImagePreview';
import { Sheet } from '../widgets/Sheet';

/** A service that signs a new URL per request (or none for the ids in `missing`). */
function service() {
  const requests: string[] = [];
  const missing = new Set<string>();
  const bridge = createFakeBridge({
    handlers: {
      api_request: async ({ input }) => {
        const id = decodeURIComponent(input.path.split('id=')[1] ?? '');
        requests.push(id);
        if (missing.has(id)) return { success: false, message: '附件不存在' };
        return { success: true, data: { url: `https://objects.test/${id}?n=${requests.length}` } };
      },
    },
  });
  return { api: new KavroApi('https://service.test/', bridge), requests, missing };
}

function Harness({ api, syncing = false, children }: { api: KavroApi; syncing?: boolean; children: React.ReactNode }) {
  const value = {
    api,
    state: { auth: { token: 'tok', user: { id: 'u' } }, data: createEmptySyncData(), ui: { syncing } },
  } as unknown as AppStateValue;
  return <AppStateContext.Provider value={value}>{children}</AppStateContext.Provider>;
}

beforeEach(() => pageAttachmentUrls.clear());
afterEach(cleanup);

describe('AttachmentImage', () => {
  it('two pictures of one attachment on a screen make one request; busy until it answers', async () => {
    const s = service();
    render(
      <Harness api={s.api}>
        <AttachmentImage id="a1" alt="第一张" />
        <AttachmentImage id="a1" alt="第二张" />
      </Harness>,
    );
    expect(document.querySelectorAll('[aria-busy="true"]').length).toBe(2);
    await waitFor(() => expect(screen.getAllByRole('img').map((i) => i.getAttribute('src'))).toEqual(['https://objects.test/a1?n=1', 'https://objects.test/a1?n=1']));
    expect(s.requests).toEqual(['a1']);
    const img = screen.getByAltText('第一张');
    expect(img.getAttribute('loading')).toBe('lazy');
    expect(img.getAttribute('draggable')).toBe('false');
    expect((img as HTMLImageElement).style.objectFit).toBe('cover');
  });

  it('a load error looks the URL up once more; a second error shows the placeholder', async () => {
    const s = service();
    render(
      <Harness api={s.api}>
        <AttachmentImage id="a1" alt="图" />
      </Harness>,
    );
    const first = await screen.findByRole('img');
    expect(first.getAttribute('src')).toBe('https://objects.test/a1?n=1');
    fireEvent.error(first);
    await waitFor(() => expect(screen.getByRole('img').getAttribute('src')).toBe('https://objects.test/a1?n=2'));
    fireEvent.error(screen.getByRole('img'));
    const placeholder = await screen.findByRole('img', { name: '图片暂不可用' });
    expect(placeholder.getAttribute('title')).toBe('图片暂不可用');
    expect(s.requests).toEqual(['a1', 'a1']);
  });

  it('a failed lookup is tried again when a shown sync run ends, not while it runs', async () => {
    const s = service();
    s.missing.add('a1');
    const view = (syncing: boolean) => (
      <Harness api={s.api} syncing={syncing}>
        <AttachmentImage id="a1" alt="图" />
      </Harness>
    );
    const { rerender } = render(view(false));
    await screen.findByRole('img', { name: '图片暂不可用' });
    rerender(view(true));
    await act(async () => undefined);
    expect(s.requests).toEqual(['a1']);
    s.missing.delete('a1');
    rerender(view(false));
    await waitFor(() => expect(screen.getByRole('img').getAttribute('src')).toBe('https://objects.test/a1?n=2'));
  });

  it('a local preview shows without a request; a failed plain URL is not looked up', async () => {
    const s = service();
    rememberLocalPreview(s.api, 'tok', 'new', 'blob:local');
    render(
      <Harness api={s.api}>
        <AttachmentImage id="new" alt="新图" />
        <AttachmentImage src="https://elsewhere.test/x.jpg" alt="外链" />
      </Harness>,
    );
    expect((await screen.findByAltText('新图')).getAttribute('src')).toBe('blob:local');
    fireEvent.error(screen.getByAltText('外链'));
    await screen.findByRole('img', { name: '图片暂不可用' });
    expect(s.requests).toEqual([]);
  });

  it('with onClick it is a button: click, Enter and Space pass the URL and stop at the picture', async () => {
    const s = service();
    const onClick = vi.fn();
    const parent = vi.fn();
    render(
      <Harness api={s.api}>
        <div onClick={parent} onKeyDown={parent}>
          <AttachmentImage id="a1" onClick={onClick} />
        </div>
      </Harness>,
    );
    const button = await screen.findByRole('button', { name: '查看图片' });
    fireEvent.click(button);
    fireEvent.keyDown(button, { key: 'Enter' });
    fireEvent.keyDown(button, { key: ' ' });
    fireEvent.keyDown(button, { key: 'a' });
    await waitFor(() => expect(onClick).toHaveBeenCalledTimes(3));
    expect(onClick).toHaveBeenCalledWith('https://objects.test/a1?n=1');
    expect(parent).toHaveBeenCalledTimes(1);
    expect(s.requests).toEqual(['a1']);
  });
});

describe('ImagePreview', () => {
  it('takes the focus, swallows Tab, closes on Escape before an open sheet sees it, and gives the focus back', async () => {
    const onClose = vi.fn();
    const closeSheet = vi.fn();
    const pageKeys = vi.fn();
    document.addEventListener('keydown', pageKeys);
    const opener = document.createElement('button');
    document.body.appendChild(opener);
    opener.focus();
    const { unmount } = render(
      <>
        <Sheet title="笔记" onClose={closeSheet} />
        <ImagePreview url="https://objects.test/p.jpg" onClose={onClose} />
      </>,
    );
    const dialog = screen.getByRole('dialog', { name: '图片预览' });
    expect(dialog.getAttribute('aria-modal')).toBe('true');
    const close = screen.getByRole('button', { name: '关闭图片预览' });
    expect(document.activeElement).toBe(close);

    fireEvent.keyDown(close, { key: 'Tab' });
    expect(document.activeElement).toBe(close);
    fireEvent.keyDown(close, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(closeSheet).not.toHaveBeenCalled();
    expect(pageKeys).not.toHaveBeenCalled();

    unmount();
    expect(document.activeElement).toBe(opener);
    document.removeEventListener('keydown', pageKeys);
    opener.remove();
  });

  it('a click beside the picture closes, a click on it does not', () => {
    const onClose = vi.fn();
    render(<ImagePreview url="https://objects.test/p.jpg" onClose={onClose} />);
    const dialog = screen.getByRole('dialog', { name: '图片预览' });
    fireEvent.click(dialog.querySelector('img')!);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(dialog);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('does not move the focus to an element that left the page', () => {
    const opener = document.createElement('button');
    document.body.appendChild(opener);
    opener.focus();
    const { unmount } = render(<ImagePreview url="blob:p" onClose={() => undefined} />);
    opener.remove();
    unmount();
    expect(document.activeElement).not.toBe(opener);
  });
});
