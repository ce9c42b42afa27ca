// The status item seam: one icon in the desktop's tray with a menu, a title
// and click events. Backends: GtkStatusIcon (XEmbed trays), AppIndicator
// (StatusNotifier hosts) and a fake for tests. The Tray owns the item; every
// call and every handler runs on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/core/error.h"
#include "tray/panel_placement.h"

namespace kavro::tray {

enum class StatusItemEventKind { Click, DoubleClick, Enter, Move, Leave };
enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Up, Down };

struct StatusItemEvent {
  StatusItemEventKind kind = StatusItemEventKind::Click;
  MouseButton button = MouseButton::Left;
  ButtonState state = ButtonState::Up;
  std::optional<IconRect> rect;  // none when the backend cannot tell where the icon is
};

struct StatusItemMenuEntry {
  std::string id;
  std::string text;
};

struct StatusItemConfig {
  std::string id;
  std::string tooltip;
  std::vector<StatusItemMenuEntry> menu;  // in this order; right click opens it
  std::span<const std::uint8_t> icon_png;
};

struct StatusItemHandlers {
  std::function<void(std::string_view menu_id)> on_menu;
  std::function<void(const StatusItemEvent&)> on_event;
};

class StatusItem {
 public:
  virtual ~StatusItem() = default;
  virtual const std::string& id() const = 0;
  // Decodes the PNG and shows it as the icon.
  virtual Result<void> set_icon(std::span<const std::uint8_t> png) = 0;
  // None removes the title; an empty text is set as an empty title.
  virtual Result<void> set_title(const std::optional<std::string>& title) = 0;
  // Where the icon is, when the backend knows (an embedded XEmbed icon).
  virtual std::optional<IconRect> icon_rect() const = 0;
  // Which backend this is, for the log and the tests ("gtk-status-icon", ...).
  virtual std::string_view backend() const = 0;
  // True while some tray shows the item, so the user can reach the panel
  // and the menu through it.
  virtual bool shown_in_tray() const = 0;
};

using StatusItemFactory =
    std::function<Result<std::unique_ptr<StatusItem>>(const StatusItemConfig&, StatusItemHandlers)>;

}  // namespace kavro::tray
