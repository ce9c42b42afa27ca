/*
 * Converts computed coordinates to int32 so that no input, however large or undefined, reaches an
 * invalid cast.
 */
#include "tray/screen_geometry.h"

#include <cmath>
#include <limits>

namespace kavro::tray {

std::int32_t round_to_i32(double value) {
  if (std::isnan(value)) return 0;
  double r = std::round(value);  // std::round rounds halves away from zero
  // The limits are tested before the cast, which also catches both infinities.
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

}  // namespace kavro::tray
