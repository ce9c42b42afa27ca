// Test support: a window host for tests that need a GtkShellWindow but no
// program behind it. Every close is allowed and every command answers null.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shell/gtk/gtk_window.h"

namespace kavro::shell::gtk {

class NoHost final : public WindowHost {
 public:
  CloseDecision window_event(GtkShellWindow&, WindowEventKind) override { return CloseDecision::Allow; }
  void window_destroyed(GtkShellWindow&) override {}
  void invoke(GtkShellWindow&, std::string_view, std::string, std::function<void(CommandReply)> resolve) override {
    resolve(CommandReply::null());
  }
};

}  // namespace kavro::shell::gtk
