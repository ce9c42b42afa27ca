// One window of the GTK backend: a GtkWindow holding one WebKitWebView with
// its own user-content manager, the injected bridge and the "ipc" message
// handler. Internal to the backend; main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "lib/core/command.h"
#include "shell/shell.h"

namespace kavro::shell::gtk {

class WindowHost;  // what a window needs from the app

// The one origin whose top frames get the bridge and may call the host.
inline constexpr const char* kLocalOrigin = "kavro://localhost/";

class GtkShellWindow final : public Window {
 public:
  // `related_view`, when given, is a view whose web process the page shares.
  GtkShellWindow(WindowHost& host, const WindowSpec& window_spec, WebKitWebContext* context, bool automation,
                 WebKitWebView* related_view = nullptr);
  ~GtkShellWindow() override;

  const std::string& label() const override { return label_; }
  void show() override;
  void hide() override;
  void minimize() override;
  void set_focus() override;
  void close() override;
  void center() override;
  void set_size(Size logical) override;
  void set_min_size(std::optional<Size> logical) override;
  void set_position(Position logical) override;
  void set_fullscreen(bool on) override;
  void start_dragging() override;
  void set_zoom(double factor) override;
  void reload() override;
  void show_page_error(std::string_view reason) override;
  void toggle_inspector() override;
  Position outer_position() const override;
  Size outer_size() const override;
  Size inner_size() const override;
  double scale_factor() const override;
  std::optional<Monitor> current_monitor() const override;
  bool is_visible() const override;
  bool is_minimized() const override { return minimized_; }
  bool is_focused() const override;
  PageListeners& listeners() override { return listeners_; }
  void deliver_event(std::string_view event, std::string_view payload_json) override;

  WebKitWebView* view() const { return view_; }
  // The error view (show_page_error): whether it shows, the reason it shows,
  // and its button.
  bool page_error_shown() const;
  std::string page_error_text() const;
  GtkButton* page_error_button() const { return page_error_reload_; }
  // Turns the web inspector on for this page (the app allowed it).
  void enable_developer_tools();
  bool own_web_process() const { return own_web_process_; }

  // Bulk uploads of large arguments (see bridge.js): accepted only from this
  // view's bridge; each is taken once by the message that names it.
  bool trusts(std::string_view secret) const;
  std::string add_upload(std::string body);
  std::optional<std::string> take_upload(std::string_view id);
  GtkWindow* gtk_window() const { return window_; }
  // Calls that came through the web extension (tests tell the paths apart).
  std::uint64_t extension_calls() const { return extension_calls_; }

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self);
  static gboolean on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static void on_view_close(WebKitWebView*, gpointer self);
  static void on_page_error_reload(GtkButton*, gpointer self);
  void hide_page_error();
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult* hit,
                                  gpointer self);
  static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self);

  WindowHost& host_;
  std::string label_;
  std::string secret_;
  bool resizable_;
  bool own_web_process_ = false;
  bool show_pending_ = false;  // visible once the first page commits
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkOverlay* overlay_ = nullptr;
  GtkWidget* page_error_ = nullptr;  // made when first needed
  GtkLabel* page_error_reason_ = nullptr;
  GtkButton* page_error_reload_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  PageListeners listeners_;
  std::deque<std::pair<std::string, std::string>> uploads_;
  std::uint64_t next_upload_ = 1;
  std::uint64_t extension_calls_ = 0;
  Position last_position_;
  Size last_size_;
  // A size asked for and not yet configured: GTK resizes later, and centring in between must
  // place the window by the size it is about to have.
  std::optional<Size> requested_size_;
  bool minimized_ = false;
  bool destroyed_ = false;
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual CloseDecision window_event(GtkShellWindow& window, const WindowEvent& event) = 0;
  virtual bool developer_tools_allowed() const { return false; }
  // Whether a frame of the app's page may load `uri` (another origin's page the app embeds).
  virtual bool may_frame(std::string_view) const { return false; }
  virtual void window_destroyed(GtkShellWindow& window) = 0;
  virtual void invoke(GtkShellWindow& caller, std::string_view name, std::string args_json,
                      std::function<void(CommandReply)> resolve) = 0;
};

// JSON text with every non-ASCII character written as \uXXXX: WebKit moves
// and JSON.parse reads such one-byte strings much faster than UTF-16 ones.
std::string ascii_json(std::string_view json);

// Makes the PNG the icon of every window made from now on; false when it
// cannot be decoded.
bool set_default_window_icon(std::span<const std::uint8_t> png);

// Monitor description of a GDK monitor, in logical pixels.
Monitor describe_monitor(GdkMonitor* monitor);

}  // namespace kavro::shell::gtk
