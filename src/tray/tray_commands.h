// The tray's IPC command bodies (tray_set_title, tray_open_main,
// tray_hide_panel, tray_quit) and the automation-only activation, over the
// process's one Tray, which start-up installs. Main thread only (all are
// sync commands).
#pragma once

#include <memory>
#include <string_view>

#include "lib/core/command.h"
#include "tray/tray.h"

namespace kavro::tray {

// Start-up hands the built tray over before the first command can arrive;
// null uninstalls it (tests, shutdown).
void install_tray(std::unique_ptr<Tray> tray);
Tray* current_tray();

// {"title": text | null | missing}
CommandReply tray_set_title_command(std::string_view args_json);
// {"page": text | null | missing}
CommandReply tray_open_main_command(std::string_view args_json);
CommandReply tray_hide_panel_command(std::string_view args_json);
CommandReply tray_quit_command(std::string_view args_json);

// Only under --automation: acts as a left click on the status item whose
// icon is at {"rect": {"x","y","width","height"}} (physical pixels), or at
// no known place when "rect" is missing or null.
inline constexpr std::string_view kAutomationActivateCommand = "tray_automation_activate";
CommandReply tray_automation_activate_command(std::string_view args_json);

}  // namespace kavro::tray
