// The web process side of the shared-memory IPC path (docs/ipc.md): gives
// the bridge of a kavro://localhost/ top frame a native function that sends
// a call to its view as a user message, with large arguments in a sealed
// memory file, and hands the reply back as a string or, when large, as a
// Uint8Array of its UTF-8. Loaded by WebKit into each web process;
// everything runs on the web process main thread.
#include <gio/gunixfdlist.h>
#include <unistd.h>
#include <webkit2/webkit-web-extension.h>

#include <cstring>
#include <string>

#include "shell/gtk/bulk_wire.h"
#include "shell/gtk/sealed_memfd.h"

namespace {

namespace gtk = kavro::shell::gtk;
namespace wire = kavro::shell::gtk::wire;

WebKitWebExtension* g_extension = nullptr;
std::string* g_origin = nullptr;  // "kavro://localhost/", from the host

void call_back(JSCValue* callback, JSCValue* error, JSCValue* reply) {
  JSCValue* result = jsc_value_function_call(callback, JSC_TYPE_VALUE, error, JSC_TYPE_VALUE, reply, G_TYPE_NONE);
  if (result) g_object_unref(result);
  jsc_context_clear_exception(jsc_value_get_context(callback));
}

void reject(JSCValue* callback, const char* reason) {
  JSCContext* context = jsc_value_get_context(callback);
  JSCValue* error = jsc_value_new_string(context, reason);
  JSCValue* none = jsc_value_new_null(context);
  call_back(callback, error, none);
  g_object_unref(none);
  g_object_unref(error);
}

void resolve(JSCValue* callback, JSCValue* reply) {
  JSCValue* none = jsc_value_new_null(jsc_value_get_context(callback));
  call_back(callback, none, reply);
  g_object_unref(none);
}

// Hands the page the reply envelope: inline bytes as a string, a memory
// file as a Uint8Array of UTF-8 that the bridge decodes (TextDecoder beats
// building the string here, which JavaScriptCore copies twice).
void deliver_reply(JSCValue* callback, WebKitUserMessage* reply) {
  GVariant* params = webkit_user_message_get_parameters(reply);
  if (!params || !g_variant_is_of_type(params, G_VARIANT_TYPE(wire::kReplyType))) return reject(callback, "IPC failed");
  gint32 handle = -1;
  GVariant* inline_bytes = nullptr;
  g_variant_get(params, "(h@ay)", &handle, &inline_bytes);
  JSCContext* context = jsc_value_get_context(callback);
  if (handle < 0) {
    GBytes* bytes = g_variant_get_data_as_bytes(inline_bytes);
    JSCValue* text = jsc_value_new_string_from_bytes(context, bytes);
    g_bytes_unref(bytes);
    g_variant_unref(inline_bytes);
    resolve(callback, text);
    g_object_unref(text);
    return;
  }
  g_variant_unref(inline_bytes);
  GUnixFDList* fds = webkit_user_message_get_fd_list(reply);
  int fd = fds && handle < g_unix_fd_list_get_length(fds) ? g_unix_fd_list_get(fds, handle, nullptr) : -1;
  // Read into memory JavaScriptCore owns: an ArrayBuffer over foreign
  // memory (a mapping) is fatal in a web process.
  std::size_t size = fd >= 0 ? gtk::sealed_size(fd) : 0;
  JSCValue* array = size > 0 ? jsc_value_new_typed_array(context, JSC_TYPED_ARRAY_UINT8, size) : nullptr;
  gsize length = 0;
  void* into = array ? jsc_value_typed_array_get_data(array, &length) : nullptr;
  bool read = into && length == size && gtk::read_sealed(fd, into, size);
  if (fd >= 0) close(fd);
  if (!read) {
    if (array) g_object_unref(array);
    return reject(callback, "IPC reply unreadable");
  }
  resolve(callback, array);
  g_object_unref(array);
}

void on_reply(GObject* source, GAsyncResult* result, gpointer data) {
  auto* callback = static_cast<JSCValue*>(data);
  GError* error = nullptr;
  WebKitUserMessage* reply = webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(source), result, &error);
  if (!reply) {
    reject(callback, "IPC failed");
    if (error) g_error_free(error);
  } else if (std::strcmp(webkit_user_message_get_name(reply), wire::kError) == 0) {
    GVariant* params = webkit_user_message_get_parameters(reply);
    bool typed = params && g_variant_is_of_type(params, G_VARIANT_TYPE(wire::kErrorType));
    const char* reason = nullptr;
    if (typed) g_variant_get(params, "(&s)", &reason);
    reject(callback, reason ? reason : "IPC failed");
  } else if (std::strcmp(webkit_user_message_get_name(reply), wire::kReply) == 0) {
    deliver_reply(callback, reply);
  } else {
    reject(callback, "IPC failed");
  }
  if (reply) g_object_unref(reply);
  g_object_unref(callback);
}

char* utf8_string(JSCValue* value) {
  if (!jsc_value_is_string(value)) return nullptr;
  char* text = jsc_value_to_string(value);
  if (text && !g_utf8_validate(text, -1, nullptr)) {
    g_free(text);
    return nullptr;
  }
  return text;
}

// send(secret, command, argsJson, callback(error, replyText)) -> bool.
// False means nothing was sent and the bridge should use its message path.
gboolean native_send(JSCValue* secret_value, JSCValue* command_value, JSCValue* payload, JSCValue* callback,
                     gpointer data) {
  WebKitWebPage* page = webkit_web_extension_get_page(g_extension, *static_cast<guint64*>(data));
  if (!page || !jsc_value_is_function(callback) || !jsc_value_is_string(payload)) return FALSE;
  char* secret = utf8_string(secret_value);
  char* command = utf8_string(command_value);
  if (!secret || !command) {
    g_free(secret);
    g_free(command);
    return FALSE;
  }
  GBytes* utf8 = jsc_value_to_string_as_bytes(payload);
  if (!utf8) {
    g_free(secret);
    g_free(command);
    return FALSE;
  }
  gsize size = 0;
  auto* bytes = static_cast<const char*>(g_bytes_get_data(utf8, &size));
  GVariant* inline_bytes = nullptr;
  GUnixFDList* fds = nullptr;
  gint32 handle = -1;
  if (size >= wire::kInlineLimit) {
    int fd = gtk::make_sealed_memfd("kavro-ipc-call", {std::string_view(bytes, size)});
    if (fd >= 0) {
      fds = g_unix_fd_list_new_from_array(&fd, 1);  // takes the fd
      handle = 0;
      inline_bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, nullptr, 0, 1);
    }
  } else {
    inline_bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes, size, 1);
  }
  if (!inline_bytes) {
    g_bytes_unref(utf8);
    g_free(secret);
    g_free(command);
    return FALSE;
  }
  g_bytes_unref(utf8);
  GVariant* params = g_variant_new("(ssh@ay)", secret, command, handle, inline_bytes);
  g_free(secret);
  g_free(command);
  WebKitUserMessage* message = webkit_user_message_new_with_fd_list(wire::kCall, params, fds);
  if (fds) g_object_unref(fds);
  webkit_web_page_send_message_to_view(page, message, nullptr, on_reply, g_object_ref(callback));
  return TRUE;
}

// Each new document of a kavro://localhost/ top frame gets the function as a
// configurable global; the bridge (injected at document start) takes it and
// deletes it before any page script runs. Other frames never get it.
void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!g_origin || !webkit_frame_is_main_frame(frame)) return;
  const char* uri = webkit_frame_get_uri(frame);
  if (!uri || !std::string_view(uri).starts_with(*g_origin)) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  if (!context) return;
  JSCValue* function = jsc_value_new_function(
      context, nullptr, G_CALLBACK(native_send), new guint64(webkit_web_page_get_id(page)),
      [](gpointer id) { delete static_cast<guint64*>(id); }, G_TYPE_BOOLEAN, 4, JSC_TYPE_VALUE, JSC_TYPE_VALUE,
      JSC_TYPE_VALUE, JSC_TYPE_VALUE);
  JSCValue* global = jsc_context_get_global_object(context);
  jsc_value_object_define_property_data(global, wire::kNativeName, JSC_VALUE_PROPERTY_CONFIGURABLE, function);
  g_object_unref(global);
  g_object_unref(function);
  g_object_unref(context);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                                const GVariant* user_data) {
  // Without the host's origin the extension stays inert.
  auto* data = const_cast<GVariant*>(user_data);
  const char* origin = nullptr;
  if (!data || !g_variant_is_of_type(data, G_VARIANT_TYPE_VARDICT) || !g_variant_lookup(data, "origin", "&s", &origin))
    return;
  g_extension = extension;
  g_origin = new std::string(origin);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                   nullptr);
}
