// The monitors of the default GDK display in system order, in physical
// pixels, with their work areas. Main thread only, after gtk_init.
#pragma once

#include <vector>

#include "lib/core/error.h"
#include "tray/screen_geometry.h"

namespace kavro::tray {

Result<std::vector<MonitorInfo>> desktop_monitors();

}  // namespace kavro::tray
