// Functional: a page whose web process is killed comes back by itself once;
// killed again within a minute, the window shows the native error view with
// the reason, and its "重新加载" button brings the page back. Real WebKit
// pages, the host's own recovery.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/page_recovery.h"
#include "app/window_policy.h"
#include "shell/gtk/gtk_shell.h"
#include "shell/gtk/gtk_window.h"
#include "shell/gtk/test_app_run.h"
#include "shell/gtk/test_web_processes.h"

namespace kavro::startup {
namespace {

using shell::gtk::GtkShellApp;
using shell::gtk::GtkShellWindow;

const char* kPage = R"HTML(<!doctype html><meta charset="utf-8"><body><script>
window.__KAVRO_IPC__.invoke('loaded', {});
</script>)HTML";

struct Run {
  GtkShellApp* app = nullptr;
  GtkShellWindow* window = nullptr;
  int loads = 0;
  std::vector<std::string> notes;
  bool error_view_after_second_kill = false;
  std::string error_text;
  bool error_view_gone_after_button = false;
  std::string failure;
};
Run run;

// Each load of the page: the first two kill its process, the third is the button's.
void on_loaded() {
  ++run.loads;
  if (run.loads <= 2) {
    const auto processes = shell::gtk::child_web_processes();
    if (processes.size() != 1) {
      run.failure = "expected one web process, found " + std::to_string(processes.size());
      run.app->exit(1);
      return;
    }
    ::kill(processes[0], SIGKILL);
    if (run.loads == 2) {
      // The second end arrives from the loop; then the view must show, and its button reloads.
      g_timeout_add(20, [](gpointer) -> gboolean {
        if (!run.window->page_error_shown()) return G_SOURCE_CONTINUE;
        run.error_view_after_second_kill = true;
        run.error_text = run.window->page_error_text();
        gtk_button_clicked(run.window->page_error_button());
        return G_SOURCE_REMOVE;
      }, nullptr);
    }
    return;
  }
  run.error_view_gone_after_button = !run.window->page_error_shown();
  run.app->exit(0);
}

TEST(PageRecovery, AKilledPageComesBackOnceThenWaitsForTheUsersReload) {
  shell::gtk::Options options = shell::gtk::test_app_options("kavro_page_recovery_test");
  const auto data = options.web_data_dir;
  options.assets = [](std::string_view path) -> std::optional<shell::gtk::AssetResponse> {
    if (path == "/index.html") return shell::gtk::AssetResponse{kPage, "text/html; charset=utf-8"};
    return std::nullopt;
  };
  options.invoke = [](shell::Window&, bool, std::string_view name, std::string,
                      std::function<void(CommandReply)> resolve) {
    resolve(CommandReply::null());
    if (name == "loaded") on_loaded();
  };
  static PageRecovery recovery(monotonic_ms, [](std::string_view level, std::string message) {
    run.notes.push_back(std::string(level) + " " + message);
  });
  options.on_ready = [](shell::App& app) -> Result<void> {
    app.set_window_event_handler([&app](shell::Window& w, const shell::WindowEvent& e) {
      return handle_window_event(app, w, e, [] { return true; }, &recovery);
    });
    auto made = shell::gtk::create_test_window(app, "main", "index.html", true);
    if (!made) return fail(made.error().message);
    run.window = static_cast<GtkShellWindow*>(*made);
    return {};
  };
  GtkShellApp app(std::move(options));
  run.app = &app;
  const int exit_code = shell::gtk::run_guarded(app, "kavro_page_recovery_test", 60);
  shell::gtk::remove_web_data(data);

  ASSERT_EQ(exit_code, 0) << run.failure << " (loads: " << run.loads << ")";
  EXPECT_EQ(run.loads, 3);
  EXPECT_EQ(run.notes, (std::vector<std::string>{
                           "WARN 窗口 main 的页面意外结束（页面进程崩溃），已重新加载",
                           "ERROR 窗口 main 的页面一分钟内再次结束（页面进程崩溃），等待用户重新加载",
                       }));
  EXPECT_TRUE(run.error_view_after_second_kill);
  EXPECT_EQ(run.error_text, "页面进程崩溃，一分钟内已是第二次。\n已保存的内容都在，重新加载即可继续。");
  EXPECT_TRUE(run.error_view_gone_after_button);
}

}  // namespace
}  // namespace kavro::startup
