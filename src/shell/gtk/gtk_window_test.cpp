// Functional: the configured windows as GTK builds them. A file dropped on
// "main" reaches the page (its view stays a drop target); the tray panel's
// shell takes drops (its view is none).
#include <gtest/gtest.h>

#include <memory>

#include "gtk_window.h"
#include "window_definition.h"

namespace kavro::shell::gtk {
namespace {

class NoHost final : public WindowHost {
 public:
  CloseDecision window_event(GtkShellWindow&, WindowEventKind) override { return CloseDecision::Allow; }
  void window_destroyed(GtkShellWindow&) override {}
  void invoke(GtkShellWindow&, std::string_view, std::string, std::function<void(CommandReply)> resolve) override {
    resolve(CommandReply::null());
  }
};

TEST(GtkShellWindow, FileDropsReachThePageOnlyWhereTheShellDoesNotTakeThem) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  NoHost host;
  struct Case {
    const char* label;
    bool page_gets_drops;
  } cases[] = {{"main", true}, {"tray-panel", false}};
  for (const auto& c : cases) {
    const context::WindowDefinition* definition = context::find_window(c.label);
    ASSERT_NE(definition, nullptr) << c.label;
    auto window = std::make_unique<GtkShellWindow>(host, window_spec_from(*definition), context, false);
    const bool drop_target = gtk_drag_dest_get_target_list(GTK_WIDGET(window->view())) != nullptr;
    EXPECT_EQ(drop_target, c.page_gets_drops) << c.label;
  }
  g_object_unref(context);
}

}  // namespace
}  // namespace kavro::shell::gtk
