/*
 * Turns a path into file URIs and asks the desktop to show the file in two chained asynchronous
 * steps: get the session bus, then call ShowItems. A failure at either step, or a path without a
 * URI, falls back to opening the parent folder. One heap-allocated request travels through the
 * callbacks as their user data, and the step that ends the chain deletes it.
 */
#include "logging/file_revealer.h"

#include <gio/gio.h>

#include <string>

namespace kavro::logging {

namespace {

struct RevealRequest {
  std::string file_uri;
  std::string folder_uri;
};

// Empty when the path has no URI form, as with a relative path; callers test for that instead of
// handling an error.
std::string file_uri(const std::filesystem::path& path) {
  std::string uri;
  if (gchar* text = g_filename_to_uri(path.c_str(), nullptr, nullptr)) {
    uri = text;
    g_free(text);
  }
  return uri;
}

void open_folder(const RevealRequest& request) {
  if (!request.folder_uri.empty()) g_app_info_launch_default_for_uri(request.folder_uri.c_str(), nullptr, nullptr);
}

void on_show_items_reply(GObject* source, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<RevealRequest*>(data);
  GError* error = nullptr;
  if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error)) {
    g_variant_unref(reply);
  } else {
    g_clear_error(&error);
    open_folder(*request);
  }
  delete request;
}

void on_session_bus(GObject*, GAsyncResult* result, gpointer data) {
  auto* request = static_cast<RevealRequest*>(data);
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_finish(result, &error);
  if (!bus) {
    g_clear_error(&error);
    open_folder(*request);
    delete request;
    return;
  }
  const gchar* uris[] = {request->file_uri.c_str(), nullptr};
  // The reply callback now owns the request. No answer within 5000 ms counts as a failure, so the
  // folder is opened then.
  g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                         "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
                         G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, on_show_items_reply, request);
  g_object_unref(bus);
}

}  // namespace

void reveal_file(const std::filesystem::path& file) {
  auto* request = new RevealRequest{file_uri(file), file_uri(file.parent_path())};
  if (request->file_uri.empty()) {
    open_folder(*request);
    delete request;
    return;
  }
  g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_session_bus, request);
}

}  // namespace kavro::logging
