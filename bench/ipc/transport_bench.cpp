// Measures the ways a 10 MiB argument can travel from a page to the host and
// a 10 MiB result back, on a bare WebKitGTK view: the text as one string
// message, as a typed array, and as a POST to the app's scheme. Prints the
// median of several round trips per transport. Run under a display (Xvfb).
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

namespace {

// Compares ways to carry a large text between page and host: string message, typed array, scheme
// request or evaluated script. main registers the kavro scheme and the ipc handler, then loads
// kPage, which runs its transports in order. on_message and on_scheme serve them and share g_last,
// the text or bytes last stored. The down transports only read g_last, so one that stores the text
// must run before them. The page's final R message carries the figures and ends the main loop.
std::string g_last;
// Set in main before the load starts, since the V message needs a view to run its script in.
WebKitWebView* g_view = nullptr;  // the text the page sent last, served back by GET

// Each transport runs seven times; the sorted times[3] is the median, and the comparison with text
// comes after the clock is read, so it stays out of the figures. SIZE is met in UTF-16 units, with
// 2 for the brackets and 1 per comma, so the UTF-8 text is larger: 卡沃 counts as 2 but takes 6
// bytes.
const char* kPage = R"HTML(<!doctype html><meta charset="utf-8"><body><script>
const SIZE = (+new URLSearchParams(location.search).get("mib") || 10) * 1024 * 1024;
function makeText() {
  // A JSON array of records with some non-ASCII text, as a store record carries.
  const rows = [];
  let size = 2;
  for (let i = 0; size < SIZE; i++) {
    const row = {id: '0f8fad5b-d9cb-469f-a165-' + String(i).padStart(12, '0'), title: '卡沃 note ' + i, updated_at: 1700000000000 + i};
    size += JSON.stringify(row).length + 1;
    rows.push(row);
  }
  return JSON.stringify(rows);
}
const text = makeText();
const ipc = window.webkit.messageHandlers.ipc;
const transports = {
  // Whole round trips.
  async string() { return await ipc.postMessage('E' + text); },
  async typed() {
    const bytes = new TextEncoder().encode(text);
    const r = await ipc.postMessage(bytes);
    return new TextDecoder().decode(r);
  },
  async post() {
    const resp = await fetch('kavro://localhost/echo', {method: 'POST', body: text});
    return await resp.text();
  },
  // The string message there, the reply fetched from the scheme.
  async string_then_get() {
    const id = await ipc.postMessage('K' + text);
    const resp = await fetch('kavro://localhost/reply/' + id);
    return await resp.text();
  },
  // Bulk upload by POST, then the call as a string message answered with a string.
  async hybrid() {
    await fetch('kavro://localhost/sink', {method: 'POST', body: text});
    return await ipc.postMessage('D');
  },
  // As the bridge does it: the reply parsed; plain UTF-8 text or with non-ASCII escaped.
  async hybrid_parse() {
    await fetch('kavro://localhost/sink', {method: 'POST', body: text});
    return JSON.stringify(JSON.parse(await ipc.postMessage('D')));
  },
  async hybrid_ascii_parse() {
    await fetch('kavro://localhost/sink', {method: 'POST', body: text});
    return JSON.stringify(JSON.parse(await ipc.postMessage('A')));
  },
  // One-way parts.
  async up_string() { await ipc.postMessage('U' + text); return text; },
  async down_string() { return await ipc.postMessage('D'); },
  async up_post() { await fetch('kavro://localhost/sink', {method: 'POST', body: text}); return text; },
  // The result written into a script the host evaluates in the page.
  async down_eval() {
    const got = new Promise((resolve) => { window.__got = resolve; });
    await ipc.postMessage('V');
    return await got;
  },
  async down_ascii() { return JSON.stringify(JSON.parse(await ipc.postMessage('A'))); },
  async down_get_buffer() {
    const resp = await fetch('kavro://localhost/reply/last');
    return new TextDecoder().decode(await resp.arrayBuffer());
  },
  async up_typed() { await ipc.postMessage(new TextEncoder().encode(text)); return text; },
  async down_typed() { return new TextDecoder().decode(await ipc.postMessage('T')); },
  async down_get() { const resp = await fetch('kavro://localhost/reply/last'); return await resp.text(); },
};
async function main() {
  const out = {};
  const only = new URLSearchParams(location.search).get('only');
  for (const [name, fn] of Object.entries(transports)) {
    if (only && !only.split(',').includes(name)) continue;
    const times = [];
    let ok = true;
    for (let i = 0; i < 7; i++) {
      const t0 = performance.now();
      const back = await fn();
      times.push(performance.now() - t0); 
      if (back !== text) ok = false;
    }
    times.sort((a, b) => a - b);
    out[name] = {median_ms: +times[3].toFixed(1), min_ms: +times[0].toFixed(1), correct: ok};
  }
  await ipc.postMessage('R' + JSON.stringify(out));
}
main().catch(e => ipc.postMessage('R' + JSON.stringify({error: String(e)})));
</script>)HTML";

// Takes over the caller's reference to bytes and drops it at the end. The stream holds its own
// reference, so the data lasts until WebKit has read it.
void finish_memory(WebKitURISchemeRequest* request, GBytes* bytes, const char* mime) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, g_bytes_get_size(bytes));
  webkit_uri_scheme_response_set_content_type(response, mime);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void on_scheme(WebKitURISchemeRequest* request, gpointer) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.starts_with("/reply/")) {
    // g_bytes_new copies, so a later message may replace g_last while WebKit still reads this
    // reply. What follows /reply/ is not looked at: "last" and the id from a K message give the
    // same text.
    GBytes* bytes = g_bytes_new(g_last.data(), g_last.size());
    finish_memory(request, bytes, "text/plain; charset=utf-8");
    return;
  }
  if (path == "/echo" || path == "/sink") {
    GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
    std::string data;
    if (body) {
      char buf[1 << 16];
      gssize n;
      while ((n = g_input_stream_read(body, buf, sizeof buf, nullptr, nullptr)) > 0) data.append(buf, n);
      g_object_unref(body);
    }
    if (path == "/sink") {
      g_last = std::move(data);
      finish_memory(request, g_bytes_new_static("", 0), "text/plain");
      return;
    }
    // The body moves to the heap so that the GBytes can serve it without another copy; the free
    // function deletes the string when the last reference goes.
    auto* copy = new std::string(std::move(data));
    GBytes* bytes = g_bytes_new_with_free_func(copy->data(), copy->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, copy);
    finish_memory(request, bytes, "text/plain");
    return;
  }
  finish_memory(request, g_bytes_new_static(kPage, strlen(kPage)), "text/html");
}

// The first character of a string picks the action: E echoes the rest, K and U store it, V, A, T
// and the fallback D send g_last back in different forms, and R ends the run. A typed array is
// stored and echoed. Each branch must settle the reply once, or the page's await would not end;
// TRUE tells WebKit the message was handled.
gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer) {
  JSCContext* ctx = jsc_value_get_context(value);
  if (jsc_value_is_string(value)) {
    char* text = jsc_value_to_string(value);
    if (text[0] == 'R') {
      std::printf("%s\n", text + 1);
      g_free(text);
      JSCValue* r = jsc_value_new_null(ctx);
      webkit_script_message_reply_return_value(reply, r);
      g_object_unref(r);
      gtk_main_quit();
      return TRUE;
    }
    JSCValue* r;
    if (text[0] == 'E') {
      r = jsc_value_new_string(ctx, text + 1);
    } else if (text[0] == 'K' || text[0] == 'U') {
      g_last = text + 1;
      // K answers with a number because the page puts it in the reply URL; U needs only an
      // acknowledgement.
      r = text[0] == 'K' ? jsc_value_new_number(ctx, 1) : jsc_value_new_null(ctx);
    } else if (text[0] == 'V') {
      std::string script = "window.__got(";
      script.reserve(g_last.size() * 2);
      script += '"';
      // The text is itself JSON with its control characters already escaped, so only quotes and
      // backslashes could break the literal: {"id" becomes {\"id\".
      for (char c : g_last) {
        if (c == '"' || c == '\\') script += '\\';
        script += c;
      }
      script += "\")";
      // The text travels in this script, not in the reply. The page set window.__got before it
      // sent V, so the call finds its resolver.
      webkit_web_view_evaluate_javascript(g_view, script.data(), script.size(), nullptr, nullptr, nullptr, nullptr, nullptr);
      r = jsc_value_new_null(ctx);
    } else if (text[0] == 'A') {
      std::string ascii;
      ascii.reserve(g_last.size() + g_last.size() / 4);
      const unsigned char* p = reinterpret_cast<const unsigned char*>(g_last.data());
      const unsigned char* end = p + g_last.size();
      while (p < end) {
        if (*p < 0x80) { ascii.push_back(static_cast<char>(*p++)); continue; }
        gunichar cp = g_utf8_get_char(reinterpret_cast<const char*>(p));
        p = reinterpret_cast<const unsigned char*>(g_utf8_next_char(reinterpret_cast<const char*>(p)));
        gunichar2 units[2];
        int n = 1;
        if (cp >= 0x10000) { units[0] = 0xD800 + ((cp - 0x10000) >> 10); units[1] = 0xDC00 + ((cp - 0x10000) & 0x3FF); n = 2; }
        else units[0] = cp;
        for (int k = 0; k < n; ++k) { char buf[8]; std::snprintf(buf, sizeof buf, "\\u%04x", units[k]); ascii += buf; }
      }
      r = jsc_value_new_string(ctx, ascii.c_str());
    } else if (text[0] == 'T') {
      // The array buffer uses this string's memory directly, so it gets a copy of its own, freed
      // by the callback when the buffer goes; g_last may change before then.
      auto* copy = new std::string(g_last);
      JSCValue* buffer = jsc_value_new_array_buffer(ctx, copy->data(), copy->size(),
                                                    [](gpointer p) { delete static_cast<std::string*>(p); }, copy);
      r = jsc_value_new_typed_array_with_buffer(buffer, JSC_TYPED_ARRAY_UINT8, 0, -1);
      g_object_unref(buffer);
    } else {
      r = jsc_value_new_string(ctx, g_last.c_str());
    }
    g_free(text);
    webkit_script_message_reply_return_value(reply, r);
    g_object_unref(r);
    return TRUE;
  }
  if (jsc_value_is_typed_array(value)) {
    gsize length = 0;
    // The pointer reaches into the page's array, so the bytes are copied out while value is alive:
    // once into g_last, once for the reply.
    auto* data = static_cast<const char*>(jsc_value_typed_array_get_data(value, &length));
    g_last.assign(data, length);
    auto* copy = new std::string(data, length);
    JSCValue* buffer = jsc_value_new_array_buffer(ctx, copy->data(), copy->size(),
                                                  [](gpointer p) { delete static_cast<std::string*>(p); }, copy);
    JSCValue* r = jsc_value_new_typed_array_with_buffer(buffer, JSC_TYPED_ARRAY_UINT8, 0, -1);
    webkit_script_message_reply_return_value(reply, r);
    g_object_unref(r);
    g_object_unref(buffer);
    return TRUE;
  }
  webkit_script_message_reply_return_error_message(reply, "unexpected message");
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "kavro", on_scheme, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "kavro");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "kavro");
  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(ucm, "ipc", nullptr);
  g_signal_connect(ucm, "script-message-with-reply-received::ipc", G_CALLBACK(on_message), nullptr);
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", ucm, nullptr));
  webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)), TRUE);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 400, 300);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  g_view = WEBKIT_WEB_VIEW(view);
  // Without this, a crashed web process would leave gtk_main waiting for an R message that cannot
  // come.
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason r, gpointer) { std::fprintf(stderr, "web process terminated %d\n", (int)r); gtk_main_quit(); }), nullptr);
  // The first argument names transports and the second is the size in MiB: string,post and 20 give
  // ?only=string,post&mib=20.
  std::string uri = std::string("kavro://localhost/index.html?only=") + (argc > 1 ? argv[1] : "") + "&mib=" + (argc > 2 ? argv[2] : "10");
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri.c_str());
  gtk_main();
  return 0;
}
