#include "status_item_system.h"

#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <string>

namespace kavro::tray {

bool xembed_tray_present() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
  std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(xdisplay));
  Atom atom = XInternAtom(xdisplay, selection.c_str(), False);
  return XGetSelectionOwner(xdisplay, atom) != None;
}

bool status_notifier_host_present() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", "org.kde.StatusNotifierWatcher"), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000,
      nullptr, nullptr);
  bool present = false;
  if (reply) {
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    present = owned;
    g_variant_unref(reply);
  }
  g_object_unref(bus);
  return present;
}

Result<std::unique_ptr<StatusItem>> make_system_status_item(const StatusItemConfig& config,
                                                            StatusItemHandlers handlers) {
  if (xembed_tray_present()) return make_gtk_status_icon(config, std::move(handlers));
  if (!status_notifier_host_present())
    g_log("kavro_tray", G_LOG_LEVEL_WARNING,
          "no system tray found (neither an XEmbed tray nor a StatusNotifier host); the status item stays hidden "
          "until one starts");
  return make_app_indicator(config, std::move(handlers));
}

}  // namespace kavro::tray
