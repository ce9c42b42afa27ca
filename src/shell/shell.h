// Our webview shell: the windows, views, events, monitors and app loop the
// host needs, as interfaces with a GTK/WebKitGTK backend (gtk/) and a fake
// one for tests (fake/). Every method runs on the main thread, except
// App::post, the one way to get work onto it from any other thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/core/error.h"
#include "shell/page_listeners.h"

namespace kavro::shell {

struct Position {
  int x = 0;
  int y = 0;
  bool operator==(const Position&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

// A screen and the part of it not taken by panels, in logical pixels.
struct Monitor {
  std::string name;
  Position position;
  Size size;
  Position work_position;
  Size work_size;
  double scale_factor = 1.0;
};

// Everything needed to create a window with its view. The URL is relative to
// kavro://localhost/ ("index.html?window=tray").
struct WindowSpec {
  std::string label;
  std::string url;
  std::string title;
  Size size;
  std::optional<Size> min_size;
  bool center = false;
  bool resizable = true;
  bool focused = true;
  bool visible = true;
  bool transparent = false;
  bool decorations = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  // Files dropped on the window are taken by the shell and never reach the
  // page's drag-and-drop handlers.
  bool shell_handles_file_drop = false;
  // The page runs in a web process of its own. The windows without one share
  // a single web process: the heavy main page never waits on theirs, and each
  // small window does not pay for a process (and the page's start) of its own.
  bool own_web_process = false;
};

enum class WindowEventKind {
  CloseRequested,  // the handler decides; see WindowEventReply
  FocusGained,
  FocusLost,
  Resized,
  Moved,
  Destroyed,
  PageEnded,  // the page's web process ended unexpectedly; see WindowEvent::page_end
};

// Why a page's web process ended.
enum class PageEndReason {
  Crashed,
  MemoryLimit,  // WebKit ended it for using too much memory
  EndedByHost,  // this program ended it
};

struct WindowEvent {
  WindowEventKind kind;
  PageEndReason page_end = PageEndReason::Crashed;  // PageEnded only
};

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;

  virtual void show() = 0;
  virtual void hide() = 0;
  // Iconifies the window; it stays in the task bar.
  virtual void minimize() = 0;
  // Raises, unminimises and focuses.
  virtual void set_focus() = 0;
  // Asks the window to close, as its close button does: the window-event
  // handler may prevent it ("main" hides instead).
  virtual void close() = 0;
  virtual void center() = 0;
  virtual void set_size(Size logical) = 0;
  virtual void set_min_size(std::optional<Size> logical) = 0;
  virtual void set_position(Position logical) = 0;
  virtual void set_fullscreen(bool on) = 0;
  virtual void start_dragging() = 0;
  virtual void set_zoom(double factor) = 0;
  // Loads the window's page again; after its web process ended, in a new one.
  virtual void reload() = 0;
  // In place of a page that cannot go on: a small native view showing
  // `reason` with a "重新加载" button, which takes the view away and reloads
  // the page. A reload by any other way takes it away too.
  virtual void show_page_error(std::string_view reason) = 0;
  // Shows the web inspector of this window's page, or hides it when shown;
  // nothing unless the app allows developer tools.
  virtual void toggle_inspector() = 0;

  virtual Position outer_position() const = 0;
  virtual Size outer_size() const = 0;
  virtual Size inner_size() const = 0;
  virtual double scale_factor() const = 0;
  virtual std::optional<Monitor> current_monitor() const = 0;
  virtual bool is_visible() const = 0;
  virtual bool is_minimized() const = 0;
  virtual bool is_focused() const = 0;

  // The events the page in this window listens for (cleared on every load).
  virtual PageListeners& listeners() = 0;
  // Hands an event to the page when it listens for it. `payload_json` is JSON
  // text written by the JSON writer.
  virtual void deliver_event(std::string_view event, std::string_view payload_json) = 0;
};

// Answer of the window-event handler to a close request.
enum class CloseDecision { Allow, Prevent };

using WindowEventHandler = std::function<CloseDecision(Window&, const WindowEvent&)>;

class App {
 public:
  virtual ~App() = default;

  // Creates a window and its view from a definition. Fails when the label is
  // taken or the definition is unusable.
  virtual Result<Window*> create_window(const WindowSpec& window_spec) = 0;
  virtual Window* find_window(std::string_view label) = 0;
  virtual std::vector<Window*> windows() = 0;

  // An app-wide event to every window, the sender included.
  virtual void emit(std::string_view event, std::string_view payload_json) = 0;

  virtual std::optional<Monitor> primary_monitor() const = 0;

  // Ends the loop; run() then returns `code`. restart() starts the program
  // again once the loop has ended.
  virtual void exit(int code) = 0;
  virtual void restart() = 0;

  // The only function any thread may call: runs `task` on the main thread.
  virtual void post(std::function<void()> task) = 0;

  // The one window-event handler (start-up installs it).
  virtual void set_window_event_handler(WindowEventHandler handler) = 0;

  // The web inspector is off unless asked for: this turns it on for every
  // window, now and made later, until the program ends. Never stored.
  virtual void allow_developer_tools() = 0;
  virtual bool developer_tools_allowed() const = 0;
};

// The app of this process, for modules whose commands reach windows
// (debug_storage_open, focus_float_toggle, tray_*): set once by start-up
// before the first command can arrive; null in unit tests unless they set it.
App* current_app();
void set_current_app(App* app);

// Runs `task` on the main thread and waits for it; for worker threads only
// (on the main thread it would wait forever, so there it runs `task` at once).
// False, with `task` not run, once the main queue is closed.
bool run_on_main(App& app, const std::function<void()>& task);

// At quit, after the loop has ended: posted tasks will never run, so every
// run_on_main waiter returns false instead of waiting for ever.
// set_current_app opens the queue again.
void close_main_queue();

}  // namespace kavro::shell
