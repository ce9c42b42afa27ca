#include "app/startup.h"

#include <gtk/gtk.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/app_context.h"
#include "app/command_table.h"
#include "app/invoke_router.h"
#include "app/setup_steps.h"
#include "app/window_policy.h"
#include "context/app_config.h"
#include "context/app_icon.h"
#include "context/asset_catalog.h"
#include "lib/core/private_folder.h"
#include "lib/dispatch/dispatcher.h"
#include "logging/log_commands.h"
#include "logging/panic_hook.h"
#include "shell/gtk/gtk_shell.h"
#include "tray/tray_setup.h"
#include "updater/updater_commands.h"
#include "lib/relay/curl_transport.h"
#include "lib/core/app_paths.h"

namespace kavro::startup {
namespace {

// The updater of this program: the configured feed and key; downloads go to a
// private folder of the cache, installs only into the user's own copy.
std::unique_ptr<updater::UpdaterCommands> make_updater(const std::filesystem::path& exe) {
  auto key = updater::parse_minisign_key(context::kUpdatePublicKey);
  if (!key) {
    std::fprintf(stderr, "kavro_time: the update key cannot be read: %s\n", key.error().message.c_str());
    return nullptr;
  }
  updater::UpdaterConfig config;
  config.endpoint = updater::fill_endpoint(context::kUpdateEndpoint, context::kVersion, context::kUpdaterTarget,
                                           context::kArch);
  config.version = std::string(context::kVersion);
  config.key = *key;
  config.temp_root = xdg_base("XDG_CACHE_HOME", ".cache") / std::string(context::kIdentifier) / "updates";
  config.plan = [exe] {
    const char* appimage = std::getenv("APPIMAGE");
    const char* home = std::getenv("HOME");
    return updater::plan_install(exe, appimage ? appimage : "", home ? home : "");
  };
  return std::make_unique<updater::UpdaterCommands>(
      std::make_unique<updater::Updater>(relay::curl_transport(), updater::curl_fetcher(), std::move(config)));
}

// With no session bus, GLib and libdbus would each launch one for the X
// display (dbus-launch), and GTK the accessibility bus after it: processes
// that outlive the program. Without a bus the program runs as it is (one
// instance per launch, no StatusNotifier item), and leaves nothing behind.
void keep_from_launching_a_session_bus() {
  if (g_getenv("DBUS_SESSION_BUS_ADDRESS")) return;
  if (const char* runtime = g_getenv("XDG_RUNTIME_DIR")) {
    gchar* socket = g_build_filename(runtime, "bus", nullptr);
    const bool present = g_file_test(socket, G_FILE_TEST_EXISTS);
    g_free(socket);
    if (present) return;
  }
  g_setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", TRUE);
  g_setenv("NO_AT_BRIDGE", "1", TRUE);
}

}  // namespace

int run(int argc, char** argv) {
  bool automation = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s %s\n", std::string(context::kBinaryName).c_str(), std::string(context::kVersion).c_str());
      return 0;
    }
    if (std::strcmp(argv[i], "--automation") == 0) automation = true;
  }

  // Named before anything else exists.
  std::string name(context::kProductName);
  prctl(PR_SET_NAME, name.c_str(), 0, 0, 0);
  g_set_application_name(name.c_str());
  keep_from_launching_a_session_bus();
  gdk_set_allowed_backends("x11");
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "error while building kavro_time: cannot open the X11 display\n");
    return 1;
  }

  AppContext ctx = build_app_context_on_big_stack();
  // Read now: once an update has replaced the file, /proc/self/exe names the old one.
  std::error_code exe_error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", exe_error);
  auto updates = make_updater(exe);

  shell::gtk::GtkShellApp* app_ptr = nullptr;
  dispatch::Dispatcher dispatcher([&app_ptr](std::function<void()> task) { app_ptr->post(std::move(task)); },
                                  dispatch::CommandEnv{ctx.paths},
                                  automation ? automation_command_table() : command_table());

  shell::gtk::Options options;
  options.app_id = std::string(context::kIdentifier);
  options.program_name = std::string(context::kBinaryName);
  options.version = std::string(context::kVersion);
  options.automation = automation;
  options.window_icon_png = context::window_icon_png();
  options.web_data_dir = ctx.paths.data_dir / "webview";
  // The web storage holds the sign-in token: no other local user may read it.
  if (int err = make_private_folder(options.web_data_dir))
    std::fprintf(stderr, "kavro_time: cannot make the web data folder private: %s\n", std::strerror(err));
  // The app's own folders an older build made readable to others are private from now on.
  for (const auto& own : {ctx.paths.data_dir, ctx.paths.log_dir.parent_path(), ctx.paths.log_dir}) {
    if (int err = make_folder_private(own))
      std::fprintf(stderr, "kavro_time: cannot make %s private: %s\n", own.c_str(), std::strerror(err));
  }
  options.assets = [](std::string_view path) -> std::optional<shell::gtk::AssetResponse> {
    auto asset = context::serve_asset(path);
    if (!asset) return std::nullopt;
    return shell::gtk::AssetResponse{std::move(asset->body), std::move(asset->mime)};
  };
  // The service's 3-D fruit shelf, shown by the jar page in a frame.
  options.framed_pages = {std::string(context::kApiBase) + "h5/fruit-shelf-3d.html"};
  options.invoke = [&](shell::Window& caller, bool local, std::string_view cmd, std::string args,
                       std::function<void(CommandReply)> resolve) {
    route_invoke(*app_ptr, dispatcher, caller, local, cmd, std::move(args), std::move(resolve), updates.get());
  };
  // A page that ends is logged with its reason beside the pages' own lines.
  PageRecovery recovery(monotonic_ms, [&ctx](std::string_view level, std::string message) {
    (void)logging::log_host_event(ctx.paths, std::string(level), "窗口", std::move(message));
  });
  options.on_ready = [&ctx, &recovery](shell::App& app) -> Result<void> {
    shell::set_current_app(&app);
    app.set_window_event_handler(
        [&app, &recovery](shell::Window& w, const shell::WindowEvent& e) {
          return handle_window_event(app, w, e, tray::status_item_shown_in_tray, &recovery);
        });
    for (const auto& window_spec : ctx.windows) {
      if (auto made = app.create_window(window_spec); !made) return fail(made.error().message);
    }
    // The panic hook is the first setup step, so a later failing step ends
    // start-up through the fatal path and leaves a panic record.
    if (auto set_up = setup_app(app, ctx.paths); !set_up) logging::fatal(set_up.error().message);
    return {};
  };
  options.on_second_instance = [](shell::App& app) { handle_second_instance(app); };

  shell::gtk::GtkShellApp app(std::move(options));
  app_ptr = &app;
  // Our own flags are not GApplication's: it only sees the program name.
  char* gtk_argv[] = {argv[0], nullptr};
  int code = app.run(1, gtk_argv);
  // Files the web processes made during this run get the owner-only mode too.
  make_private_folder(ctx.paths.data_dir / "webview");
  // Async commands still running hold the app and the context: release the
  // ones waiting for the ended loop, stop the rest, and wait for all.
  shell::close_main_queue();
  dispatcher.shutdown();
  if (updates) updates->shutdown();
  bool restart = app.restart_requested();
  shell::set_current_app(nullptr);
  if (restart) {
    // The installed file, which an update may have replaced, with the same arguments.
    const char* appimage = std::getenv("APPIMAGE");
    const auto again = updater::restart_path(exe, appimage ? appimage : "");
    if (!exe_error && std::filesystem::exists(again)) execv(again.c_str(), argv);
    execv("/proc/self/exe", argv);
    std::perror("restart failed");
  }
  return code;
}

}  // namespace kavro::startup
