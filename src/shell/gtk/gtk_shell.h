// The GTK 3 + WebKitGTK 4.1 backend of our shell: a GtkApplication with one
// shared web context, the kavro:// scheme serving the embedded assets, the
// injected bridge and the windows. Everything here runs on the main thread
// except App::post.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lib/core/command.h"
#include "shell/shell.h"

namespace kavro::shell::gtk {

struct AssetResponse {
  std::string body;
  std::string mime;
};

// Answers one kavro://localhost request; `path` is the URI after the host
// ("/index.html?window=tray").
using AssetServer = std::function<std::optional<AssetResponse>(std::string_view path)>;

// One invocation from a page; `resolve` must be called once, on the main thread.
using InvokeHandler = std::function<void(Window& caller, bool local_page, std::string_view name,
                                         std::string args_json, std::function<void(CommandReply)> resolve)>;

struct Options {
  std::string app_id;
  std::string program_name;
  std::string version;  // reported to WebDriver
  // PNG bytes of the icon every window carries; empty: the system's default.
  std::span<const std::uint8_t> window_icon_png;
  bool automation = false;
  std::filesystem::path web_data_dir;  // persistent web storage (localStorage, caches)
  AssetServer assets;
  // Folder of the web process extension that carries large calls in shared
  // memory; unset: "kavro-webext" beside the running program. Without it
  // (missing or not loadable) every call takes the message path.
  std::optional<std::filesystem::path> web_extensions_dir;
  InvokeHandler invoke;
  // Pages of other origins that the app's pages may show in a frame (whole URLs; a fragment is
  // allowed after them). They are never a window's top page and never get the bridge.
  std::vector<std::string> framed_pages;
  // First activation: create the windows and run the setup step; an error ends start-up.
  std::function<Result<void>(App&)> on_ready;
  // A later launch of the program (it then exits) or a reopen request.
  std::function<void(App&)> on_second_instance;
};

class GtkShellApp final : public App {
 public:
  explicit GtkShellApp(Options options);
  ~GtkShellApp() override;

  // Runs the loop; returns the exit code. A second instance returns at once
  // after handing its activation to the first.
  int run(int argc, char** argv);
  bool restart_requested() const;

  Result<Window*> create_window(const WindowSpec& window_spec) override;
  Window* find_window(std::string_view label) override;
  std::vector<Window*> windows() override;
  void emit(std::string_view event, std::string_view payload_json) override;
  std::optional<Monitor> primary_monitor() const override;
  void exit(int code) override;
  void restart() override;
  void post(std::function<void()> task) override;
  void set_window_event_handler(WindowEventHandler handler) override;
  void allow_developer_tools() override;
  bool developer_tools_allowed() const override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kavro::shell::gtk
