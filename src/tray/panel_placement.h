// Where the tray panel goes when the status item is activated: centred under
// (or over) the icon, kept inside the icon's monitor. A pure function of its
// inputs so every case can be tested without a display. Any thread.
#pragma once

#include <optional>
#include <vector>

#include "tray/screen_geometry.h"

namespace kavro::tray {

// The icon's rectangle as the status item reports it: physical pixels, or
// logical units that are multiplied by the panel's scale factor.
struct IconRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool logical = false;
};

inline constexpr double kPanelGap = 6;     // between icon and panel, and from the monitor top
inline constexpr double kPanelMargin = 8;  // from the work area's sides

struct PanelPlacementInput {
  std::optional<IconRect> icon;            // none: the status item gives no rectangle
  double panel_scale = 1.0;                // the panel window's scale factor
  std::optional<PixelSize> panel_size;     // outer size, physical; none: unreadable
  std::optional<std::vector<MonitorInfo>> monitors;  // in system order; none: unreadable
  std::optional<MonitorInfo> primary;      // used only when there is no icon rectangle
};

// The panel's outer position, or none when the panel must not be moved.
std::optional<PixelPoint> place_panel(const PanelPlacementInput& input);

}  // namespace kavro::tray
