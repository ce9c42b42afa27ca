/*
 * Builds one application window, a GTK toplevel around an overlay that holds a WebKit view, and
 * links its page to the host. Calls from the page arrive as script messages or as user messages
 * from the web extension; both need a local page and the view's secret before they reach the
 * host's invoke, and the answer returns by the same route. GTK and WebKit signals become window
 * events for the host and, for focus and moves, events for the page. The object outlives its GTK
 * window, so destroyed_ is set when that goes and turns later calls such as show or set_size into
 * no-ops.
 */
#include "shell/gtk/gtk_window.h"

#include <gio/gunixfdlist.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "lib/core/command.h"
#include "shell/gtk/bench_probe.h"
#include "shell/gtk/bridge_script.h"
#include "shell/gtk/bulk_wire.h"
#include "shell/gtk/context_menu.h"
#include "shell/gtk/sealed_memfd.h"
#include "shell/shell_commands.h"

namespace kavro::shell::gtk {
namespace {

// The first page's URI is built from this prefix and is_local_uri tests against it, so the two
// cannot drift apart.
constexpr std::string_view kOrigin = kLocalOrigin;

// WebKit gives its contents as the view's natural size, and the contents follow
// the viewport; GTK sizes a window that cannot be resized by that natural size,
// so such a window would grow but never shrink. A view with a size request
// takes the request as its natural size too, so the window follows set_size.
struct SizedView {
  // The parent instance has to come first, because GObject casts between the two types by address.
  WebKitWebView parent;
};
// Adds no slots, but G_DEFINE_TYPE needs the type; the parent class comes first so that
// GTK_WIDGET_CLASS reaches the inherited slots.
struct SizedViewClass {
  WebKitWebViewClass parent_class;
};
// Generates sized_view_get_type, used by the window's constructor, and sized_view_parent_class,
// through which the overrides below reach WebKit's own versions.
G_DEFINE_TYPE(SizedView, sized_view, WEBKIT_TYPE_WEB_VIEW)

void sized_view_preferred_width(GtkWidget* widget, gint* minimum, gint* natural) {
  GTK_WIDGET_CLASS(sized_view_parent_class)->get_preferred_width(widget, minimum, natural);
  // GTK reports -1 for an axis without a request, so the view of a resizable window keeps WebKit's
  // natural width.
  int requested = -1;
  gtk_widget_get_size_request(widget, &requested, nullptr);
  // With a page 1200 wide and a request of 400, natural drops to the minimum and GTK raises it to
  // 400; left at 1200, it would hold the window that wide.
  if (requested > 0) *natural = *minimum;  // GTK then lifts both to the request
}

// GTK asks for each axis through its own slot, so the height needs the same treatment, decided by
// the requested height alone.
void sized_view_preferred_height(GtkWidget* widget, gint* minimum, gint* natural) {
  GTK_WIDGET_CLASS(sized_view_parent_class)->get_preferred_height(widget, minimum, natural);
  int requested = -1;
  gtk_widget_get_size_request(widget, nullptr, &requested);
  if (requested > 0) *natural = *minimum;
}

// The slots are replaced in this subclass only; other WebKit views in the process keep their own
// sizing.
void sized_view_class_init(SizedViewClass* klass) {
  GTK_WIDGET_CLASS(klass)->get_preferred_width = sized_view_preferred_width;
  GTK_WIDGET_CLASS(klass)->get_preferred_height = sized_view_preferred_height;
}
// Required by G_DEFINE_TYPE, though an instance has no state of its own to set up.
void sized_view_init(SizedView*) {}

// Gives 16 random bytes as 32 lowercase hex digits. With no line break among them, the secret can
// stand as the first line of a message that on_message splits at newlines.
std::string random_secret() {
  unsigned char bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    // A call may deliver fewer bytes than asked or be interrupted: got advances only by what
    // arrived, and the loop asks for the rest.
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    // High half first: the byte 0xA7 becomes "a7".
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

// Only the first occurrence is replaced, and a text without the placeholder comes back unchanged.
std::string replace_once(std::string text, std::string_view what, std::string_view with) {
  auto at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// Collects the differing bits of all byte pairs instead of stopping at the first mismatch, so the
// time taken does not show how much of a guessed secret was right. Only a wrong length returns
// early.
bool constant_time_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// A view that has not loaded anything may have no URI; null counts as not local.
bool is_local_uri(const char* uri) { return uri && std::string_view(uri).starts_with(kOrigin); }

// A failed launch is dropped without a report: the page that held the link carries on either way.
void open_in_system_browser(const char* uri) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
    if (error) g_error_free(error);
  }
}

using ReadyNote = std::pair<std::string, std::string>;  // label, file

// The note belongs to the signal connection, which deletes it; it is only borrowed here.
void note_bench_ready(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data) {
  auto* note = static_cast<ReadyNote*>(data);
  bench_note(note->second.c_str(), note->first, webkit_javascript_result_get_js_value(message));
}

// For bench/startup only: notes how far each page got, and when (bench_probe.h).
void add_bench_ready_probe(WebKitUserContentManager* content, const std::string& label, const char* file) {
  const std::string script = bench_probe_script_from_env(label);
  WebKitUserScript* probe = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, probe);
  webkit_user_script_unref(probe);
  // The name must match the detail of the signal connected below, or the probe's messages reach no
  // handler.
  webkit_user_content_manager_register_script_message_handler(content, "benchReady");
  // The long form of connect is used for its destroy callback, which frees the note once the
  // handler is disconnected or the content manager goes.
  g_signal_connect_data(content, "script-message-received::benchReady", G_CALLBACK(note_bench_ready),
                        new ReadyNote(label, file),
                        [](gpointer data, GClosure*) { delete static_cast<ReadyNote*>(data); }, GConnectFlags(0));
}

// The reply envelope ({"ok": value} / {"err": failure}, UTF-8) of a call that
// came from the web extension: inline when small, else in a sealed memory file.
WebKitUserMessage* envelope_message(const CommandReply& answer) {
  std::string_view head = answer.ok ? "{\"ok\":" : "{\"err\":";
  // The extra one is the closing brace: the answer 42 makes {"ok":42}, which is 6 + 2 + 1 = 9
  // bytes.
  std::size_t total = head.size() + answer.json.size() + 1;
  if (total < wire::kInlineLimit) {
    std::string envelope;
    envelope.reserve(total);
    envelope.append(head).append(answer.json).push_back('}');
    // The variant copies the bytes, so the local string may go. In the tuple, handle -1 tells the
    // receiver that the envelope is inline.
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, envelope.data(), envelope.size(), 1);
    return webkit_user_message_new(wire::kReply, g_variant_new("(h@ay)", -1, bytes));
  }
  // The three pieces are passed separately, so no joined copy of a large answer is built here
  // first.
  int fd = make_sealed_memfd("kavro-ipc-reply", {head, answer.json, "}"});
  // Without a memory file the call still gets a reply, an error, instead of being left waiting.
  if (fd < 0) return webkit_user_message_new(wire::kError, g_variant_new("(s)", "IPC reply failed"));
  GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);  // takes the fd
  GVariant* none = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, nullptr, 0, 1);
  // Handle 0 is an index into the fd list, not a descriptor number; the empty array only fills the
  // place that the fixed tuple format demands.
  WebKitUserMessage* reply = webkit_user_message_new_with_fd_list(wire::kReply, g_variant_new("(h@ay)", 0, none), fds);
  g_object_unref(fds);
  return reply;
}

// The reply is created floating and the send takes it over, which is why nothing is released here.
void refuse_message(WebKitUserMessage* message, const char* reason) {
  webkit_user_message_send_reply(message, webkit_user_message_new(wire::kError, g_variant_new("(s)", reason)));
}

// Holds a call's message until the command answers. Dropped unanswered (a
// command that never resolves), it refuses the call so the page never hangs.
class PendingMessage {
 public:
  // The signal only lends the message, while the command may answer long after the handler has
  // returned, hence the reference.
  explicit PendingMessage(WebKitUserMessage* message) : message_(WEBKIT_USER_MESSAGE(g_object_ref(message))) {}
  // A copy would release the message a second time and could refuse a call that the other copy had
  // answered; sharing goes through shared_ptr.
  PendingMessage(const PendingMessage&) = delete;
  PendingMessage& operator=(const PendingMessage&) = delete;
  ~PendingMessage() {
    // Runs when the last copy of the resolve callback is gone, as that callback holds the shared
    // pointer.
    if (!answered_) refuse_message(message_, "IPC failed");
    g_object_unref(message_);
  }
  void answer(const CommandReply& reply) {
    // A message takes one reply, so a second answer from the command is ignored.
    if (answered_) return;
    answered_ = true;
    webkit_user_message_send_reply(message_, envelope_message(reply));
  }

 private:
  WebKitUserMessage* message_;
  bool answered_ = false;
};

}  // namespace

std::string ascii_json(std::string_view json) {
  std::string out;
  // An estimate that leaves an eighth for growth, 900 bytes for an input of 800; text with many
  // escapes makes the string grow further.
  out.reserve(json.size() + json.size() / 8);
  static const char* hex = "0123456789abcdef";
  auto unit = [&](unsigned u) {
    out += "\\u";
    out.push_back(hex[(u >> 12) & 15]);
    out.push_back(hex[(u >> 8) & 15]);
    out.push_back(hex[(u >> 4) & 15]);
    out.push_back(hex[u & 15]);
  };
  const char* p = json.data();
  const char* end = p + json.size();
  while (p < end) {
    // Runs of ASCII are copied in one piece, which keeps ordinary JSON cheap.
    const char* run = p;
    while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
    out.append(run, p);
    if (p >= end) break;
    gunichar cp = g_utf8_get_char_validated(p, end - p);
    // GLib gives -1 for an invalid sequence and -2 for one cut off by the end. Either becomes one
    // replacement character and skips one byte, so the scan always advances: a text ending in the
    // bytes E2 82 yields two of them.
    if (cp == static_cast<gunichar>(-1) || cp == static_cast<gunichar>(-2)) {
      unit(0xFFFD);
      ++p;
      continue;
    }
    p = g_utf8_next_char(p);
    // Characters beyond 16 bits need a surrogate pair. For U+1F600 the remainder is 0xF600: its
    // upper bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

// Looks at the URI shown now, so the right secret is worth nothing once the view has moved to a
// page outside the origin or the window is gone.
bool GtkShellWindow::trusts(std::string_view secret) const {
  return !destroyed_ && is_local_uri(webkit_web_view_get_uri(view_)) && constant_time_equal(secret, secret_);
}

// Parks the body of a large call and returns the id by which the call names it: on_message takes
// it back when the arguments are "@" and that id.
std::string GtkShellWindow::add_upload(std::string body) {
  constexpr std::size_t kMaxPending = 16;  // a page that never sends the call cannot pile them up
  // The oldest body makes room: with ids 5 to 20 waiting, adding 21 drops 5, and a call that still
  // names 5 is told that its upload is missing.
  if (uploads_.size() >= kMaxPending) uploads_.pop_front();
  std::string id = std::to_string(next_upload_++);
  uploads_.emplace_back(id, std::move(body));
  return id;
}

// Each body can be taken once, since it is removed as it is handed out. Ids compare as text, so
// "07" does not find "7".
std::optional<std::string> GtkShellWindow::take_upload(std::string_view id) {
  for (auto it = uploads_.begin(); it != uploads_.end(); ++it) {
    if (it->first == id) {
      // The body is moved out before the erase, which destroys the entry it lives in.
      std::string body = std::move(it->second);
      uploads_.erase(it);
      return body;
    }
  }
  return std::nullopt;
}

// Returns false and leaves the default icon as it was when the bytes cannot be decoded as PNG.
bool set_default_window_icon(std::span<const std::uint8_t> png) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return false;
  bool ok = gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr);
  // The close stands left of the && so that it runs even after a failed write: a loader must be
  // closed before it is released.
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  // The pixbuf belongs to the loader; GTK takes its own reference in the next step, before the
  // loader is released.
  GdkPixbuf* icon = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (icon) gtk_window_set_default_icon(icon);
  g_object_unref(loader);
  return icon != nullptr;
}

// Gives both the whole monitor and its work area, the part that panels and docks leave free, which
// center() uses. GTK's scale here is a whole number, widened to double.
Monitor describe_monitor(GdkMonitor* monitor) {
  GdkRectangle geometry{}, work{};
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work);
  // A monitor may have no model name, and a string cannot be built from null.
  const char* model = gdk_monitor_get_model(monitor);
  return Monitor{model ? model : "",
                 {geometry.x, geometry.y},
                 {geometry.width, geometry.height},
                 {work.x, work.y},
                 {work.width, work.height},
                 static_cast<double>(gdk_monitor_get_scale_factor(monitor))};
}

// Sets up the bridge script, the signal handlers and the widgets before the load at the end, so
// the first page finds all of them in place. The handlers get a raw pointer to this object; the
// destructor disconnects them.
GtkShellWindow::GtkShellWindow(WindowHost& host, const WindowSpec& window_spec, WebKitWebContext* context, bool automation,
                               WebKitWebView* related_view)
    : host_(host),
      label_(window_spec.label),
      secret_(random_secret()),
      resizable_(window_spec.resizable),
      own_web_process_(window_spec.own_web_process) {
  content_ = webkit_user_content_manager_new();
  // Quoting turns the label into a complete script literal, so quotes or backslashes in it cannot
  // end the string early.
  std::string script = replace_once(std::string(kBridgeScript), "__KAVRO_LABEL__", json_quote(label_));
  script = replace_once(std::move(script), "__KAVRO_SECRET__", json_quote(secret_));
  const char* allow[] = {"kavro://*/*", nullptr};
  WebKitUserScript* user_script = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(content_, user_script);
  webkit_user_script_unref(user_script);
  // The null world is the page's default one, where the bridge script runs as well. The name has
  // to match the "::ipc" detail of the signal.
  webkit_user_content_manager_register_script_message_handler_with_reply(content_, "ipc", nullptr);
  g_signal_connect(content_, "script-message-with-reply-received::ipc", G_CALLBACK(on_message), this);
  if (const char* ready_file = g_getenv("KAVRO_BENCH_READY_FILE")) add_bench_ready_probe(content_, label_, ready_file);

  // A related view shares its web process (and so its context); the content manager stays this window's own.
  view_ = WEBKIT_WEB_VIEW(g_object_new(sized_view_get_type(), related_view ? "related-view" : "web-context",
                                       related_view ? static_cast<gpointer>(related_view) : static_cast<gpointer>(context),
                                       "user-content-manager", content_, "is-controlled-by-automation",
                                       automation ? TRUE : FALSE, nullptr));
  g_object_ref_sink(view_);  // ours until the destructor, whatever GTK does with the window
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  // The web inspector only when asked for in this run (App::allow_developer_tools).
  webkit_settings_set_enable_developer_extras(settings, host.developer_tools_allowed());
  if (g_getenv("KAVRO_CONSOLE_TO_STDOUT")) webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "user-message-received", G_CALLBACK(on_user_message), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  g_signal_connect(view_, "context-menu", G_CALLBACK(on_context_menu), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(on_script_dialog), this);
  // Only an automated view may take its window down this way; in a normal run the view's close
  // signal has no handler here.
  if (automation) g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, window_spec.title.c_str());
  gtk_window_set_default_size(window_, window_spec.size.width, window_spec.size.height);
  gtk_window_set_resizable(window_, window_spec.resizable);
  gtk_window_set_decorated(window_, window_spec.decorations);
  gtk_window_set_keep_above(window_, window_spec.always_on_top);
  gtk_window_set_skip_taskbar_hint(window_, window_spec.skip_taskbar);
  gtk_window_set_skip_pager_hint(window_, window_spec.skip_taskbar);
  gtk_window_set_focus_on_map(window_, window_spec.focused);
  if (window_spec.center) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  set_min_size(window_spec.min_size);
  // Transparency takes three parts: a visual with alpha, set before the window is realized; no
  // theme background painted by GTK; and a clear background in the view. A screen without such a
  // visual keeps the default one.
  if (window_spec.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window_));
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(GTK_WIDGET(window_), visual);
    gtk_widget_set_app_paintable(GTK_WIDGET(window_), TRUE);
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }
  // The view registers itself as a drop target; without it a drop ends at the
  // shell, which takes it and does nothing with it.
  if (window_spec.shell_handles_file_drop) gtk_drag_dest_unset(GTK_WIDGET(view_));
  // The overlay holds the error view over a page that cannot go on (show_page_error).
  overlay_ = GTK_OVERLAY(gtk_overlay_new());
  gtk_container_add(GTK_CONTAINER(overlay_), GTK_WIDGET(view_));
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(overlay_));
  // The children are shown now but the window is not, so a single show of the window later reveals
  // everything.
  gtk_widget_show(GTK_WIDGET(overlay_));
  gtk_widget_show(GTK_WIDGET(view_));
  // GTK sizes a window that cannot be resized by its content, not by its
  // default size (an empty view would make it 200 high): the view asks for it.
  if (!resizable_) gtk_widget_set_size_request(GTK_WIDGET(view_), window_spec.size.width, window_spec.size.height);

  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus_out), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);

  std::string uri = std::string(kOrigin) + window_spec.url;
  webkit_web_view_load_uri(view_, uri.c_str());
  // A visible window is mapped once its page has committed: mapped at once, before
  // the page existed in its web process, its load started a fixed 500 ms late
  // about one time in three.
  show_pending_ = window_spec.visible;
}

// If the window still exists, its handlers are cut before it is destroyed; otherwise on_destroy
// would report to the host an object that is already being deleted.
GtkShellWindow::~GtkShellWindow() {
  if (!destroyed_ && window_) {
    destroyed_ = true;
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(GTK_WIDGET(window_));
  }
  if (view_) {
    // Others may hold references to the view, so it can outlive this object; disconnecting keeps
    // its late signals from reaching freed memory.
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_unref(view_);
  }
  if (content_) {
    // This matches handlers by their data, so the bench probe's handler, which carries its own
    // note, is left to the content manager.
    g_signal_handlers_disconnect_by_data(content_, this);
    g_object_unref(content_);
  }
}

// Clearing the flag means the load handler does not show the window again later, for instance
// after a hide that followed.
void GtkShellWindow::show() {
  show_pending_ = false;
  if (!destroyed_) gtk_widget_show(GTK_WIDGET(window_));
}
// Clearing the flag also cancels the show that waits for the first commit: a window hidden while
// loading stays hidden.
void GtkShellWindow::hide() {
  show_pending_ = false;
  if (!destroyed_) gtk_widget_hide(GTK_WIDGET(window_));
}
void GtkShellWindow::minimize() {
  if (!destroyed_) gtk_window_iconify(window_);
}
// Undoes minimising, maps the window if it was hidden, then raises it and asks for focus. This
// does not wait for the page to commit.
void GtkShellWindow::set_focus() {
  if (destroyed_) return;
  gtk_window_deiconify(window_);
  gtk_widget_show(GTK_WIDGET(window_));
  gtk_window_present(window_);
}
// This raises a delete event, so the host can still prevent the close in on_delete.
void GtkShellWindow::close() {
  if (!destroyed_) gtk_window_close(window_);  // the same path as the close button
}

// Centres within the work area, not the whole monitor: for an area of 1920 by 1050 at (0, 30) and
// a window of 800 by 600, the corner goes to (560, 255).
void GtkShellWindow::center() {
  if (destroyed_) return;
  auto monitor = current_monitor();
  if (!monitor) return;
  int w = 0, h = 0;
  gtk_window_get_size(window_, &w, &h);
  // Straight after set_size GTK may still report the old size; the requested one counts until
  // on_configure sees a new size and clears it.
  if (requested_size_) {
    w = requested_size_->width;
    h = requested_size_->height;
  }
  gtk_window_move(window_, monitor->work_position.x + (monitor->work_size.width - w) / 2,
                  monitor->work_position.y + (monitor->work_size.height - h) / 2);
}

void GtkShellWindow::set_size(Size s) {
  if (destroyed_) return;
  requested_size_ = s;
  if (!resizable_) {
    // GTK holds a window that cannot be resized at its default size and a window
    // manager holds it at its fixed-size hints: both move to the new size, the
    // hints before the request so that the window manager grants it.
    gtk_widget_set_size_request(GTK_WIDGET(view_), s.width, s.height);
    gtk_window_set_default_size(window_, s.width, s.height);
    // There is no GDK window before the window is realized; the size request and default size set
    // above then do the work.
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_))) {
      GdkGeometry hints{};
      // Equal minimum and maximum are what a fixed size means to the window manager.
      hints.min_width = hints.max_width = s.width;
      hints.min_height = hints.max_height = s.height;
      gdk_window_set_geometry_hints(gdk, &hints, GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
      gdk_window_resize(gdk, s.width, s.height);
    }
  }
  gtk_window_resize(window_, s.width, s.height);
}

// Without a size the mask is empty, which lifts an earlier minimum; the zeros left in the hints
// are then not read.
void GtkShellWindow::set_min_size(std::optional<Size> s) {
  if (destroyed_) return;
  GdkGeometry hints{};
  if (s) {
    hints.min_width = s->width;
    hints.min_height = s->height;
  }
  gtk_window_set_geometry_hints(window_, nullptr, &hints, s ? GDK_HINT_MIN_SIZE : GdkWindowHints(0));
}

void GtkShellWindow::set_position(Position p) {
  if (!destroyed_) gtk_window_move(window_, p.x, p.y);
}

void GtkShellWindow::set_fullscreen(bool on) {
  if (destroyed_) return;
  if (on) gtk_window_fullscreen(window_);
  else gtk_window_unfullscreen(window_);
}

// Hands the move to the window manager as if button 1 had been pressed at the pointer's present
// place, given in root coordinates as the call expects.
void GtkShellWindow::start_dragging() {
  if (destroyed_) return;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  // Outside the handling of a GTK event this gives GDK_CURRENT_TIME.
  guint32 time = gtk_get_current_event_time();
  gtk_window_begin_move_drag(window_, 1, x, y, time);
}

void GtkShellWindow::set_zoom(double factor) {
  if (!destroyed_) webkit_web_view_set_zoom_level(view_, factor);
}

// Committing the new page would hide the error too, but hiding it here gives an answer as soon as
// the button is pressed.
void GtkShellWindow::reload() {
  if (destroyed_) return;
  hide_page_error();
  webkit_web_view_reload(view_);
}

// The error view is built on first use and kept; later errors only change the reason and show it
// again.
void GtkShellWindow::show_page_error(std::string_view reason) {
  if (destroyed_) return;
  if (!page_error_) {
    page_error_ = GTK_WIDGET(g_object_new(GTK_TYPE_BOX, "orientation", GTK_ORIENTATION_VERTICAL, "spacing", 12, "halign",
                                          GTK_ALIGN_FILL, "valign", GTK_ALIGN_FILL, nullptr));
    // The name ties the box to the selector in the style sheet below, which is attached to this
    // one widget and not to the whole screen.
    gtk_widget_set_name(page_error_, "kavro-page-error");
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "#kavro-page-error { background-color: @theme_bg_color; padding: 24px; }", -1,
                                    nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(page_error_), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    GtkWidget* inner = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
    gtk_widget_set_halign(inner, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(inner, GTK_ALIGN_CENTER);
    gtk_widget_set_vexpand(inner, TRUE);
    GtkWidget* title = gtk_label_new(nullptr);
    gtk_label_set_markup(GTK_LABEL(title), "<span size=\"large\" weight=\"bold\">页面已停止运行</span>");
    page_error_reason_ = GTK_LABEL(gtk_label_new(nullptr));
    gtk_label_set_line_wrap(page_error_reason_, TRUE);
    gtk_label_set_max_width_chars(page_error_reason_, 40);
    gtk_label_set_justify(page_error_reason_, GTK_JUSTIFY_CENTER);
    GtkWidget* button = gtk_button_new_with_label("重新加载");
    gtk_widget_set_halign(button, GTK_ALIGN_CENTER);
    gtk_widget_set_name(button, "kavro-page-error-reload");
    g_signal_connect(button, "clicked", G_CALLBACK(on_page_error_reload), this);
    gtk_box_pack_start(GTK_BOX(inner), title, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(inner), GTK_WIDGET(page_error_reason_), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(inner), button, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(page_error_), inner, TRUE, TRUE, 0);
    // The overlay owns the box from here on, so hiding it leaves the stored widget pointers usable
    // for the next error.
    gtk_overlay_add_overlay(overlay_, page_error_);
    page_error_reload_ = GTK_BUTTON(button);
  }
  // Set as plain text, unlike the title's markup, so that "<" or "&" in a reason appears as
  // written.
  gtk_label_set_text(page_error_reason_, std::string(reason).c_str());
  // The inner widgets start out hidden, so the box alone would come up empty.
  gtk_widget_show_all(page_error_);
  // Takes the keyboard away from the page that has stopped, so the reload button can be pressed
  // without a mouse.
  gtk_widget_grab_focus(GTK_WIDGET(page_error_reload_));
}

void GtkShellWindow::hide_page_error() {
  if (page_error_) gtk_widget_hide(page_error_);
}

// Reads the widget's own flag, so it is true for an error in a window that is itself hidden.
bool GtkShellWindow::page_error_shown() const { return page_error_ && gtk_widget_get_visible(page_error_); }

// Keeps the last reason even after the error view has been hidden; empty if none was ever built.
std::string GtkShellWindow::page_error_text() const {
  return page_error_reason_ ? gtk_label_get_text(page_error_reason_) : "";
}

void GtkShellWindow::on_page_error_reload(GtkButton*, gpointer self) { static_cast<GtkShellWindow*>(self)->reload(); }

// For a window that exists when the tools are allowed; one created afterwards reads the host's
// setting in its constructor.
void GtkShellWindow::enable_developer_tools() {
  if (!destroyed_) webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view_), TRUE);
}

void GtkShellWindow::toggle_inspector() {
  if (destroyed_ || !host_.developer_tools_allowed()) return;
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_);
  // The inspector has a web view of its own only while it is open, which makes this the test for
  // open or closed.
  if (webkit_web_inspector_get_web_view(inspector)) {
    webkit_web_inspector_close(inspector);
  } else {
    webkit_web_inspector_show(inspector);
  }
}

Position GtkShellWindow::outer_position() const {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  // Before the window is realized, the last position seen by on_configure stands in.
  if (!gdk) return last_position_;
  GdkRectangle frame{};
  // The frame extents include the window manager's title bar and borders, unlike inner_size().
  gdk_window_get_frame_extents(gdk, &frame);
  return {frame.x, frame.y};
}

Size GtkShellWindow::outer_size() const {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  // Without a GDK window there is no frame to measure, so the size without decorations is given.
  if (!gdk) return inner_size();
  GdkRectangle frame{};
  gdk_window_get_frame_extents(gdk, &frame);
  return {frame.width, frame.height};
}

Size GtkShellWindow::inner_size() const {
  int w = 0, h = 0;
  if (!destroyed_) gtk_window_get_size(window_, &w, &h);
  return {w, h};
}

double GtkShellWindow::scale_factor() const {
  return destroyed_ ? 1.0 : gtk_widget_get_scale_factor(GTK_WIDGET(window_));
}

// Tries the monitor the window is on, or the primary one while the window is unrealized, then the
// first in the list, since a display may name no primary. Empty only when no monitor is found or
// the window is gone.
std::optional<Monitor> GtkShellWindow::current_monitor() const {
  if (destroyed_) return std::nullopt;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkMonitor* monitor = gdk ? gdk_display_get_monitor_at_window(display, gdk) : gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return std::nullopt;
  return describe_monitor(monitor);
}

// A window waiting for its first commit counts as visible, so a caller that asked for a visible
// window is not told otherwise while it loads.
bool GtkShellWindow::is_visible() const {
  return !destroyed_ && (show_pending_ || gtk_widget_get_visible(GTK_WIDGET(window_)));
}
bool GtkShellWindow::is_focused() const { return !destroyed_ && gtk_window_is_active(window_); }

// Events that the page has not subscribed to cost no script run. The payload goes in unquoted as a
// script expression, so it must be valid JSON; the payload true gives a call ending in ,true).
void GtkShellWindow::deliver_event(std::string_view event, std::string_view payload_json) {
  if (destroyed_ || !listeners_.listens(event)) return;
  // The test in front makes the script do nothing on a page where the bridge is not installed.
  std::string script = "window.__KAVRO_IPC_DELIVER__&&window.__KAVRO_IPC_DELIVER__(";
  script += json_quote(event);
  script += ',';
  script += payload_json;
  script += ')';
  webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

gboolean GtkShellWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  try {
    auto* w = static_cast<GtkShellWindow*>(self);
    // TRUE stops GTK's default handling, which would destroy the window.
    return w->host_.window_event(*w, {WindowEventKind::CloseRequested}) == CloseDecision::Prevent;
  } catch (...) {  // nothing may unwind into GTK
    return FALSE;
  }
}

gboolean GtkShellWindow::on_focus_in(GtkWidget*, GdkEvent*, gpointer self) {
  try {
    auto* w = static_cast<GtkShellWindow*>(self);
    w->host_.window_event(*w, {WindowEventKind::FocusGained});
    w->deliver_event(kFocusChangedEvent, "true");
    // FALSE lets GTK go on with its own focus handling.
    return FALSE;
  } catch (...) {  // nothing may unwind into GTK
    return FALSE;
  }
}

gboolean GtkShellWindow::on_focus_out(GtkWidget*, GdkEvent*, gpointer self) {
  try {
    auto* w = static_cast<GtkShellWindow*>(self);
    w->host_.window_event(*w, {WindowEventKind::FocusLost});
    w->deliver_event(kFocusChangedEvent, "false");
    return FALSE;
  } catch (...) {  // nothing may unwind into GTK
    return FALSE;
  }
}

// GTK sends this for moves and resizes alike and may repeat it, so each part is compared with the
// last one seen. A window dragged from x 10 to 20 at the same size reports only Moved. The page
// hears of moves; resizes go to the host alone.
gboolean GtkShellWindow::on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  try {
    auto* w = static_cast<GtkShellWindow*>(self);
    Position position{event->x, event->y};
    Size size{event->width, event->height};
    if (position != w->last_position_) {
      // Stored before the host is called, so a nested event with the same position is not reported
      // twice.
      w->last_position_ = position;
      w->host_.window_event(*w, {WindowEventKind::Moved});
      std::string payload = "{\"x\":" + std::to_string(position.x) + ",\"y\":" + std::to_string(position.y) + "}";
      w->deliver_event(kMovedEvent, payload);
    }
    if (size != w->last_size_) {
      w->last_size_ = size;
      // Configured: from now on the window's own size is the one to centre by.
      w->requested_size_.reset();
      w->host_.window_event(*w, {WindowEventKind::Resized});
    }
    return FALSE;
  } catch (...) {  // nothing may unwind into GTK
    return FALSE;
  }
}

gboolean GtkShellWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  try {
    auto* w = static_cast<GtkShellWindow*>(self);
    // Other changes of state, such as maximising, are not reported from here.
    if (event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
      w->minimized_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
      // Minimising reaches the policy as a resize seen while minimised.
      w->host_.window_event(*w, {WindowEventKind::Resized});
    }
    return FALSE;
  } catch (...) {  // nothing may unwind into GTK
    return FALSE;
  }
}

void GtkShellWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* w = static_cast<GtkShellWindow*>(self);
  // GTK may emit destroy more than once for a widget; the host must hear of it once.
  if (w->destroyed_) return;
  // Set before the host is told, so calls it makes back into this window during the event find it
  // gone.
  w->destroyed_ = true;
  w->host_.window_event(*w, {WindowEventKind::Destroyed});
  w->host_.window_destroyed(*w);  // deletes w later, from an idle
}

// Destroys the window directly, without a delete event, so the host is not asked and cannot
// prevent it.
void GtkShellWindow::on_view_close(WebKitWebView*, gpointer self) {
  auto* w = static_cast<GtkShellWindow*>(self);
  if (!w->destroyed_) gtk_widget_destroy(GTK_WIDGET(w->window_));  // on_destroy tells the host
}

gboolean GtkShellWindow::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                                         gpointer) {
  // TRUE keeps WebKit from showing any menu.
  return !shape_context_menu(menu, webkit_hit_test_result_context_is_editable(hit));
}

// WebKit's own dialog would be a native one over the page: none is shown. A page that asks
// before it unloads (an editor with changes) lets the host's reload or close go on; the page's
// own alert, confirm and prompt answer as dismissed (false, null) and are written to the log.
gboolean GtkShellWindow::on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
  const char* kind = "alert";
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      // Confirmed means the page may be left; this case returns before the log line because
      // nothing was withheld from the user.
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      return TRUE;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      kind = "confirm";
      webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
      break;
    // No text is set on the dialog, and that is what makes the page's prompt return null.
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      kind = "prompt";
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      break;
  }
  const char* text = webkit_script_dialog_get_message(dialog);
  // The page chooses the message, so at most 200 bytes of it reach the log.
  std::fprintf(stderr, "warning: page \"%s\" asked for a script %s, not shown: %.200s\n",
               static_cast<GtkShellWindow*>(self)->label_.c_str(), kind, text ? text : "");
  return TRUE;
}

void GtkShellWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  if (event == WEBKIT_LOAD_COMMITTED) {
    // The subscriptions belonged to the page just replaced; the new one has to subscribe for
    // itself.
    window->listeners_.clear();
    window->hide_page_error();
  }
  // A load that fails never commits: the window is shown when it finishes.
  if ((event == WEBKIT_LOAD_COMMITTED || event == WEBKIT_LOAD_FINISHED) && window->show_pending_) window->show();
}

// A page whose process ended before it committed never will: the window is
// shown all the same. What becomes of the page is the host's to decide.
void GtkShellWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                               gpointer self) {
  try {
    auto* window = static_cast<GtkShellWindow*>(self);
    if (window->show_pending_) window->show();
    if (window->destroyed_) return;
    // Reasons not named below are reported as a crash.
    PageEndReason why = PageEndReason::Crashed;
    if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) why = PageEndReason::MemoryLimit;
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) why = PageEndReason::EndedByHost;
    window->host_.window_event(*window, {WindowEventKind::PageEnded, why});
  } catch (...) {  // nothing may unwind into GTK
  }
}

gboolean GtkShellWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer self) {
  try {
    const auto web = [](std::string_view uri) { return uri.starts_with("http://") || uri.starts_with("https://"); };
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      // The top frame shows only the app: an embedded page that made its way there is refused.
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
      // Returning FALSE leaves the response to WebKit's default. An https page in a frame passes
      // here; the same page as the top document is refused.
      if (!webkit_response_policy_decision_is_main_frame_main_resource(response) || !web(uri ? uri : "")) return FALSE;
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
      return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    std::string_view target = uri ? uri : "";
    // A page the app embeds loads in its frame, and only there (see the response check above).
    auto* window = static_cast<GtkShellWindow*>(self);
    // This has to come before the test for web addresses, which would refuse the framed page. The
    // frame is not checked here, so the response step keeps such a page out of the top frame.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && !window->destroyed_ && window->host_.may_frame(target)) {
      webkit_policy_decision_use(decision);
      return TRUE;
    }
    if (web(target)) {
      // Links to the web open in the user's browser, only when the user clicked them.
      if (webkit_navigation_action_is_user_gesture(action)) open_in_system_browser(uri);
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    // The bare host without a path is accepted through a comparison of its own.
    bool same_app = target.starts_with(kOrigin) || target == "kavro://localhost";
    bool inert = target == "about:blank" || target == "about:srcdoc";
    // A request for a new window is refused even for the app's own pages.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && (same_app || inert)) {
      webkit_policy_decision_use(decision);
    } else {
      webkit_policy_decision_ignore(decision);
    }
    return TRUE;
  } catch (...) {  // nothing may unwind into GTK
    // If the checks themselves fail, the navigation is refused rather than left to WebKit's
    // default.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
}

// A call from the web extension (see bulk_wire.h): the same checks as the
// message path (a kavro://localhost/ page, this view's secret), then the
// arguments from inline bytes or a sealed memory file.
gboolean GtkShellWindow::on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer self) {
  // FALSE marks messages of other names as not handled here.
  if (std::strcmp(webkit_user_message_get_name(message), wire::kCall) != 0) return FALSE;
  bool handed_over = false;  // from then on PendingMessage answers
  try {
    auto* w = static_cast<GtkShellWindow*>(self);
    GVariant* params = webkit_user_message_get_parameters(message);
    // The type is checked before unpacking because g_variant_get requires the value to match its
    // format string.
    if (w->destroyed_ || !is_local_uri(webkit_web_view_get_uri(w->view_)) || !params ||
        !g_variant_is_of_type(params, G_VARIANT_TYPE(wire::kCallType))) {
      refuse_message(message, "IPC refused");
      return TRUE;
    }
    const char* secret = nullptr;
    const char* command = nullptr;
    gint32 handle = -1;
    GVariant* inline_bytes = nullptr;
    // The two strings are borrowed from the parameters, while the byte array comes with a
    // reference that is released below on every outcome.
    g_variant_get(params, "(&s&sh@ay)", &secret, &command, &handle, &inline_bytes);
    std::string name = command;
    bool trusted = constant_time_equal(secret, w->secret_);
    std::string args;
    // Arguments are copied only once the secret has matched, so a refused call costs no large
    // copy.
    if (trusted && handle < 0) {
      gsize size = 0;
      const void* bytes = g_variant_get_fixed_array(inline_bytes, &size, 1);
      args.assign(static_cast<const char*>(bytes), size);
    }
    g_variant_unref(inline_bytes);
    if (!trusted) {
      refuse_message(message, "IPC refused");
      return TRUE;
    }
    if (handle >= 0) {
      GUnixFDList* fds = webkit_user_message_get_fd_list(message);
      // The handle is an index chosen by the sender, so it is checked against the list's length.
      // The list returns a duplicate descriptor, which is ours to close.
      int fd = fds && handle < g_unix_fd_list_get_length(fds) ? g_unix_fd_list_get(fds, handle, nullptr) : -1;
      std::size_t size = fd >= 0 ? sealed_size(fd) : 0;
      // A size of zero counts as unreadable, so empty arguments have to come inline.
      bool read = size > 0;
      if (read) {
        args.resize(size);
        read = read_sealed(fd, args.data(), size);
      }
      if (fd >= 0) ::close(fd);
      if (!read) {
        refuse_message(message, "IPC arguments unreadable");
        return TRUE;
      }
    }
    // From here the reply is tied to the callback's lifetime. If invoke throws, unwinding drops
    // the last copy and that refuses the call, so the catch below must not reply again.
    auto pending = std::make_shared<PendingMessage>(message);
    handed_over = true;
    // Counts only calls that passed every check and are about to reach the host.
    ++w->extension_calls_;
    w->host_.invoke(*w, name, std::move(args), [pending](CommandReply answer) { pending->answer(answer); });
    return TRUE;
  } catch (...) {  // nothing may unwind into GTK
    if (!handed_over) refuse_message(message, "IPC failed");
    return TRUE;
  }
}

gboolean GtkShellWindow::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                                    gpointer self) {
  try {
    auto* w = static_cast<GtkShellWindow*>(self);
    // Only the bridge of a kavro:// page may talk to the host: the view must
    // show our origin and the message must carry this view's secret.
    bool refused = w->destroyed_ || !is_local_uri(webkit_web_view_get_uri(w->view_)) || !jsc_value_is_string(value);
    std::string text;
    if (!refused) {
      char* raw = jsc_value_to_string(value);
      text = raw ? raw : "";
      g_free(raw);
    }
    std::size_t first = text.find('\n');
    // Without a first newline the second search is skipped: adding one to npos would wrap to 0 and
    // search from the start.
    std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    if (refused || second == std::string::npos ||
        !constant_time_equal(std::string_view(text).substr(0, first), w->secret_)) {
      webkit_script_message_reply_return_error_message(reply, "IPC refused");
      return TRUE;
    }
    // A message is secret, name and arguments split by the first two newlines; later ones belong
    // to the arguments. With "S\nsave\n{}" the newlines are at 1 and 6, so the name is the 4
    // characters from 2 and the arguments start at 7.
    std::string name = text.substr(first + 1, second - first - 1);
    std::string args;
    // JSON cannot begin with "@", so the mark is never confused with inline arguments; the rest is
    // the id from add_upload.
    if (second + 1 < text.size() && text[second + 1] == '@') {
      auto upload = w->take_upload(std::string_view(text).substr(second + 2));
      // Either the body was already taken or newer uploads pushed it out.
      if (!upload) {
        webkit_script_message_reply_return_error_message(reply, "IPC upload missing");
        return TRUE;
      }
      args = std::move(*upload);
    } else {
      args = text.substr(second + 1);
    }
    // Inline arguments exist twice at this point; the original is freed before the command runs.
    text.clear();
    text.shrink_to_fit();

    // Both objects are only lent for the duration of the signal, and the answer may come later;
    // resolve releases the two references.
    webkit_script_message_reply_ref(reply);
    g_object_ref(value);
    // The flag is shared because std::function may copy the callback, and every copy must know
    // that the reply has been sent.
    auto answered = std::make_shared<bool>(false);
    auto resolve = [reply, value, answered](CommandReply answer) {
      if (*answered) return;
      *answered = true;
      std::string envelope;
      // Eight covers the longer head, {"err": with 7 characters, and the closing brace; escapes
      // can still make the string grow.
      envelope.reserve(answer.json.size() + 8);
      envelope += answer.ok ? "{\"ok\":" : "{\"err\":";
      envelope += ascii_json(answer.json);
      envelope += '}';
      // Moved to the heap so that the GBytes can own the text without copying it; its free
      // function deletes the string.
      auto* owned = new std::string(std::move(envelope));
      GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                                 [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
      // Built in the received value's context: the host never makes its own.
      JSCValue* result = jsc_value_new_string_from_bytes(jsc_value_get_context(value), bytes);
      g_bytes_unref(bytes);
      webkit_script_message_reply_return_value(reply, result);
      g_object_unref(result);
      webkit_script_message_reply_unref(reply);
      g_object_unref(value);
    };
    w->host_.invoke(*w, name, std::move(args), std::move(resolve));
    return TRUE;
  } catch (...) {  // nothing may unwind into GTK
    webkit_script_message_reply_return_error_message(reply, "IPC failed");
    return TRUE;
  }
}

}  // namespace kavro::shell::gtk
