// The program's own icon: the default icon of every window (32 x 32 RGBA
// PNG, compiled in). The same drawing, at more sizes, is installed for the
// desktop entry. Static data; any thread.
#pragma once

#include <cstdint>
#include <span>

namespace kavro::context {

std::span<const std::uint8_t> window_icon_png();

}  // namespace kavro::context
