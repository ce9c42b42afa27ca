/*
 * Connects the status item to the program's windows through TrayHost. Clicks and menu choices
 * arrive through the handlers that init gives the item, and end in toggle_panel, show_main_window
 * or an exit request. Titles arrive through set_title, which also picks the icon and needs a
 * successful init first. Host failures while toggling the panel are dropped, whereas the methods
 * returning a Result pass on those that matter to the caller.
 */
#include "tray/tray.h"

#include <time.h>

#include "lib/core/command.h"
#include "tray/tray_icons.h"

namespace kavro::tray {

std::uint64_t monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // 2 s and 500,000,000 ns give 2500.
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000ULL + static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000ULL;
}

Tray::Tray(TrayHost& host, std::function<std::uint64_t()> clock_ms) : host_(host), clock_ms_(std::move(clock_ms)) {}

// host_ is bound to the object owned_host_ holds, so owned_host_ must stay declared before host_
// in the class: members are initialised in declaration order. `host` must not be null.
Tray::Tray(std::unique_ptr<TrayHost> host, std::function<std::uint64_t()> clock_ms)
    : owned_host_(std::move(host)), host_(*owned_host_), clock_ms_(std::move(clock_ms)) {}

Result<void> Tray::init(const StatusItemFactory& factory) {
  StatusItemConfig config{
      .id = std::string(kStatusItemId),
      .tooltip = std::string(kTooltip),
      .menu = {{std::string(kMenuShowMain), "打开主窗口"}, {std::string(kMenuQuit), "退出卡沃zu"}},
      .icon_png = idle_icon_png(),
  };
  // The handlers capture `this`. That holds because Tray can be neither copied nor moved and owns
  // the item.
  StatusItemHandlers handlers{
      .on_menu = [this](std::string_view id) { handle_menu(id); },
      .on_event = [this](const StatusItemEvent& event) { handle_event(event); },
  };
  auto item = factory(config, std::move(handlers));
  if (!item) return std::unexpected(item.error());
  item_ = std::move(*item);
  // The new item already carries the idle icon. Forgetting the old title makes the call below
  // reach the item rather than be skipped as a repeat.
  timer_active_ = false;
  title_.reset();
  return set_title(std::nullopt);
}

void Tray::handle_menu(std::string_view menu_id) {
  if (menu_id == kMenuShowMain) {
    (void)show_main_window();
  } else if (menu_id == kMenuQuit) {
    host_.request_exit(0);
  }
}

void Tray::handle_event(const StatusItemEvent& event) {
  // Acting on the release alone makes one press and release toggle once.
  if (event.kind == StatusItemEventKind::Click && event.button == MouseButton::Left && event.state == ButtonState::Up)
    toggle_panel(event.rect);
}

void Tray::toggle_panel(const std::optional<IconRect>& icon) {
  if (!host_.has_window(kPanelLabel)) return;
  // A failed query counts as hidden, so the click still tries to show the panel.
  auto visible = host_.is_visible(kPanelLabel);
  if (visible && *visible) {
    (void)host_.hide(kPanelLabel);
    return;
  }
  // A click on the icon can take focus from an open panel and hide it before the click arrives
  // here. The guard weighs that hide against the present time, so both must come from the same
  // clock.
  auto last_hide = auto_hide_source_ ? auto_hide_source_() : guard_.last_auto_hide();
  if (!PanelShowGuard::allows_show(last_hide, clock_ms_())) return;

  PanelPlacementInput input;
  input.icon = icon;
  input.panel_scale = host_.scale_factor(kPanelLabel).value_or(1.0);
  if (auto size = host_.outer_size(kPanelLabel)) input.panel_size = *size;
  // Without a size no place can be computed, and the panel is shown where it already is.
  if (input.panel_size) {
    if (auto monitors = host_.monitors()) input.monitors = std::move(*monitors);
    if (!icon) input.primary = host_.primary_monitor();
    if (auto position = place_panel(input)) (void)host_.move(kPanelLabel, *position);
  }
  (void)host_.show(kPanelLabel);
  (void)host_.focus(kPanelLabel);
  (void)host_.emit(kPanelShownEvent, "null");
}

void Tray::on_panel_focus_lost() {
  guard_.record_auto_hide(clock_ms_());
  (void)host_.hide(kPanelLabel);
}

Result<void> show_main_window(TrayHost& host) {
  if (!host.has_window(kMainLabel)) return fail(std::string(kMainMissing));
  // A failure to show or focus "main" returns early and leaves the panel as it was; a failed
  // unminimise is ignored.
  if (auto shown = host.show(kMainLabel); !shown) return shown;
  (void)host.unminimize(kMainLabel);
  if (auto focused = host.focus(kMainLabel); !focused) return focused;
  if (host.has_window(kPanelLabel)) (void)host.hide(kPanelLabel);
  return {};
}

Result<void> Tray::show_main_window() { return tray::show_main_window(host_); }

Result<void> Tray::set_title(const std::optional<std::string>& title) {
  if (!item_) return fail(std::string(kItemMissing));
  // An empty title counts as not running, like no title.
  const bool running = title && !title->empty();
  // The icon changes only when this state flips: "25:00" followed by "24:59" sets it once. If
  // set_icon fails, the flag keeps its old value and the next call tries again.
  if (running != timer_active_) {
    if (auto set = item_->set_icon(running ? running_icon_png() : idle_icon_png()); !set) return set;
    timer_active_ = running;
  }
  // The same title again (another window's copy of the same second) changes nothing on the item.
  if (title_.has_value() && *title_ == title) return {};
  // The item length and image position have no form on Linux trays.
  auto set = item_->set_title(title);
  // Remembered only on success, so a title that failed is sent again next time.
  if (set) title_ = title;
  return set;
}

Result<void> Tray::open_main(const std::optional<std::string>& page) {
  if (auto shown = show_main_window(); !shown) return shown;
  if (page && host_.has_window(kMainLabel)) (void)host_.emit(kNavigateEvent, json_quote(*page));
  return {};
}

Result<void> Tray::hide_panel() {
  // A missing panel is already as good as hidden, so this succeeds.
  if (!host_.has_window(kPanelLabel)) return {};
  return host_.hide(kPanelLabel);
}

void Tray::quit() { host_.request_exit(0); }

}  // namespace kavro::tray
