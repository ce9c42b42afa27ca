// Functional: which windows share a web process. The window that asks for a
// process of its own gets one; the others, created in any order around it,
// share a single process between them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "shell/gtk/gtk_shell.h"
#include "shell/gtk/test_app_run.h"
#include "shell/gtk/test_web_processes.h"

namespace kavro::shell::gtk {
namespace {

const char* kPage = R"HTML(<!doctype html><meta charset="utf-8"><body><script>
window.__KAVRO_IPC__.invoke('report', {});
</script>)HTML";

TEST(WebProcesses, TheWindowsWithoutAProcessOfTheirOwnShareOne) {
  Options options = test_app_options("kavro_web_process_test");
  const auto data = options.web_data_dir;
  options.assets = [](std::string_view path) -> std::optional<AssetResponse> {
    if (path == "/index.html") return AssetResponse{kPage, "text/html; charset=utf-8"};
    return std::nullopt;
  };
  GtkShellApp* app_ptr = nullptr;
  std::set<std::string> reported;
  int processes = -1;
  options.invoke = [&](Window& caller, bool, std::string_view name, std::string, std::function<void(CommandReply)> resolve) {
    if (name == "report") {
      reported.insert(caller.label());
      if (reported.size() == 4) {
        processes = static_cast<int>(child_web_processes().size());
        app_ptr->exit(0);
      }
    }
    resolve(CommandReply::null());
  };
  // A small window first, then the one with a process of its own, then two more small ones.
  options.on_ready = [](App& app) -> Result<void> {
    for (const auto& [label, own] : {std::pair{"panel", false}, {"main", true}, {"float", false}, {"viewer", false}}) {
      auto made = create_test_window(app, label, "index.html", own);
      if (!made) return fail(made.error().message);
    }
    return {};
  };
  GtkShellApp app(std::move(options));
  app_ptr = &app;
  const int exit_code = run_guarded(app, "kavro_web_process_test");
  remove_web_data(data);

  ASSERT_EQ(exit_code, 0) << "reported: " << reported.size() << " of 4 windows";
  EXPECT_EQ(processes, 2) << "one web process for main, one shared by the other three";
}

}  // namespace
}  // namespace kavro::shell::gtk
