/*
 * Placing the panel turns the icon rectangle into physical pixels, finds the monitor under the
 * icon's centre and sets the panel below or above it, then clamps it into that monitor. Without an
 * icon it uses the top right of the primary work area, or of the first listed monitor. Both paths
 * convert the panel size to the target monitor's scale and round only at the end. No result means
 * the panel stays where it is.
 */
#include "tray/panel_placement.h"

#include <algorithm>

namespace kavro::tray {
namespace {

// x = min(hi, max(lo, x)) only when the range is not inverted.
double clamp_if_room(double value, double lo, double hi) { return hi >= lo ? std::min(hi, std::max(lo, value)) : value; }

// Right and bottom edges are exclusive, so a point on a shared edge belongs to one monitor only.
// The sums are done in double so that x + width cannot overflow int32.
bool contains(const PixelRect& r, double x, double y) {
  return r.x <= x && x < static_cast<double>(r.x) + r.width && r.y <= y && y < static_cast<double>(r.y) + r.height;
}

// With no icon rectangle the panel sits at the top right of the work area.
std::optional<PixelPoint> place_without_icon(const PanelPlacementInput& in, double w, double s) {
  std::optional<MonitorInfo> target = in.primary;
  if (!target && in.monitors && !in.monitors->empty()) target = in.monitors->front();
  if (!target) return std::nullopt;
  const PixelRect& wa = target->work_area;
  double width = w / s * target->scale;
  double lo = wa.x + kPanelMargin;
  // When the panel is wider than the work area, the left margin wins.
  double x = std::max(lo, wa.x + static_cast<double>(wa.width) - width - kPanelMargin);
  double y = wa.y + kPanelGap;
  return PixelPoint{round_to_i32(x), round_to_i32(y)};
}

}  // namespace

std::optional<PixelPoint> place_panel(const PanelPlacementInput& in) {
  if (!in.panel_size) return std::nullopt;
  // The scale is a divisor below, so zero or less becomes 1.
  const double s = in.panel_scale > 0 ? in.panel_scale : 1.0;
  const double w = in.panel_size->width;
  const double h = in.panel_size->height;
  if (!in.icon) return place_without_icon(in, w, s);

  const double factor = in.icon->logical ? s : 1.0;
  const double px = in.icon->x * factor, py = in.icon->y * factor;
  const double iw = in.icon->width * factor, ih = in.icon->height * factor;
  const double cx = px + iw / 2, cy = py + ih / 2;

  const MonitorInfo* monitor = nullptr;
  if (in.monitors) {
    for (const auto& m : *in.monitors) {
      if (contains(m.frame, cx, cy)) {
        monitor = &m;
        break;
      }
    }
  }

  double x, y;
  if (monitor) {
    const PixelRect& f = monitor->frame;
    const PixelRect& wa = monitor->work_area;
    const double w2 = w / s * monitor->scale;
    const double h2 = h / s * monitor->scale;
    x = cx - w2 / 2;
    y = cy < f.y + f.height / 2.0 ? py + ih + kPanelGap : py - h2 - kPanelGap;
    x = clamp_if_room(x, wa.x + kPanelMargin, wa.x + static_cast<double>(wa.width) - w2 - kPanelMargin);
    // The lower bound is the frame's top, not the work area's: under a 32 px bar, a 24 px icon at
    // y = 0 still gives y = 30.
    y = clamp_if_room(y, f.y + kPanelGap, wa.y + static_cast<double>(wa.height) - h2 - kPanelGap);
  } else {
    x = cx - w / 2;
    y = py + ih + kPanelGap;
  }
  return PixelPoint{round_to_i32(x), round_to_i32(y)};
}

}  // namespace kavro::tray
