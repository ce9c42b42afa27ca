// AppIndicator backend for StatusNotifier hosts. The host draws the icon from
// a file, so each icon is written once into a private runtime folder; there
// are no click events and no rectangle, only the menu, a text label and the
// secondary activation. Both reach the panel: a first menu entry and the
// secondary activation toggle it, reported as a left click without a rectangle.
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <cstdio>
#include <vector>

#include "tray/status_item_menu.h"
#include "tray/status_item_system.h"

namespace kavro::tray {
namespace {

// FNV-1a of the PNG bytes names its file, so a changed icon never reuses a
// stale file the host may have cached.
std::string icon_name_for(std::span<const std::uint8_t> png) {
  std::uint32_t hash = 2166136261u;
  for (std::uint8_t b : png) hash = (hash ^ b) * 16777619u;
  char name[32];
  std::snprintf(name, sizeof name, "kavro-tray-%08x", hash);
  return name;
}

Result<std::string> icon_folder() {
  gchar* path = g_build_filename(g_get_user_runtime_dir(), "kavro_time-tray", nullptr);
  std::string folder(path);
  g_free(path);
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return fail("无法创建托盘图标目录: " + folder);
  return folder;
}

Result<std::string> write_icon(const std::string& folder, std::span<const std::uint8_t> png) {
  std::string name = icon_name_for(png);
  gchar* file = g_build_filename(folder.c_str(), (name + ".png").c_str(), nullptr);
  GError* error = nullptr;
  bool ok = g_file_set_contents_full(file, reinterpret_cast<const gchar*>(png.data()), static_cast<gssize>(png.size()),
                                     G_FILE_SET_CONTENTS_CONSISTENT, 0600, &error);
  g_free(file);
  if (!ok) {
    std::string message = error->message;
    g_error_free(error);
    return fail(std::move(message));
  }
  return name;
}

// AppIndicator without its own fallback: where no StatusNotifier host runs,
// the library would put a GtkStatusIcon of its own into an XEmbed tray, one
// whose left click opens the menu. Our XEmbed icon covers that case.
GType indicator_without_fallback_type() {
  static GType type = g_type_register_static_simple(
      app_indicator_get_type(), "KavroIndicatorWithoutFallback", sizeof(AppIndicatorClass),
      [](gpointer klass, gpointer) {
        auto* indicator_class = static_cast<AppIndicatorClass*>(klass);
        indicator_class->fallback = nullptr;
        indicator_class->unfallback = nullptr;
      },
      sizeof(AppIndicator), nullptr, GTypeFlags(0));
  return type;
}

std::vector<StatusItemMenuEntry> with_panel_entry(const std::vector<StatusItemMenuEntry>& menu) {
  std::vector<StatusItemMenuEntry> entries{{std::string(kMenuTogglePanel), std::string(kMenuTogglePanelText)}};
  entries.insert(entries.end(), menu.begin(), menu.end());
  return entries;
}

class AppIndicatorItem final : public IndicatorItem {
 public:
  AppIndicatorItem(const StatusItemConfig& config, StatusItemHandlers handlers, std::string folder,
                   const std::string& icon)
      : id_(config.id),
        tooltip_(config.tooltip),
        folder_(std::move(folder)),
        handlers_(std::move(handlers)),
        menu_(with_panel_entry(config.menu), [this](std::string_view id) { choose(id); }),
        session_bus_(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)),
        indicator_(APP_INDICATOR(g_object_new(indicator_without_fallback_type(), "id", id_.c_str(), "category",
                                              "ApplicationStatus", "icon-name", icon.c_str(), "icon-theme-path",
                                              folder_.c_str(), nullptr))) {
    app_indicator_set_title(indicator_, tooltip_.c_str());
    app_indicator_set_menu(indicator_, menu_.menu());
    // A middle click (the host's secondary activation) toggles the panel.
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu_.menu()));
    if (items) app_indicator_set_secondary_activate_target(indicator_, GTK_WIDGET(items->data));
    g_list_free(items);
    g_signal_connect(indicator_, APP_INDICATOR_SIGNAL_CONNECTION_CHANGED, G_CALLBACK(&AppIndicatorItem::on_connection),
                     this);
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  }

  ~AppIndicatorItem() override {
    g_signal_handlers_disconnect_by_data(indicator_, this);
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(indicator_);
    if (session_bus_) g_object_unref(session_bus_);
  }

  const std::string& id() const override { return id_; }
  std::optional<IconRect> icon_rect() const override { return std::nullopt; }
  std::string_view backend() const override { return "app-indicator"; }
  bool shown_in_tray() const override { return offered_ && connected_; }

  void set_offered(bool offered) override {
    if (offered == offered_) return;
    offered_ = offered;
    app_indicator_set_status(indicator_, offered ? APP_INDICATOR_STATUS_ACTIVE : APP_INDICATOR_STATUS_PASSIVE);
  }

  Result<void> set_icon(std::span<const std::uint8_t> png) override {
    // Decoding first keeps a broken image from reaching the host.
    auto pixbuf = decode_png(png);
    if (!pixbuf) return std::unexpected(pixbuf.error());
    g_object_unref(*pixbuf);
    auto name = write_icon(folder_, png);
    if (!name) return std::unexpected(name.error());
    app_indicator_set_icon_full(indicator_, name->c_str(), tooltip_.c_str());
    return {};
  }

  Result<void> set_title(const std::optional<std::string>& title) override {
    app_indicator_set_label(indicator_, title ? title->c_str() : "", "");
    return {};
  }

 private:
  void choose(std::string_view id) {
    if (id == kMenuTogglePanel) {
      // No rectangle: the panel goes where the no-geometry rule puts it.
      if (handlers_.on_event) handlers_.on_event({StatusItemEventKind::Click, MouseButton::Left, ButtonState::Up, {}});
    } else if (handlers_.on_menu) {
      handlers_.on_menu(id);
    }
  }

  static void on_connection(AppIndicator*, gboolean connected, gpointer data) {
    static_cast<AppIndicatorItem*>(data)->connected_ = connected;
  }

  std::string id_;
  std::string tooltip_;
  std::string folder_;
  StatusItemHandlers handlers_;
  StatusItemMenu menu_;
  // Held from before the indicator is made until after it is gone. The library
  // watches for the StatusNotifier host and fetches its own connection at once;
  // when the answer about a host already up arrives first, it builds its watcher
  // proxy on no connection and shows in no host until that host restarts. With
  // the session bus already connected its fetch needs no round trip to the bus,
  // while the host's answer needs one; it still passes through a GIO worker
  // thread, so a heavily loaded machine can lose the race, only far more rarely.
  GDBusConnection* session_bus_;
  AppIndicator* indicator_;
  bool offered_ = true;
  bool connected_ = false;
};

}  // namespace

Result<std::unique_ptr<IndicatorItem>> make_indicator_item(const StatusItemConfig& config,
                                                            StatusItemHandlers handlers) {
  auto pixbuf = decode_png(config.icon_png);
  if (!pixbuf) return std::unexpected(pixbuf.error());
  g_object_unref(*pixbuf);
  auto folder = icon_folder();
  if (!folder) return std::unexpected(folder.error());
  auto icon = write_icon(*folder, config.icon_png);
  if (!icon) return std::unexpected(icon.error());
  return std::make_unique<AppIndicatorItem>(config, std::move(handlers), *folder, *icon);
}

}  // namespace kavro::tray
