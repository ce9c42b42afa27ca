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
  // Cases run in turn on one server: openbox is started or stopped as the case needs.
  static void use_window_manager(bool on) {
    if (on && !window_manager_running()) {
      test_display::spawn({"openbox", "--sm-disable"}, wm_pid_, false);
      ASSERT_TRUE(pump_until(window_manager_running)) << "openbox did not start";
    } else if (!on && wm_pid_ > 0) {
      test_display::stop_child(wm_pid_);
      wm_pid_ = 0;
      ASSERT_TRUE(pump_until([] { return !window_manager_running(); })) << "openbox did not stop";
    }
  }
  static inline GPid xvfb_pid_ = 0, bus_pid_ = 0, wm_pid_ = 0;
};

// The size of the window on the X server, once it is `want` (or the last seen when it never is).
shell::Size settled_size(GtkWidget* widget, shell::Size want) {
  Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const ::Window xid = GDK_WINDOW_XID(gtk_widget_get_window(widget));
  XWindowAttributes attributes{};
  pump_until([&] {
    XSync(d, False);
    return XGetWindowAttributes(d, xid, &attributes) && attributes.width == want.width &&
           attributes.height == want.height;
  }, 5);
  return {attributes.width, attributes.height};
}

TEST_P(FloatWindowOnScreen, Is340By156) {
  ASSERT_NO_FATAL_FAILURE(use_window_manager(GetParam()));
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

// The window cannot be resized by the user, yet it docks into a 46 x 108 tab and
// unfolds again: set_size must shrink and grow it on screen.
TEST_P(FloatWindowOnScreen, TakesTheSizeItIsSet) {
  ASSERT_NO_FATAL_FAILURE(use_window_manager(GetParam()));
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  NoHost host;
  auto window = std::make_unique<shell::gtk::GtkShellWindow>(host, float_window_spec(FloatWindowSpec{}), context, false);
  GtkWidget* widget = GTK_WIDGET(window->gtk_window());
  ASSERT_TRUE(pump_until([&] { return gtk_widget_get_mapped(widget); })) << "the window was never mapped";
  ASSERT_EQ(settled_size(widget, {340, 156}), (shell::Size{340, 156}));

  if (GetParam()) {
    // As on a desktop, the window manager has taken the window in (framed it) before it is resized.
    Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const ::Window xid = GDK_WINDOW_XID(gtk_widget_get_window(widget));
    ASSERT_TRUE(pump_until([&] {
      ::Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      const bool ok = XQueryTree(d, xid, &root, &parent, &children, &count);
      if (children) XFree(children);
      return ok && parent != root;
    })) << "openbox never framed the window";
  }
  const shell::Size steps[] = {{46, 108}, {340, 156}, {46, 108}, {420, 200}, {300, 120}};
  for (shell::Size want : steps) {
    window->set_size(want);
    EXPECT_EQ(settled_size(widget, want), want) << "after set_size(" << want.width << ", " << want.height << ")";
    EXPECT_TRUE(pump_until([&] { return window->inner_size() == want; }, 2))
        << "inner size " << window->inner_size().width << " x " << window->inner_size().height;
  }

  window.reset();
  g_object_unref(context);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, FloatWindowOnScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutAWindowManager"; });

}  // namespace
}  // namespace kavro::focus_float
