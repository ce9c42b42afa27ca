// The desktop's status item: an XEmbed icon (GtkStatusIcon, which gives the
// icon rectangle and left clicks) whenever an XEmbed tray embeds it, also
// when that tray starts after the program; an AppIndicator for
// StatusNotifier hosts meanwhile, whose activation (secondary activate, or
// the first menu entry where the host offers nothing else) toggles the
// panel. With no tray host at all the item is still built and a warning is
// logged. Main thread only, after gtk_init.
#pragma once

#include <functional>
#include <memory>

#include "tray/status_item.h"

namespace kavro::tray {

// An XEmbed system tray owns the _NET_SYSTEM_TRAY_S<n> selection of the
// default screen (X11 displays only).
bool xembed_tray_present();
// A StatusNotifier watcher owns its name on the session bus.
bool status_notifier_host_present();

// The id and text of the menu entry the AppIndicator puts first.
inline constexpr std::string_view kMenuTogglePanel = "tray-toggle-panel";
inline constexpr std::string_view kMenuTogglePanelText = "打开面板";

// The XEmbed icon; it waits for a tray and embeds when one appears.
class XEmbedIcon : public StatusItem {
 public:
  // Called whenever a tray embeds the icon or lets it go.
  virtual void on_embedding_changed(std::function<void(bool embedded)> callback) = 0;
};

// The AppIndicator; offered to StatusNotifier hosts or withdrawn from them.
class IndicatorItem : public StatusItem {
 public:
  virtual void set_offered(bool offered) = 0;
};

Result<std::unique_ptr<XEmbedIcon>> make_xembed_icon(const StatusItemConfig& config, StatusItemHandlers handlers);
Result<std::unique_ptr<IndicatorItem>> make_indicator_item(const StatusItemConfig& config, StatusItemHandlers handlers);

// The factory tray::init uses in the program: both backends, the XEmbed icon
// preferred while a tray embeds it.
Result<std::unique_ptr<StatusItem>> make_system_status_item(const StatusItemConfig& config,
                                                            StatusItemHandlers handlers);

}  // namespace kavro::tray
