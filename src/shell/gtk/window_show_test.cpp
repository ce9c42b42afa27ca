// Functional: a window made visible is mapped once its page has committed; one
// whose page fails to load, or whose web process ends first, is mapped all the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shell/gtk/gtk_shell.h"
#include "shell/gtk/gtk_window.h"
#include "shell/gtk/test_app_run.h"

namespace kavro::shell::gtk {
namespace {

// The defaults are the opposite of what the test expects, so a run whose on_ready never takes the
// readings fails both checks instead of passing by accident.
struct Seen {
  bool visible_before_commit = false;
  bool mapped_before_commit = true;
  GtkShellWindow* served = nullptr;
  GtkShellWindow* missing = nullptr;
};

TEST(WindowShow, AVisibleWindowIsMappedOnceItsPageCommitsOrFails) {
  Options options = test_app_options("kavro_window_show_test");
  // Copied out now because `options` is moved into the app below, while the folder is removed only
  // after the run.
  const auto data = options.web_data_dir;
  options.assets = [](std::string_view path) -> std::optional<AssetResponse> {
    if (path == "/index.html") return AssetResponse{"<!doctype html><p>page</p>", "text/html; charset=utf-8"};
    return std::nullopt;  // "missing.html" fails to load
  };
  options.invoke = [](Window&, bool, std::string_view, std::string, std::function<void(CommandReply)> resolve) {
    resolve(CommandReply::null());
  };
  // Static, so the lambdas can reach it without capturing: g_timeout_add takes a plain function
  // pointer, and its one data argument already carries the app.
  static Seen seen;
  options.on_ready = [](App& app) -> Result<void> {
    for (const char* url : {"index.html", "missing.html"}) {
      auto made = create_test_window(app, url, url);
      if (!made) return fail(made.error().message);
      auto* window = static_cast<GtkShellWindow*>(*made);
      (std::string_view(url) == "index.html" ? seen.served : seen.missing) = window;
    }
    // Both readings are taken inside on_ready, right after the windows are made and before this
    // handler returns to the main loop.
    seen.visible_before_commit = seen.served->is_visible();
    seen.mapped_before_commit = gtk_widget_get_mapped(GTK_WIDGET(seen.served->gtk_window()));
    return {};
  };
  GtkShellApp app(std::move(options));
  // Ends the run once both windows are mapped.
  g_timeout_add(
      10,
      [](gpointer p) -> gboolean {
        // The timer is set before the loop starts, so it can fire while on_ready has yet to fill
        // in the pointers.
        if (!seen.served || !seen.missing) return G_SOURCE_CONTINUE;
        // Both windows must be mapped in the same tick. If one never is, polling goes on until
        // run_guarded ends the app with code 2, which fails the exit code check.
        if (!gtk_widget_get_mapped(GTK_WIDGET(seen.served->gtk_window())) ||
            !gtk_widget_get_mapped(GTK_WIDGET(seen.missing->gtk_window())))
          return G_SOURCE_CONTINUE;
        static_cast<GtkShellApp*>(p)->exit(0);
        return G_SOURCE_REMOVE;
      },
      &app);
  const int exit_code = run_guarded(app, "kavro_window_show_test", 60);
  remove_web_data(data);

  EXPECT_TRUE(seen.visible_before_commit) << "a window waiting for its page still counts as shown";
  EXPECT_FALSE(seen.mapped_before_commit) << "mapped before its page existed";
  EXPECT_EQ(exit_code, 0) << "both windows were never mapped";
}

TEST(WindowShow, AWindowWhosePageProcessEndsBeforeItCommitsIsMapped) {
  Options options = test_app_options("kavro_window_end_test");
  const auto data = options.web_data_dir;
  // Every path gets a page, so a failed lookup cannot be what maps the window here, unlike
  // "missing.html" above.
  options.assets = [](std::string_view) -> std::optional<AssetResponse> {
    return AssetResponse{"<!doctype html><p>page</p>", "text/html; charset=utf-8"};
  };
  options.invoke = [](Window&, bool, std::string_view, std::string, std::function<void(CommandReply)> resolve) {
    resolve(CommandReply::null());
  };
  static GtkShellWindow* ended = nullptr;
  options.on_ready = [](App& app) -> Result<void> {
    auto made = create_test_window(app, "ended");
    if (!made) return fail(made.error().message);
    ended = static_cast<GtkShellWindow*>(*made);
    // Ended in the same handler that made the window, so the page gets no turn of the main loop in
    // which to commit first.
    webkit_web_view_terminate_web_process(ended->view());
    return {};
  };
  GtkShellApp app(std::move(options));
  g_timeout_add(
      10,
      [](gpointer p) -> gboolean {
        // `ended` stays null until on_ready has made the window; code 0 is reached only through
        // this check.
        if (!ended || !gtk_widget_get_mapped(GTK_WIDGET(ended->gtk_window()))) return G_SOURCE_CONTINUE;
        static_cast<GtkShellApp*>(p)->exit(0);
        return G_SOURCE_REMOVE;
      },
      &app);
  const int exit_code = run_guarded(app, "kavro_window_end_test", 20);
  remove_web_data(data);
  EXPECT_EQ(exit_code, 0) << "the window was never mapped";
}

}  // namespace
}  // namespace kavro::shell::gtk
