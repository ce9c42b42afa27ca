// The status item and its drop-down panel: builds the item with its menu,
// toggles and places the "tray-panel" window on a left click, switches the
// icon and title for a running focus timer, and brings "main" forward.
// One Tray per process, owned by start-up; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lib/core/error.h"
#include "tray/panel_show_guard.h"
#include "tray/status_item.h"
#include "tray/tray_host.h"

namespace kavro::tray {

inline constexpr std::string_view kStatusItemId = "ziruvivuvu-tray";
inline constexpr std::string_view kTooltip = "番茄钟";
inline constexpr std::string_view kMenuShowMain = "tray-show-main";
inline constexpr std::string_view kMenuQuit = "tray-quit";
inline constexpr std::string_view kMainLabel = "main";
inline constexpr std::string_view kPanelLabel = "tray-panel";
inline constexpr std::string_view kPanelShownEvent = "tray-panel-shown";
inline constexpr std::string_view kNavigateEvent = "tray-navigate";
inline constexpr std::string_view kMainMissing = "主窗口不存在";
inline constexpr std::string_view kItemMissing = "托盘图标未初始化";

// Shows, unminimises and focuses "main", then hides "tray-panel"; fails with
// "主窗口不存在" without a main window. The one form of this step: the menu,
// tray_open_main, a second launch and a reopen all come here.
Result<void> show_main_window(TrayHost& host);

// Milliseconds of CLOCK_MONOTONIC.
std::uint64_t monotonic_ms();

// When the panel last hid itself on focus loss, on the tray's clock; none:
// never. Start-up's window policy records it in the program.
using AutoHideSource = std::function<std::optional<std::uint64_t>()>;

class Tray {
 public:
  explicit Tray(TrayHost& host, std::function<std::uint64_t()> clock_ms = monotonic_ms);
  // The program's form: the tray keeps its host.
  explicit Tray(std::unique_ptr<TrayHost> host, std::function<std::uint64_t()> clock_ms = monotonic_ms);
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  // Builds the status item with the idle icon, the tooltip and the menu.
  Result<void> init(const StatusItemFactory& factory);

  void handle_menu(std::string_view menu_id);
  void handle_event(const StatusItemEvent& event);
  // Hides a visible panel, else places, shows and focuses it.
  void toggle_panel(const std::optional<IconRect>& icon);
  // The panel lost focus: it hides itself, and the guard starts. Used when
  // no AutoHideSource is set.
  void on_panel_focus_lost();
  // Reads the auto-hide time from elsewhere (start-up's window policy).
  void set_auto_hide_source(AutoHideSource source) { auto_hide_source_ = std::move(source); }

  Result<void> show_main_window();
  Result<void> set_title(const std::optional<std::string>& title);
  Result<void> open_main(const std::optional<std::string>& page);
  Result<void> hide_panel();
  void quit();

  StatusItem* status_item() { return item_.get(); }
  bool timer_active() const { return timer_active_; }

 private:
  std::unique_ptr<TrayHost> owned_host_;
  TrayHost& host_;
  std::function<std::uint64_t()> clock_ms_;
  std::unique_ptr<StatusItem> item_;
  PanelShowGuard guard_;
  AutoHideSource auto_hide_source_;
  bool timer_active_ = false;
  // The title the item shows; each window holding the running timer sets it every second.
  std::optional<std::optional<std::string>> title_;
};

}  // namespace kavro::tray
