// The yardstick for bench/startup: a bare WebKitGTK program that opens the
// same windows as the host ("main" visible, "tray-panel" hidden, then
// "focus-float" and "debug-storage" when main asks) with one shared web
// context, on a trivial page or on the app's embedded page, with no shell
// around them. The page probe (bench_probe.h) notes its progress in
// $KAVRO_BENCH_READY_FILE and times raw script messages with reply.
//   kavro_bare_webkit DATA_DIR [trivial|app]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <string>

#include "context/asset_catalog.h"
#include "shell/gtk/bench_probe.h"

namespace {

constexpr const char* kTrivialPage = "<!doctype html><meta charset=\"utf-8\"><title>bare</title><p>bare page</p>";
// Set once in main before the first window opens, and only read by the scheme handler afterwards.
bool g_trivial = true;
// Shared by every window. It must exist, with the scheme registered, before open_window is called.
WebKitWebContext* g_context = nullptr;

// Answers every kavro: load of the shared context. In trivial mode the address is ignored, so all
// windows get the same small page.
void on_scheme(WebKitURISchemeRequest* request, gpointer) {
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  std::string body, mime = "text/html; charset=utf-8";
  if (g_trivial) {
    body = kTrivialPage;
  } else {
    auto asset = kavro::context::serve_asset(uri.substr(std::string_view("kavro://localhost").size()));
    if (!asset) {
      // WebKit does not take over the error, so it is freed here after the call.
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    body = std::move(asset->body);
    mime = asset->mime;
  }
  // The stream may be read after this function has returned, so the text moves to the heap. The
  // GBytes owns it from here and deletes it when its last reference goes.
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  // The request holds its own reference to the stream, and the stream one to the bytes, so the two
  // unrefs below give up only the local ones.
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_bytes_get_size(bytes)), mime.c_str());
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Declared early because on_ready opens windows, while open_window connects on_ready.
void open_window(const char* label, const char* uri, int w, int h, bool visible);

// Runs for each benchReady message of a page. The label is the pointer given when the signal was
// connected, so it tells which window spoke.
void on_ready(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer label) {
  JSCValue* message = webkit_javascript_result_get_js_value(result);
  const char* file = g_getenv("KAVRO_BENCH_READY_FILE");
  if (file) kavro::shell::gtk::bench_note(file, static_cast<const char*>(label), message);
  char* text = jsc_value_to_string(message);
  const std::string_view asked = text ? text : "";
  // "open-float" opens just the first of the two windows, "open-others" both, with focus-float
  // first. Any other message is only noted.
  if (asked == "open-others" || asked == "open-float")
    open_window("focus-float", "kavro://localhost/index.html?window=focus-float", 340, 156, true);
  if (asked == "open-others")
    open_window("debug-storage", "kavro://localhost/index.html?window=debug-storage", 1100, 760, true);
  g_free(text);
}

// The raw round trip the bridge's invoke is compared with.
gboolean on_echo(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
  // The answer is JSON text in a JavaScript string, not an object, so a page that wants the fields
  // has to parse it.
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(message), R"({"ok":{"version":"1.20.2"}})");
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

// The label is kept as a bare pointer for the signal handler and must outlive the window; the
// callers here pass string literals.
void open_window(const char* label, const char* uri, int w, int h, bool visible) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // Injected at document start, so the probe is in place before the page's own scripts run, and
  // only in the top frame.
  const std::string script = kavro::shell::gtk::bench_probe_script_from_env(label);
  WebKitUserScript* probe = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, probe);
  webkit_user_script_unref(probe);
  // Handlers are registered and connected before the load begins; otherwise an early message from
  // the probe could find nobody listening.
  webkit_user_content_manager_register_script_message_handler(content, "benchReady");
  g_signal_connect(content, "script-message-received::benchReady", G_CALLBACK(on_ready), (gpointer)label);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "benchEcho", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::benchEcho", G_CALLBACK(on_echo), nullptr);
  // Context and content manager can be set only while the view is being constructed, hence
  // g_object_new with properties.
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", g_context, "user-content-manager", content, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), w, h);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show(view);
  // The load starts whether or not the window is shown, so the hidden tray-panel still loads its
  // page.
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  if (visible) gtk_widget_show(window);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const char* data = argc > 1 ? argv[1] : "/tmp/kavro-bare-webkit";
  // Anything but exactly "app" as the second argument, or no argument, selects the trivial page.
  g_trivial = !(argc > 2 && std::string_view(argv[2]) == "app");
  std::string cache = std::string(data) + "/cache";
  WebKitWebsiteDataManager* manager =
      webkit_website_data_manager_new("base-data-directory", data, "base-cache-directory", cache.c_str(), nullptr);
  g_context = webkit_web_context_new_with_website_data_manager(manager);
  webkit_web_context_register_uri_scheme(g_context, "kavro", on_scheme, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(g_context);
  // Web APIs limited to secure contexts would be unavailable to pages of a custom scheme without
  // this registration.
  webkit_security_manager_register_uri_scheme_as_secure(security, "kavro");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "kavro");
  open_window("main", "kavro://localhost/index.html", 1280, 820, true);
  open_window("tray-panel", "kavro://localhost/index.html?window=tray", 340, 580, false);
  gtk_main();
  return 0;
}
