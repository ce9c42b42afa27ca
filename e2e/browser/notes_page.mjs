// Page model of the notes and reviews in Chromium: the note group cards of a list, the note
// editor drawer, the records page and the review editor, as a user reaches them.
export class NotesPage {
  constructor(page) {
    this.page = page;
  }

  groupCard(name) {
    return this.page.getByRole('region', { name, exact: true });
  }

  drawer(title) {
    return this.page.getByRole('dialog', { name: title, exact: true });
  }

  editorBody(label = '笔记内容') {
    return this.page.getByRole('textbox', { name: label });
  }

  tool(name) {
    return this.page.getByRole('button', { name, exact: true });
  }

  async toast(text) {
    await this.page.locator('[data-feedback="message"]').filter({ hasText: text }).first().waitFor();
  }

  /** Types into the rich editor as a keyboard does, Enter included. */
  async typeLines(lines) {
    for (const [i, line] of lines.entries()) {
      if (i > 0) await this.page.keyboard.press('Enter');
      if (line) await this.page.keyboard.type(line);
    }
  }

  /** The editor's lines as kind:text, with bold runs in asterisks. */
  async editorLines(label = '笔记内容') {
    return this.editorBody(label).evaluate((root) =>
      [...root.querySelectorAll(':scope > [data-line]')].map((line) => {
        const kind = line.getAttribute('data-k');
        if (kind === 'img') return `img`;
        // Typed text may sit in the line itself or in runs: bold runs (by their drawn weight) in asterisks.
        const text = [...line.childNodes]
          .filter((n) => !(n.nodeType === 1 && n.hasAttribute('data-marker')))
          .map((n) => (n.nodeType === 1 && Number(getComputedStyle(n).fontWeight) >= 600 ? `*${n.textContent}*` : n.textContent))
          .join('');
        const tick = line.getAttribute('data-checked') === 'true' ? '[x]' : '';
        return `${kind}${tick}:${text}`;
      }),
    );
  }

  noteTile(text) {
    return this.page.locator('[data-note-id]').filter({ hasText: text });
  }
}

/** Rows another device wrote: a normal list, two tags and a focus session in last week. */
export async function seedNotesAccount(base, token) {
  const midnight = new Date();
  midnight.setHours(0, 0, 0, 0);
  const back = (midnight.getDay() + 6) % 7;
  const lastWeek = new Date(midnight.getFullYear(), midnight.getMonth(), midnight.getDate() - back - 5, 9).getTime();
  const now = Date.now();
  const post = async (domain, body) => {
    const reply = await fetch(new URL(`api/${domain}/sync-upload`, base), {
      method: 'POST',
      headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
    if (reply.status !== 200) throw new Error(`${domain} upload: ${reply.status}`);
  };
  await post('task', { task_lists: [{ id: 'life', name: '生活', type: 'NORMAL', icon: '', sort_order: 0, status: 'active', created_at: now, updated_at: now }], task_items: [] });
  await post('tag', {
    tags: [
      { id: 'tag-read', name: '读书', color: '#3376f3', sort_order: 0, status: 'active', created_at: now, updated_at: now },
      { id: 'tag-idea', name: '随想', color: '#30a46c', sort_order: 1, status: 'active', created_at: now, updated_at: now },
    ],
  });
  await post('event', { event_items: [{ id: 'ev-read', name: '阅读', task_list_id: 'life', status: 'normal', created_at: now, updated_at: now }], event_records: [] });
  await post('focus', {
    focus_sessions: [{ id: 'fs-1', focus_item_id: 'ev-read', entity_id: 'ev-read', focus_item_name: '阅读', entity_type: 'event_item', start_time: lastWeek, end_time: lastWeek + 1_800_000, duration: 1800, status: 'normal', created_at: now, updated_at: now }],
    focus_point_records: [],
    effort_records: [],
  });
}
