/*
 * Builds a Tray, hands it to install_tray() and reaches it again through current_tray(). The
 * shorter init() overloads fill in defaults and end in the longest one. The hooks below it also
 * cope with no Tray being installed.
 */
#include "tray/tray_setup.h"

#include "tray/desktop_monitors.h"
#include "tray/shell_tray_host.h"
#include "tray/status_item_system.h"
#include "tray/tray_commands.h"

namespace kavro::tray {

Result<void> init(shell::App& app) { return init(app, monotonic_ms, nullptr); }

Result<void> init(shell::App& app, std::function<std::uint64_t()> clock_ms, AutoHideSource last_auto_hide) {
  return init(app, std::move(clock_ms), std::move(last_auto_hide), make_system_status_item, desktop_monitors);
}

Result<void> init(shell::App& app, std::function<std::uint64_t()> clock_ms, AutoHideSource last_auto_hide,
                  const StatusItemFactory& factory, MonitorSource monitors) {
  auto tray = std::make_unique<Tray>(std::make_unique<ShellTrayHost>(app, std::move(monitors)), std::move(clock_ms));
  // Without a source the Tray goes by the hide time it notes itself.
  if (last_auto_hide) tray->set_auto_hide_source(std::move(last_auto_hide));
  if (auto built = tray->init(factory); !built) return built;
  // Reached only after a successful build, so a failed one leaves no half-built Tray installed.
  install_tray(std::move(tray));
  return {};
}

void panel_focus_lost() {
  if (Tray* tray = current_tray()) tray->on_panel_focus_lost();
}

Result<void> show_main_window(shell::App& app) {
  if (Tray* tray = current_tray()) return tray->show_main_window();
  ShellTrayHost host(app, nullptr);
  return show_main_window(host);
}

bool status_item_shown_in_tray() {
  Tray* tray = current_tray();
  return tray && tray->status_item() && tray->status_item()->shown_in_tray();
}

}  // namespace kavro::tray
