// Functional: the floating focus window as it is on screen, 340 x 156, with
// no window manager and under one (openbox), measured on the X server. Each
// case runs its own Xvfb and session bus.
#include <gtest/gtest.h>

#include <memory>

#include "focus_float/shell_float_host.h"
#include "shell/gtk/gtk_window.h"
#include "shell/gtk/test_display.h"
#include "shell/gtk/test_window_host.h"

// X11 headers last: their macros (None, Bool) clash with GoogleTest.
#include <gdk/gdkx.h>

namespace kavro::focus_float {
namespace {

using test_display::pump_until;
using shell::gtk::NoHost;

// A window manager runs once some client owns the WM_S0 selection.
bool window_manager_running() {
  Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  return XGetSelectionOwner(d, XInternAtom(d, "WM_S0", False)) != 0;
}

class FloatWindowOnScreen : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(test_display::start_session_bus(bus_pid_));
    ASSERT_TRUE(test_display::start_xvfb(xvfb_pid_));
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  }
  static void TearDownTestSuite() {
    test_display::stop_child(wm_pid_);
    test_display::stop_child(xvfb_pid_);
    test_display::stop_child(bus_pid_);
  }
  static inline GPid xvfb_pid_ = 0, bus_pid_ = 0, wm_pid_ = 0;
};

TEST_P(FloatWindowOnScreen, Is340By156) {
  if (GetParam()) {
    test_display::spawn({"openbox", "--sm-disable"}, wm_pid_, false);
    ASSERT_TRUE(pump_until(window_manager_running)) << "openbox did not start";
  }
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  NoHost host;
  auto window = std::make_unique<shell::gtk::GtkShellWindow>(host, float_window_spec(FloatWindowSpec{}), context, false);
  GtkWidget* widget = GTK_WIDGET(window->gtk_window());
  ASSERT_TRUE(pump_until([&] { return gtk_widget_get_mapped(widget); })) << "the window was never mapped";

  Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const ::Window xid = GDK_WINDOW_XID(gtk_widget_get_window(widget));
  XWindowAttributes attributes{};
  // The server's size settles once GTK has answered the first configure.
  EXPECT_TRUE(pump_until([&] {
    XSync(d, False);
    return XGetWindowAttributes(d, xid, &attributes) && attributes.width == 340 && attributes.height == 156;
  }, 5)) << "on screen " << attributes.width << " x " << attributes.height;
  EXPECT_EQ(window->inner_size(), (shell::Size{340, 156}));

  window.reset();
  g_object_unref(context);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, FloatWindowOnScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutAWindowManager"; });

}  // namespace
}  // namespace kavro::focus_float
