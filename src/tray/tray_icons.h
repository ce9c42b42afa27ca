// The status item's two icons, PNG bytes drawn at build time by
// icons/draw_tray_icons.cpp: idle (no title) and running (title shown).
// Static data; any thread.
#pragma once

#include <cstdint>
#include <span>

namespace kavro::tray {

std::span<const std::uint8_t> idle_icon_png();
std::span<const std::uint8_t> running_icon_png();

}  // namespace kavro::tray
