/*
 * Probes for tray hosts and joins the two backends into one status item. The factory builds both
 * whatever the probes find; afterwards the XEmbed icon's embedding callback decides whether the
 * indicator is offered, and queries prefer the XEmbed side. Icon and title changes go to both, so
 * the one not showing is up to date when it takes over.
 */
#include "tray/status_item_system.h"

#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <string>

namespace kavro::tray {

// With default screen 0 the selection is _NET_SYSTEM_TRAY_S0; a missing or non-X11 display returns
// false before any Xlib call.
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
  // The question goes to the bus daemon itself, so asking does not start a watcher. It blocks for
  // at most 1000 ms; a timeout or error leaves reply null and counts as no host.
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

namespace {

// Both backends side by side. The XEmbed icon waits for a tray all along;
// while one embeds it, the indicator is withdrawn so no tray shows the item
// twice, and when that tray goes the indicator is offered again.
class SystemStatusItem final : public StatusItem {
 public:
  SystemStatusItem(std::unique_ptr<XEmbedIcon> xembed, std::unique_ptr<IndicatorItem> indicator)
      : xembed_(std::move(xembed)), indicator_(std::move(indicator)) {
    xembed_->on_embedding_changed([this](bool embedded) { indicator_->set_offered(!embedded); });
    // If a tray embedded the icon before the callback was set, this withdraws the indicator at
    // once.
    indicator_->set_offered(!xembed_->shown_in_tray());
  }
  // Members are destroyed in reverse order, indicator_ first, so an embedding change during
  // teardown would otherwise reach a dead indicator.
  ~SystemStatusItem() override { xembed_->on_embedding_changed({}); }

  const std::string& id() const override { return xembed_->id(); }
  Result<void> set_icon(std::span<const std::uint8_t> png) override {
    auto set = xembed_->set_icon(png);
    auto offered = indicator_->set_icon(png);
    // Both backends have been updated by now; if both failed, the XEmbed error is returned.
    return set ? offered : set;
  }
  Result<void> set_title(const std::optional<std::string>& title) override {
    auto set = xembed_->set_title(title);
    auto offered = indicator_->set_title(title);
    return set ? offered : set;
  }
  std::optional<IconRect> icon_rect() const override { return xembed_->icon_rect(); }
  std::string_view backend() const override {
    return xembed_->shown_in_tray() ? xembed_->backend() : indicator_->backend();
  }
  bool shown_in_tray() const override { return xembed_->shown_in_tray() || indicator_->shown_in_tray(); }

 private:
  std::unique_ptr<XEmbedIcon> xembed_;
  std::unique_ptr<IndicatorItem> indicator_;
};

}  // namespace

Result<std::unique_ptr<StatusItem>> make_system_status_item(const StatusItemConfig& config,
                                                            StatusItemHandlers handlers) {
  if (!xembed_tray_present() && !status_notifier_host_present())
    g_log("kavro_tray", G_LOG_LEVEL_WARNING,
          "no system tray found (neither an XEmbed tray nor a StatusNotifier host); the status item appears when "
          "one starts, and closing the main window minimises it meanwhile");
  // The handlers are copied here because the indicator needs them too; the second call moves them.
  auto xembed = make_xembed_icon(config, handlers);
  if (!xembed) return std::unexpected(xembed.error());
  auto indicator = make_indicator_item(config, std::move(handlers));
  if (!indicator) return std::unexpected(indicator.error());
  return std::make_unique<SystemStatusItem>(std::move(*xembed), std::move(*indicator));
}

}  // namespace kavro::tray
