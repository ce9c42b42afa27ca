// Functional: the status item on real trays under Xvfb, each case with its
// own X server and its own session bus. An XEmbed tray (trayer) embeds the
// icon, also one that starts after the item, and a left click opens the
// panel under it. On a StatusNotifier host (a watcher played by the test) the
// secondary activation and the first menu entry toggle the panel. With no
// tray at all the item is still built.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "shell/gtk/test_display.h"
#include "tray/status_item_system.h"
#include "tray/tray.h"

// X11 headers last: their macros (None, Bool) clash with GoogleTest.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/extensions/XTest.h>

namespace kavro::tray {
namespace {

using test_display::die_with_parent;
using test_display::pump_until;
using test_display::start_session_bus;
using test_display::start_xvfb;
using test_display::stop_child;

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
  GtkTestHost() {
    for (const char* label : {"main", "tray-panel"}) {
      GtkWidget* w = gtk_window_new(GTK_WINDOW_TOPLEVEL);
      gtk_window_set_default_size(GTK_WINDOW(w), 340, 580);
      gtk_window_set_decorated(GTK_WINDOW(w), FALSE);
      windows_[label] = GTK_WINDOW(w);
    }
  }
  ~GtkTestHost() override {
    for (auto& [label, w] : windows_) gtk_widget_destroy(GTK_WIDGET(w));
  }

  GtkWindow* window(std::string_view label) { return windows_.find(label)->second; }
  std::vector<std::string> events;

  bool has_window(std::string_view label) override { return windows_.contains(label); }
  Result<bool> is_visible(std::string_view l) override { return gtk_widget_get_visible(GTK_WIDGET(window(l))); }
  Result<void> show(std::string_view l) override { return gtk_widget_show(GTK_WIDGET(window(l))), Result<void>{}; }
  Result<void> hide(std::string_view l) override { return gtk_widget_hide(GTK_WIDGET(window(l))), Result<void>{}; }
  Result<void> unminimize(std::string_view l) override { return gtk_window_deiconify(window(l)), Result<void>{}; }
  Result<void> focus(std::string_view l) override { return gtk_window_present(window(l)), Result<void>{}; }
  Result<double> scale_factor(std::string_view l) override { return gtk_widget_get_scale_factor(GTK_WIDGET(window(l))); }
  Result<PixelSize> outer_size(std::string_view l) override {
    int w = 0, h = 0, s = gtk_widget_get_scale_factor(GTK_WIDGET(window(l)));
    gtk_window_get_size(window(l), &w, &h);
    return PixelSize{w * s, h * s};
  }
  Result<void> move(std::string_view l, PixelPoint p) override {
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
    if (!m) return std::nullopt;
    return physical(m);
  }
  Result<void> emit(std::string_view event, std::string_view) override {
    events.emplace_back(event);
    return {};
  }
  void request_exit(int) override {}

 private:
  std::map<std::string, GtkWindow*, std::less<>> windows_;
};

// Each test process runs its own X server and session bus, so the tray
// selection, the bus names, the pointer and the windows are not shared with
// tests running beside it.
class XEmbedTrayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(start_session_bus(bus_pid_)) << "dbus-daemon did not report its address";
    ASSERT_TRUE(start_xvfb(xvfb_pid_)) << "Xvfb did not report its display";
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "cannot open display " << g_getenv("DISPLAY");
  }

  static void TearDownTestSuite() {
    if (xvfb_pid_ > 0) stop_child(xvfb_pid_);
    if (bus_pid_ > 0) stop_child(bus_pid_);
  }

  static inline GPid xvfb_pid_ = 0;
  static inline GPid bus_pid_ = 0;

  void TearDown() override {
    if (trayer_pid_ > 0) {
      stop_child(trayer_pid_);
      pump_until([] { return !xembed_tray_present(); }, 5);
    }
  }

  void start_trayer() {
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
    pump_until([&] { return xembed_tray_present() || (exited = waitpid(trayer_pid_, &status, WNOHANG) == trayer_pid_); },
               30);
    if (exited) trayer_pid_ = 0;
    ASSERT_FALSE(exited) << "trayer ended before taking the tray selection, status " << status;
    ASSERT_TRUE(xembed_tray_present()) << "trayer never took the tray selection";
  }

  GPid trayer_pid_ = 0;
};

constexpr const char* kWatcherXml =
    "<node><interface name='org.kde.StatusNotifierWatcher'>"
    "<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
    "<method name='RegisterStatusNotifierHost'><arg type='s' direction='in'/></method>"
    "<property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
    "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
    "<property name='ProtocolVersion' type='i' access='read'/>"
    "<signal name='StatusNotifierItemRegistered'><arg type='s'/></signal>"
    "<signal name='StatusNotifierItemUnregistered'><arg type='s'/></signal>"
    "<signal name='StatusNotifierHostRegistered'/>"
    "</interface></node>";

// Plays a StatusNotifier host on the test's bus: its watcher takes the
// items' registrations, and the test then acts as the host's panel would
// (activations, the exported menu). Calls are asynchronous: the item answers
// from this same main loop.
//
// The host comes up once the item is exported, not before the item is made:
// libayatana-appindicator watches for the host and fetches its own bus
// connection at once, and when the answer about a host already there comes
// first, it builds its watcher proxy on no connection ("g_dbus_proxy_new:
// assertion 'G_IS_DBUS_CONNECTION (connection)' failed") and never registers.
// Its item is exported only once it holds that connection.
class FakeNotifierHost {
 public:
  FakeNotifierHost() {
    bus_ = g_dbus_connection_new_for_address_sync(
        g_getenv("DBUS_SESSION_BUS_ADDRESS"),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    info_ = g_dbus_node_info_new_for_xml(kWatcherXml, nullptr);
    static const GDBusInterfaceVTable vtable = {on_call, on_property, nullptr, {}};
    object_ = g_dbus_connection_register_object(bus_, "/StatusNotifierWatcher", info_->interfaces[0], &vtable, this,
                                                nullptr, nullptr);
  }

  // Takes the watcher's name once this process's indicator is exported on
  // its session bus; false when it never is, or the name is not had.
  bool come_up_after_the_item() {
    GDBusConnection* own = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!own) return false;
    std::string item_bus = g_dbus_connection_get_unique_name(own);
    g_object_unref(own);
    bool exported = pump_until([&] {
      GVariant* reply = call_on(item_bus, "/org/ayatana/NotificationItem", "org.freedesktop.DBus.Introspectable",
                                "Introspect", nullptr);
      if (!reply) return false;
      const gchar* xml = nullptr;
      g_variant_get(reply, "(&s)", &xml);
      bool child = std::string_view(xml).find("<node name=") != std::string_view::npos;
      g_variant_unref(reply);
      return child;
    });
    if (!exported) return false;
    name_ = g_bus_own_name_on_connection(
        bus_, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, gpointer self) { static_cast<FakeNotifierHost*>(self)->owned_ = true; },
        nullptr, this, nullptr);
    return pump_until([&] { return owned_; });
  }

  ~FakeNotifierHost() {
    if (name_) g_bus_unown_name(name_);
    g_dbus_connection_unregister_object(bus_, object_);
    g_dbus_node_info_unref(info_);
    g_dbus_connection_close_sync(bus_, nullptr, nullptr);
    g_object_unref(bus_);
  }
  bool item_registered() const { return !item_bus_.empty(); }

  // The item's status property: "Active" or "Passive".
  std::string item_status() {
    GVariant* reply = call(item_path_, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Status"));
    if (!reply) return {};
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    std::string status = g_variant_get_string(value, nullptr);
    g_variant_unref(value);
    g_variant_unref(reply);
    return status;
  }

  // What the host does on a middle click.
  bool secondary_activate() {
    GVariant* reply = call(item_path_, "org.kde.StatusNotifierItem", "SecondaryActivate", g_variant_new("(ii)", 0, 0));
    if (reply) g_variant_unref(reply);
    return reply != nullptr;
  }

  // The exported menu's top entries: id and label, in order.
  std::vector<std::pair<int, std::string>> menu() {
    std::vector<std::pair<int, std::string>> entries;
    GVariant* path_reply = call(item_path_, "org.freedesktop.DBus.Properties", "Get",
                                g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Menu"));
    if (!path_reply) return entries;
    GVariant* path = nullptr;
    g_variant_get(path_reply, "(v)", &path);
    menu_path_ = g_variant_get_string(path, nullptr);
    g_variant_unref(path);
    g_variant_unref(path_reply);
    GVariant* layout = call(menu_path_, "com.canonical.dbusmenu", "GetLayout",
                            g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
    if (!layout) return entries;
    GVariant* root = g_variant_get_child_value(layout, 1);
    GVariant* children = g_variant_get_child_value(root, 2);
    for (gsize i = 0; i < g_variant_n_children(children); ++i) {
      GVariant* boxed = g_variant_get_child_value(children, i);
      GVariant* child = g_variant_get_variant(boxed);
      gint32 id = 0;
      g_variant_get_child(child, 0, "i", &id);
      GVariant* props = g_variant_get_child_value(child, 1);
      const gchar* label = nullptr;
      if (g_variant_lookup(props, "label", "&s", &label)) entries.emplace_back(id, label);
      g_variant_unref(props);
      g_variant_unref(child);
      g_variant_unref(boxed);
    }
    g_variant_unref(children);
    g_variant_unref(root);
    g_variant_unref(layout);
    return entries;
  }

  // What the host does when the user picks a menu entry.
  bool click_menu(int id) {
    GVariant* reply = call(menu_path_, "com.canonical.dbusmenu", "Event",
                           g_variant_new("(isvu)", id, "clicked", g_variant_new_int32(0), 0u));
    if (reply) g_variant_unref(reply);
    return reply != nullptr;
  }

 private:
  GVariant* call(const std::string& path, const char* interface, const char* method, GVariant* params) {
    return call_on(item_bus_, path, interface, method, params);
  }

  GVariant* call_on(const std::string& bus, const std::string& path, const char* interface, const char* method,
                    GVariant* params) {
    struct Pending {
      bool done = false;
      GVariant* reply = nullptr;
    } pending;
    g_dbus_connection_call(
        bus_, bus.c_str(), path.c_str(), interface, method, params, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
        nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* p = static_cast<Pending*>(data);
          p->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
          p->done = true;
        },
        &pending);
    pump_until([&] { return pending.done; });
    return pending.reply;
  }

  static void on_call(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                      GVariant* params, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<FakeNotifierHost*>(data);
    if (std::string_view(method) == "RegisterStatusNotifierItem") {
      const gchar* service = nullptr;
      g_variant_get(params, "(&s)", &service);
      // An item names its object path, or its bus name with the default path.
      self->item_bus_ = sender;
      self->item_path_ = service[0] == '/' ? service : "/StatusNotifierItem";
      g_dbus_connection_emit_signal(bus, nullptr, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                    "StatusNotifierItemRegistered",
                                    g_variant_new("(s)", (self->item_bus_ + self->item_path_).c_str()), nullptr);
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  static GVariant* on_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                               GError**, gpointer data) {
    auto* self = static_cast<FakeNotifierHost*>(data);
    std::string_view property = name;
    if (property == "IsStatusNotifierHostRegistered") return g_variant_new_boolean(TRUE);
    if (property == "ProtocolVersion") return g_variant_new_int32(0);
    const gchar* items[] = {self->item_bus_.c_str(), nullptr};
    return g_variant_new_strv(items, self->item_bus_.empty() ? 0 : 1);
  }

  GDBusConnection* bus_ = nullptr;
  GDBusNodeInfo* info_ = nullptr;
  guint object_ = 0;
  guint name_ = 0;
  bool owned_ = false;
  std::string item_bus_;
  std::string item_path_;
  std::string menu_path_;
};

void click_at(double x, double y) {
  Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XTestFakeMotionEvent(d, -1, static_cast<int>(x), static_cast<int>(y), CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XFlush(d);
}

// Clicks the middle of the embedded icon and checks that the panel opened
// right under it (trayer sits at the top of the screen).
void expect_click_opens_panel_under_icon(GtkTestHost& host, StatusItem& item) {
  ASSERT_TRUE(pump_until([&] { return item.icon_rect() && item.icon_rect()->width > 0; })) << "icon never embedded";
  // Let the tray settle its layout before reading the rectangle.
  pump_until([] { return false; }, 0.3);
  IconRect icon = *item.icon_rect();
  const double s = gtk_widget_get_scale_factor(GTK_WIDGET(host.window("tray-panel")));

  click_at((icon.x + icon.width / 2) * s, (icon.y + icon.height / 2) * s);
  GtkWindow* panel = host.window("tray-panel");
  ASSERT_TRUE(pump_until([&] { return gtk_widget_get_visible(GTK_WIDGET(panel)); })) << "the click opened nothing";
  EXPECT_EQ(host.events, std::vector<std::string>{"tray-panel-shown"});

  PanelPlacementInput in{icon, s, host.outer_size("tray-panel").value(), host.monitors().value(), std::nullopt};
  PixelPoint expected = place_panel(in).value();
  EXPECT_EQ(expected.y, round_to_i32((icon.y + icon.height) * s + 6)) << "trayer sits at the top: panel 6 px below";
  int x = 0, y = 0;
  ASSERT_TRUE(pump_until([&] {
    gdk_window_get_root_origin(gtk_widget_get_window(GTK_WIDGET(panel)), &x, &y);
    return x * s == expected.x && y * s == expected.y;
  }, 3)) << "panel at " << x << "," << y << ", expected " << expected.x << "," << expected.y;

  // A second click hides it (no focus-loss auto-hide here: no window manager).
  click_at((icon.x + icon.width / 2) * s, (icon.y + icon.height / 2) * s);
  EXPECT_TRUE(pump_until([&] { return !gtk_widget_get_visible(GTK_WIDGET(panel)); }));
}

TEST_F(XEmbedTrayTest, IconEmbedsAndALeftClickOpensThePanelUnderIt) {
  start_trayer();
  GtkTestHost host;
  Tray tray(host);
  ASSERT_TRUE(tray.init(make_system_status_item).has_value());
  expect_click_opens_panel_under_icon(host, *tray.status_item());
  EXPECT_EQ(tray.status_item()->backend(), "gtk-status-icon");
  EXPECT_TRUE(tray.status_item()->shown_in_tray());
}

// No XEmbed tray at start-up; a StatusNotifier host shows the item first.
// When an XEmbed tray starts later, the icon embeds there, the indicator is
// withdrawn, and a left click toggles the panel instead of opening a menu.
TEST_F(XEmbedTrayTest, AnXEmbedTrayThatStartsLaterTakesTheItem) {
  FakeNotifierHost notifier;
  GtkTestHost host;
  Tray tray(host);
  ASSERT_TRUE(tray.init(make_system_status_item).has_value());
  ASSERT_TRUE(notifier.come_up_after_the_item()) << "the indicator was never exported";
  ASSERT_TRUE(pump_until([&] { return notifier.item_registered(); })) << "the indicator never registered";
  EXPECT_EQ(tray.status_item()->backend(), "app-indicator");
  EXPECT_EQ(notifier.item_status(), "Active");

  start_trayer();
  expect_click_opens_panel_under_icon(host, *tray.status_item());
  EXPECT_EQ(tray.status_item()->backend(), "gtk-status-icon");
  EXPECT_TRUE(pump_until([&] { return notifier.item_status() == "Passive"; })) << "the indicator was not withdrawn";
}

// Only a StatusNotifier host: the panel is reached through the item's
// secondary activation and through the first menu entry, and opens at the
// top right of the work area (no icon rectangle).
TEST_F(XEmbedTrayTest, OnAStatusNotifierHostTheActivationTogglesThePanel) {
  ASSERT_FALSE(xembed_tray_present());
  FakeNotifierHost notifier;
  GtkTestHost host;
  Tray tray(host);
  ASSERT_TRUE(tray.init(make_system_status_item).has_value());
  ASSERT_TRUE(notifier.come_up_after_the_item()) << "the indicator was never exported";
  ASSERT_TRUE(pump_until([&] { return notifier.item_registered(); })) << "the indicator never registered";
  EXPECT_EQ(tray.status_item()->backend(), "app-indicator");
  EXPECT_TRUE(pump_until([&] { return tray.status_item()->shown_in_tray(); }));
  GtkWidget* panel = GTK_WIDGET(host.window("tray-panel"));

  ASSERT_TRUE(notifier.secondary_activate());
  ASSERT_TRUE(pump_until([&] { return gtk_widget_get_visible(panel); })) << "the activation opened nothing";
  EXPECT_EQ(host.events, std::vector<std::string>{"tray-panel-shown"});
  PanelPlacementInput in{std::nullopt, 1.0, host.outer_size("tray-panel").value(), host.monitors().value(),
                         host.primary_monitor()};
  PixelPoint expected = place_panel(in).value();
  const MonitorInfo primary = host.primary_monitor().value();
  EXPECT_EQ(expected.y, primary.work_area.y + 6);
  EXPECT_EQ(expected.x, primary.work_area.x + primary.work_area.width - host.outer_size("tray-panel")->width - 8);
  int x = 0, y = 0;
  EXPECT_TRUE(pump_until([&] {
    gdk_window_get_root_origin(gtk_widget_get_window(panel), &x, &y);
    return x == expected.x && y == expected.y;
  }, 3)) << "panel at " << x << "," << y << ", expected " << expected.x << "," << expected.y;
  ASSERT_TRUE(notifier.secondary_activate());
  EXPECT_TRUE(pump_until([&] { return !gtk_widget_get_visible(panel); })) << "a second activation did not hide it";

  auto menu = notifier.menu();
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[0].second, "打开面板");
  EXPECT_EQ(menu[1].second, "打开主窗口");
  EXPECT_EQ(menu[2].second, "退出卡沃zu");
  ASSERT_TRUE(notifier.click_menu(menu[0].first));
  EXPECT_TRUE(pump_until([&] { return gtk_widget_get_visible(panel); })) << "the menu entry opened nothing";
  EXPECT_EQ(host.events.size(), 2u);
}

TEST_F(XEmbedTrayTest, NoTrayHostStillBuildsTheItem) {
  ASSERT_FALSE(xembed_tray_present());
  ASSERT_FALSE(status_notifier_host_present());
  GtkTestHost host;
  Tray tray(host);
  auto r = tray.init(make_system_status_item);
  ASSERT_TRUE(r.has_value()) << r.error().message;
  EXPECT_EQ(tray.status_item()->backend(), "app-indicator");
  EXPECT_FALSE(tray.status_item()->icon_rect().has_value());
  EXPECT_FALSE(tray.status_item()->shown_in_tray());
  EXPECT_TRUE(tray.set_title("25:00").has_value());
  EXPECT_TRUE(tray.set_title(std::nullopt).has_value());
}

}  // namespace
}  // namespace kavro::tray
