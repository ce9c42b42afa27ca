// Functional: a real XEmbed tray (trayer) under Xvfb. The icon embeds, a
// left click on it opens the panel right under it, a second click hides it.
// With no tray at all the item is still built.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "status_item_system.h"
#include "tray.h"

// X11 headers last: their macros (None, Bool) clash with GoogleTest.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/extensions/XTest.h>

namespace kavro::tray {
namespace {

// Runs the main loop until `done` holds or `seconds` pass.
bool pump_until(const std::function<bool()>& done, double seconds = 10) {
  // The steady clock keeps the limit right if the system time changes. `done` is tested before the
  // clock, so a condition that already holds succeeds even with no time left.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // Handles what is pending without blocking. A blocking iteration could wait past the deadline
    // when no event arrives, and `done` may depend on things that wake no event source, such as a
    // child's exit.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(5000);
  }
  return true;
}

// GDK measures in application pixels while the tray works in physical ones, so both rectangles are
// multiplied by the monitor's scale: 640x400 at scale 2 becomes 1280x800. The whole monitor comes
// first, then its work area.
MonitorInfo physical(GdkMonitor* m) {
  GdkRectangle g{}, w{};
  gdk_monitor_get_geometry(m, &g);
  gdk_monitor_get_workarea(m, &w);
  int s = gdk_monitor_get_scale_factor(m);
  return {{g.x * s, g.y * s, g.width * s, g.height * s}, {w.x * s, w.y * s, w.width * s, w.height * s},
          static_cast<double>(s)};
}

// Plain GtkWindows standing in for the program's windows.
class GtkTestHost final : public TrayHost {
 public:
  // Both windows start hidden, since nothing shows them here; the first click must therefore take
  // the showing path. Without decorations no frame adds to the size or shifts the origin the test
  // compares.
  GtkTestHost() {
    for (const char* label : {"main", "tray-panel"}) {
      GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
      gtk_window_set_default_size(GTK_WINDOW(w), 340, 580);
      gtk_window_set_decorated(GTK_WINDOW(w), FALSE);
      windows_[label] = GTK_WINDOW(w);
    }
  }
  // GTK holds its own reference to a toplevel, so the windows last until they are destroyed
  // explicitly; dropping the map alone would leave them alive.
  ~GtkTestHost() override {
    for (auto& [label, w] : windows_) gtk_widget_destroy(GTK_WIDGET(w));
  }

  // `label` must be one of the two keys the constructor fills, because the lookup result is used
  // directly. has_window answers for other labels.
  GtkWindow* window(std::string_view label) { return windows_.find(label)->second; }
  // Event names in the order they were emitted; the payload is dropped.
  std::vector<std::string> events;

  bool has_window(std::string_view label) override { return windows_.contains(label); }
  Result<bool> is_visible(std::string_view l) override { return gtk_widget_get_visible(GTK_WIDGET(window(l))); }
  // The GTK call returns nothing, so the comma operator runs it first and then yields a successful
  // result. The methods below use the same form.
  Result<void> show(std::string_view l) override { return gtk_widget_show(GTK_WIDGET(window(l))), Result<void>{}; }
  Result<void> hide(std::string_view l) override { return gtk_widget_hide(GTK_WIDGET(window(l))), Result<void>{}; }
  Result<void> unminimize(std::string_view l) override { return gtk_window_deiconify(window(l)), Result<void>{}; }
  Result<void> focus(std::string_view l) override { return gtk_window_present(window(l)), Result<void>{}; }
  Result<double> scale_factor(std::string_view l) override { return gtk_widget_get_scale_factor(GTK_WIDGET(window(l))); }
  Result<PixelSize> outer_size(std::string_view l) override {
    // The size comes back in application pixels and leaves in physical ones: 340x580 at scale 2 is
    // 680x1160.
    int w = 0, h = 0, s = gtk_widget_get_scale_factor(GTK_WIDGET(window(l)));
    gtk_window_get_size(window(l), &w, &h);
    return PixelSize{w * s, h * s};
  }
  Result<void> move(std::string_view l, PixelPoint p) override {
    // The reverse of outer_size: a physical position is divided by the scale, because
    // gtk_window_move takes application pixels.
    int s = gtk_widget_get_scale_factor(GTK_WIDGET(window(l)));
    gtk_window_move(window(l), p.x / s, p.y / s);
    return {};
  }
  Result<std::vector<MonitorInfo>> monitors() override {
    std::vector<MonitorInfo> out;
    GdkDisplay* d = gdk_display_get_default();
    for (int i = 0; i < gdk_display_get_n_monitors(d); ++i) out.push_back(physical(gdk_display_get_monitor(d, i)));
    return out;
  }
  std::optional<MonitorInfo> primary_monitor() override {
    GdkMonitor* m = gdk_display_get_primary_monitor(gdk_display_get_default());
    // X11 may have no primary monitor set; that becomes an empty optional, not an error.
    if (!m) return std::nullopt;
    return physical(m);
  }
  Result<void> emit(std::string_view event, std::string_view) override {
    events.emplace_back(event);
    return {};
  }
  void request_exit(int) override {}

 private:
  // The transparent comparator lets a string_view label be looked up without building a
  // std::string.
  std::map<std::string, GtkWindow*, std::less<>> windows_;
};

// Children end with the test process, even when it is killed. They must be
// spawned with G_SPAWN_DO_NOT_REAP_CHILD: otherwise glib forks through a
// short-lived intermediate process, whose exit would fire this signal at once.
void die_with_parent(gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); }

void stop_child(GPid pid) {
  // The child is ours to reap, as it was spawned with G_SPAWN_DO_NOT_REAP_CHILD. Waiting after the
  // signal leaves no zombie and means the process is gone on return.
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  g_spawn_close_pid(pid);
}

// Each test process runs its own X server, so the tray selection, the
// pointer and the windows are not shared with tests running beside it.
class XEmbedTrayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Xvfb picks a free display number itself and writes it to this pipe, so test processes
    // running side by side need not agree on numbers. G_SPAWN_LEAVE_DESCRIPTORS_OPEN lets the
    // child inherit the write end under the number passed to it.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // argv points into this string, so it must outlive the spawn call.
    std::string fd = std::to_string(fds[1]);
    gchar* argv[] = {const_cast<gchar*>("Xvfb"), const_cast<gchar*>("-displayfd"), fd.data(),
                     const_cast<gchar*>("-screen"), const_cast<gchar*>("0"), const_cast<gchar*>("1280x800x24"),
                     const_cast<gchar*>("-nolisten"), const_cast<gchar*>("tcp"), nullptr};
    GError* error = nullptr;
    bool spawned = g_spawn_async(nullptr, argv, nullptr,
                                 GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_LEAVE_DESCRIPTORS_OPEN |
                                             G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                                 die_with_parent, nullptr, &xvfb_pid_, &error);
    // The parent's copy of the write end must go before the read below: while it is open, the pipe
    // never reports end of file, and an Xvfb that died early would cost the whole poll timeout.
    close(fds[1]);
    ASSERT_TRUE(spawned) << (error ? error->message : "");
    std::string display;
    // The number is read byte by byte until a newline, end of file or ten seconds without data.
    // "99" and a newline give display ":99".
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10'000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') display.push_back(c);
    close(fds[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb did not report its display";
    // Must come before gtk_init_check, which opens the display named here. trayer inherits the
    // same value, because it is spawned with this process's environment.
    setenv("DISPLAY", (":" + display).c_str(), 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "cannot open display :" << display;
  }

  static void TearDownTestSuite() {
    // The check matters beyond tidiness: the pid stays 0 when nothing was spawned, and kill with
    // pid 0 signals the caller's whole process group.
    if (xvfb_pid_ > 0) stop_child(xvfb_pid_);
  }

  static inline GPid xvfb_pid_ = 0;

  void TearDown() override {
    if (trayer_pid_ > 0) {
      stop_child(trayer_pid_);
      // The selection is released through the X server, so its loss is awaited here.
      // NoTrayHostStillBuildsTheItem needs to start with no tray present.
      pump_until([] { return !xembed_tray_present(); }, 5);
    }
  }

  void start_trayer() {
    // Docked at the top right, so the panel has to open below the icon, and only as wide as its
    // icons ask for.
    gchar* argv[] = {const_cast<gchar*>("trayer"), const_cast<gchar*>("--edge"), const_cast<gchar*>("top"),
                     const_cast<gchar*>("--align"), const_cast<gchar*>("right"), const_cast<gchar*>("--widthtype"),
                     const_cast<gchar*>("request"), const_cast<gchar*>("--height"), const_cast<gchar*>("32"),
                     const_cast<gchar*>("--SetDockType"), const_cast<gchar*>("false"),
                     const_cast<gchar*>("--SetPartialStrut"), const_cast<gchar*>("false"), nullptr};
    GError* error = nullptr;
    ASSERT_TRUE(
        g_spawn_async(nullptr, argv, nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                      die_with_parent, nullptr, &trayer_pid_, &error))
        << (error ? error->message : "");
    // Generous: trayer starts slowly on a loaded machine. Stop early if it died.
    int status = 0;
    bool exited = false;
    // With WNOHANG, waitpid gives 0 while trayer runs and its pid once it has ended, so a failed
    // start is noticed at once instead of after 30 seconds.
    pump_until([&] { return xembed_tray_present() || (exited = waitpid(trayer_pid_, &status, WNOHANG) == trayer_pid_); },
               30);
    // That waitpid has already reaped the child. Clearing the pid keeps TearDown from signalling a
    // number the system may have given to another process.
    if (exited) trayer_pid_ = 0;
    ASSERT_FALSE(exited) << "trayer ended before taking the tray selection, status " << status;
    ASSERT_TRUE(xembed_tray_present()) << "trayer never took the tray selection";
  }

  GPid trayer_pid_ = 0;
};

// Takes physical root coordinates. The pointer moves first so that press and release land on the
// target. XFlush sends the requests but waits for no effect, so callers must pump the main loop
// afterwards.
void click_at(double x, double y) {
  Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XTestFakeMotionEvent(d, -1, static_cast<int>(x), static_cast<int>(y), CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
}

TEST_F(XEmbedTrayTest, IconEmbedsAndALeftClickOpensThePanelUnderIt) {
  start_trayer();
  GtkTestHost host;
  Tray tray(host);
  ASSERT_TRUE(tray.init(make_system_status_item).has_value());
  StatusItem* item = tray.status_item();
  EXPECT_EQ(item->backend(), "gtk-status-icon");
  // A rectangle may exist before the icon has a size, so a positive width is awaited as well.
  ASSERT_TRUE(pump_until([&] { return item->icon_rect() && item->icon_rect()->width > 0; })) << "icon never embedded";
  // Let the tray settle its layout before reading the rectangle.
  pump_until([] { return false; }, 0.3);
  IconRect icon = *item->icon_rect();
  const double s = gtk_widget_get_scale_factor(GTK_WIDGET(host.window("tray-panel")));

  // Aims at the icon's centre. The rectangle is scaled from application to physical pixels, which
  // XTest expects.
  click_at((icon.x + icon.width / 2) * s, (icon.y + icon.height / 2) * s);
  GtkWindow* panel = host.window("tray-panel");
  ASSERT_TRUE(pump_until([&] { return gtk_widget_get_visible(GTK_WIDGET(panel)); })) << "the click opened nothing";
  EXPECT_EQ(host.events, std::vector<std::string>{"tray-panel-shown"});

  // Feeds place_panel the same kind of input toggle_panel builds, so the check below compares the
  // real window with the computed place. No primary monitor is needed, since the icon's rectangle
  // is known.
  PanelPlacementInput in{icon, s, host.outer_size("tray-panel").value(), host.monitors().value(), std::nullopt};
  PixelPoint expected = place_panel(in).value();
  // With an icon at y 0, 32 high and at scale 1, the panel's top would be 38.
  EXPECT_EQ(expected.y, round_to_i32((icon.y + icon.height) * s + 6)) << "trayer sits at the top: panel 6 px below";
  int x = 0, y = 0;
  // Moving a window is asynchronous, so its origin is polled. The last x and y read stay available
  // for the failure message.
  ASSERT_TRUE(pump_until([&] {
    gdk_window_get_root_origin(gtk_widget_get_window(GTK_WIDGET(panel)), &x, &y);
    return x * s == expected.x && y * s == expected.y;
  }, 3)) << "panel at " << x << "," << y << ", expected " << expected.x << "," << expected.y;

  // A second click hides it (no focus-loss auto-hide here: no window manager).
  click_at((icon.x + icon.width / 2) * s, (icon.y + icon.height / 2) * s);
  EXPECT_TRUE(pump_until([&] { return !gtk_widget_get_visible(GTK_WIDGET(panel)); }));
}

TEST_F(XEmbedTrayTest, NoTrayHostStillBuildsTheItem) {
  // Guards the premise: a tray left running would make the backend check below meaningless.
  ASSERT_FALSE(xembed_tray_present());
  GtkTestHost host;
  Tray tray(host);
  auto r = tray.init(make_system_status_item);
  ASSERT_TRUE(r.has_value()) << r.error().message;
  EXPECT_EQ(tray.status_item()->backend(), "app-indicator");
  // Without a tray the icon has no known place, yet setting and clearing a title must still
  // succeed.
  EXPECT_FALSE(tray.status_item()->icon_rect().has_value());
  EXPECT_TRUE(tray.set_title("25:00").has_value());
  EXPECT_TRUE(tray.set_title(std::nullopt).has_value());
}

}  // namespace
}  // namespace kavro::tray
