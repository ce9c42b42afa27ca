// Test support: a window host for tests that need a GtkShellWindow but no
// program behind it. Every close is allowed and every command answers null;
// developer tools are allowed when the test says so.
#pragma once

#include <functional>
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

}  // namespace kavro::shell::gtk
