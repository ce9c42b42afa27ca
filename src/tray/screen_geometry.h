// Plain desktop geometry shared by the tray panel and the floating window:
// physical-pixel rectangles, monitors and the one rounding rule they use.
// Value types and pure functions; any thread.
#pragma once

#include <cstdint>

namespace kavro::tray {

struct PixelPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct PixelSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// One monitor in global desktop coordinates, physical pixels.
struct MonitorInfo {
  PixelRect frame;
  PixelRect work_area;  // the frame less panels and docks
  double scale = 1.0;
  friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

// Nearest integer with halves away from zero, saturated to the int32 range;
// NaN becomes 0.
std::int32_t round_to_i32(double value);

}  // namespace kavro::tray
