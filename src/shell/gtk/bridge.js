// The bridge between a page and the host, injected at document start into
// the top frame of kavro:// pages. The host replaces the two placeholders
// with JSON literals: the window's label and a per-view secret that proves a
// message comes from this script (frames of other origins cannot read it).
(() => {
  'use strict';
  // The web extension's native sender, when it is loaded: taken off the
  // global before any page script can see it.
  const native = typeof window.__kavro_bulk__ === 'function' ? window.__kavro_bulk__ : null;
  delete window.__kavro_bulk__;
  if (window.__KAVRO_IPC__) return;
  const label = __KAVRO_LABEL__;
  const secret = __KAVRO_SECRET__;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.ipc;
  if (!handler) return;
  // Captured before any page script can replace them.
  const post = handler.postMessage.bind(handler);
  const fetchBulk = window.fetch.bind(window);
  const decoder = new TextDecoder();
  const decode = decoder.decode.bind(decoder);
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const listeners = new Map(); // event -> Map(id -> handler)

  function invoke(command, args = {}) {
    if (typeof command !== 'string') return Promise.reject('command must be a string');
    let text;
    try {
      text = stringify(args === undefined || args === null ? {} : args);
    } catch (e) {
      return Promise.reject(String(e && e.message ? e.message : e));
    }
    if (text === undefined) text = '{}';
    return call(command, text);
  }

  // The arguments as JSON text the page wrote itself (a large record from pieces it
  // keeps): the host reads and checks it as it reads what invoke sends.
  function invokeText(command, text) {
    if (typeof command !== 'string') return Promise.reject('command must be a string');
    // An object, as invoke sends: the message path reads a leading '@' as an upload.
    if (typeof text !== 'string' || text[0] !== '{') return Promise.reject('arguments must be the JSON text of an object');
    return call(command, text);
  }

  function call(command, text) {
    return send(command, text).then(
      (reply) => {
        const envelope = parse(reply);
        if (Object.prototype.hasOwnProperty.call(envelope, 'ok')) return envelope.ok;
        throw envelope.err;
      },
      (error) => {
        throw String(error && error.message ? error.message : error);
      },
    );
  }

  // With the web extension a call and its reply travel as user messages,
  // large ones in shared memory (see docs/ipc.md). Without it, or when it
  // cannot send, the call takes the script-message path.
  function send(command, text) {
    if (native) {
      let sent = false;
      const answer = new Promise((resolve, reject) => {
        const done = (error, reply) => {
          if (error !== null) reject(error);
          else resolve(typeof reply === 'string' ? reply : decode(reply)); // large: a Uint8Array of UTF-8
        };
        try {
          sent = native(secret, command, text, done);
        } catch {
          sent = false;
        }
      });
      if (sent === true) return answer;
    }
    return sendByMessage(command, text);
  }

  // Large arguments travel as the body of a POST to our scheme (WebKit moves
  // those much faster than a message); the message then names the upload.
  const BULK_BYTES = 256 * 1024;
  function sendByMessage(command, text) {
    if (text.length < BULK_BYTES) return post(secret + '\n' + command + '\n' + text);
    return fetchBulk('kavro://localhost/__kavro_ipc__/upload', {
      method: 'POST',
      headers: { 'X-Kavro-Secret': secret },
      body: text,
    })
      .then((response) => response.text())
      .then((id) => post(secret + '\n' + command + '\n@' + id));
  }

  function listen(event, callback) {
    if (typeof callback !== 'function') return Promise.reject('handler must be a function');
    return invoke('plugin:event|listen', { event }).then((id) => {
      if (!listeners.has(event)) listeners.set(event, new Map());
      listeners.get(event).set(id, callback);
      return () => {
        const byId = listeners.get(event);
        if (!byId || !byId.delete(id)) return Promise.resolve();
        return invoke('plugin:event|unlisten', { event, eventId: id });
      };
    });
  }

  function emit(event, payload = null) {
    return invoke('plugin:event|emit', { event, payload: payload === undefined ? null : payload });
  }

  // Called by the host with a JSON-written event name and payload.
  function deliver(event, payload) {
    const byId = listeners.get(event);
    if (!byId) return;
    for (const [id, callback] of [...byId]) {
      try {
        callback(payload, { event, id, payload });
      } catch (e) {
        setTimeout(() => {
          throw e;
        });
      }
    }
  }

  Object.defineProperty(window, '__KAVRO_IPC_DELIVER__', { value: deliver, writable: false, configurable: false });
  Object.defineProperty(window, '__KAVRO_IPC__', {
    value: Object.freeze({ label, invoke, invokeText, listen, emit }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
