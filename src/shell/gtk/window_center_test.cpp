// Functional: a window given a new size and centred at once (the login view shrinking the main
// window, and growing it again after a sign-in) ends centred for its new size, not its old one.
// On an X server of the test's own without a window manager, where requests apply as asked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "shell/gtk/gtk_window.h"
#include "shell/gtk/test_display.h"
#include "shell/gtk/test_window_host.h"
#include "shell/window_definition.h"

namespace kavro::shell::gtk {
namespace {

using test_display::pump_until;

// The window sits at the centre of the work area with the given size.
bool centred_at(GtkShellWindow& window, Size size) {
  const auto monitor = window.current_monitor();
  if (!monitor) return false;
  const Size now = window.outer_size();
  const Position at = window.outer_position();
  return now.width == size.width && now.height == size.height &&
         at.x == monitor->work_position.x + (monitor->work_size.width - size.width) / 2 &&
         at.y == monitor->work_position.y + (monitor->work_size.height - size.height) / 2;
}

TEST(GtkShellWindow, CentresByTheSizeItWasJustGiven) {
  GPid xvfb = 0, bus = 0;
  ASSERT_TRUE(test_display::start_session_bus(bus));
  ASSERT_TRUE(test_display::start_xvfb(xvfb, "1600x1000x24"));
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  NoHost host;
  auto window = std::make_unique<GtkShellWindow>(host, window_spec_from(*context::find_window("main")), context, false);
  window->show();
  GtkWidget* widget = GTK_WIDGET(window->gtk_window());
  ASSERT_TRUE(pump_until([&] { return gtk_widget_get_mapped(widget); })) << "the window was never mapped";

  // The login view's sizes, then the main window's again.
  for (const auto& [min, size] : {std::pair{Size{920, 640}, Size{980, 680}}, std::pair{Size{1080, 720}, Size{1280, 820}}}) {
    window->set_min_size(min);
    window->set_size(size);
    window->center();
    EXPECT_TRUE(pump_until([&] { return centred_at(*window, size); }, 5))
        << size.width << " x " << size.height << ": at " << window->outer_position().x << ", "
        << window->outer_position().y << " with " << window->outer_size().width << " x " << window->outer_size().height;
  }
  window.reset();
  g_object_unref(context);
  test_display::stop_child(xvfb);
  test_display::stop_child(bus);
}

}  // namespace
}  // namespace kavro::shell::gtk
