// The desktop's status item backends and the choice between them:
// GtkStatusIcon where an XEmbed tray runs (it gives the icon rectangle and
// left clicks), AppIndicator otherwise (menu and title label only). With no
// tray host at all the item is still built and a warning is logged.
// Main thread only, after gtk_init.
#pragma once

#include <memory>

#include "status_item.h"

namespace kavro::tray {

// An XEmbed system tray owns the _NET_SYSTEM_TRAY_S<n> selection of the
// default screen (X11 displays only).
bool xembed_tray_present();
// A StatusNotifier watcher owns its name on the session bus.
bool status_notifier_host_present();

Result<std::unique_ptr<StatusItem>> make_gtk_status_icon(const StatusItemConfig& config, StatusItemHandlers handlers);
Result<std::unique_ptr<StatusItem>> make_app_indicator(const StatusItemConfig& config, StatusItemHandlers handlers);

// The factory tray::init uses in the program.
Result<std::unique_ptr<StatusItem>> make_system_status_item(const StatusItemConfig& config,
                                                            StatusItemHandlers handlers);

}  // namespace kavro::tray
