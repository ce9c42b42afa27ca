// Test support: a window host for tests that need a GtkShellWindow but no
// program behind it. Every close is allowed and every command answers null;
// developer tools are allowed when the test says so.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "shell/gtk/gtk_window.h"

namespace kavro::shell::gtk {

class NoHost final : public WindowHost {
 public:
  bool developer_tools = false;
  bool developer_tools_allowed() const override { return developer_tools; }
  CloseDecision window_event(GtkShellWindow&, const WindowEvent&) override { return CloseDecision::Allow; }
  void window_destroyed(GtkShellWindow&) override {}
  void invoke(GtkShellWindow&, std::string_view, std::string, std::function<void(CommandReply)> resolve) override {
    resolve(CommandReply::null());
  }
};

// The main window of a test: "index.html" over `context`, titled and sized as given.
inline std::unique_ptr<GtkShellWindow> test_main_window(WindowHost& host, WebKitWebContext* context, std::string title,
                                                        Size size) {
  WindowSpec window;
  window.label = "main";
  window.url = "index.html";
  window.title = std::move(title);
  window.size = size;
  return std::make_unique<GtkShellWindow>(host, window, context, false);
}

}  // namespace kavro::shell::gtk
