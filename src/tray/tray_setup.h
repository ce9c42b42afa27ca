// What start-up calls: tray::init in the setup step, and the two hooks of
// the window policy (the panel losing focus, bringing "main" forward).
// Main thread only.
#pragma once

#include "lib/core/error.h"
#include "shell/shell.h"
#include "tray/shell_tray_host.h"
#include "tray/status_item.h"
#include "tray/tray.h"

namespace kavro::tray {

// Builds the process's Tray over `app` with the desktop's status item and
// installs it for the tray commands. Fails only when the item cannot be
// built; a desktop without a tray host is a warning.
Result<void> init(shell::App& app);
// With the clock and the auto-hide time of start-up's window policy.
Result<void> init(shell::App& app, std::function<std::uint64_t()> clock_ms, AutoHideSource last_auto_hide);
// The same with another status item (start-up tests pass the fake's).
Result<void> init(shell::App& app, std::function<std::uint64_t()> clock_ms, AutoHideSource last_auto_hide,
                  const StatusItemFactory& factory, MonitorSource monitors);

// "tray-panel" lost focus: it hides itself and starts the 250 ms guard.
void panel_focus_lost();

// Shows, unminimises and focuses "main" and hides the panel ("主窗口不存在"
// when there is no main window), through the tray when it is built.
Result<void> show_main_window(shell::App& app);

// True while some tray shows the status item (false before it is built).
bool status_item_shown_in_tray();

}  // namespace kavro::tray
