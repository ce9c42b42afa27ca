// AppIndicator backend for StatusNotifier hosts. The host draws the icon from
// a file, so each icon is written once into a private runtime folder; there
// are no click events and no rectangle, only the menu and a text label.
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <libayatana-appindicator/app-indicator.h>

#include <cstdio>

#include "status_item_menu.h"
#include "status_item_system.h"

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

class AppIndicatorItem final : public StatusItem {
 public:
  AppIndicatorItem(const StatusItemConfig& config, StatusItemHandlers handlers, std::string folder,
                   const std::string& icon)
      : id_(config.id),
        tooltip_(config.tooltip),
        folder_(std::move(folder)),
        handlers_(std::move(handlers)),
        menu_(config.menu, handlers_.on_menu),
        indicator_(app_indicator_new_with_path(id_.c_str(), icon.c_str(), APP_INDICATOR_CATEGORY_APPLICATION_STATUS,
                                               folder_.c_str())) {
    app_indicator_set_title(indicator_, tooltip_.c_str());
    app_indicator_set_menu(indicator_, menu_.menu());
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_ACTIVE);
  }

  ~AppIndicatorItem() override {
    app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
    g_object_unref(indicator_);
  }

  const std::string& id() const override { return id_; }
  std::optional<IconRect> icon_rect() const override { return std::nullopt; }
  std::string_view backend() const override { return "app-indicator"; }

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
  std::string id_;
  std::string tooltip_;
  std::string folder_;
  StatusItemHandlers handlers_;
  StatusItemMenu menu_;
  AppIndicator* indicator_;
};

}  // namespace

Result<std::unique_ptr<StatusItem>> make_app_indicator(const StatusItemConfig& config, StatusItemHandlers handlers) {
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
