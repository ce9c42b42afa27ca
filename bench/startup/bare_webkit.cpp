// The yardstick for bench/startup: a bare WebKitGTK program that opens the
// same two windows on the same embedded page, with no shell around them.
// It notes when each page's first script runs in $KAVRO_BENCH_READY_FILE.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "asset_catalog.h"

namespace {

void on_scheme(WebKitURISchemeRequest* request, gpointer) {
  std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  auto asset = kavro::context::serve_asset(uri.substr(std::string_view("kavro://localhost").size()));
  if (!asset) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto* body = new std::string(std::move(asset->body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_bytes_get_size(bytes)), asset->mime.c_str());
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void note_ready(WebKitUserContentManager*, JSCValue*, gpointer label) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (const char* file = g_getenv("KAVRO_BENCH_READY_FILE")) {
    if (FILE* f = std::fopen(file, "a")) {
      std::fprintf(f, "%s %lld\n", static_cast<const char*>(label),
                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
      std::fclose(f);
    }
  }
}

void open_window(WebKitWebContext* context, const char* label, const char* uri, int w, int h, bool visible) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* probe = webkit_user_script_new("window.webkit.messageHandlers.benchReady.postMessage(0)",
                                                   WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, probe);
  webkit_user_script_unref(probe);
  webkit_user_content_manager_register_script_message_handler(content, "benchReady");
  g_signal_connect(content, "script-message-received::benchReady", G_CALLBACK(note_ready), (gpointer)label);
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), w, h);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show(view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  if (visible) gtk_widget_show(window);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const char* data = argc > 1 ? argv[1] : "/tmp/kavro-bare-webkit";
  std::string cache = std::string(data) + "/cache";
  WebKitWebsiteDataManager* manager =
      webkit_website_data_manager_new("base-data-directory", data, "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  webkit_web_context_register_uri_scheme(context, "kavro", on_scheme, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "kavro");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "kavro");
  open_window(context, "main", "kavro://localhost/index.html", 1280, 820, true);
  open_window(context, "tray-panel", "kavro://localhost/index.html?window=tray", 340, 580, false);
  gtk_main();
  return 0;
}
