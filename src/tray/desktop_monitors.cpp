/*
 * Lists the default display's monitors, multiplying GDK's logical coordinates by each monitor's
 * scale factor; having no display is an error.
 */
#include "tray/desktop_monitors.h"

#include <gtk/gtk.h>

namespace kavro::tray {

Result<std::vector<MonitorInfo>> desktop_monitors() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return fail("no display");
  std::vector<MonitorInfo> out;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* m = gdk_display_get_monitor(display, i);
    GdkRectangle g{}, w{};
    gdk_monitor_get_geometry(m, &g);
    gdk_monitor_get_workarea(m, &w);
    const int s = gdk_monitor_get_scale_factor(m);
    // At scale 2, a logical 1280 x 720 becomes 2560 x 1440.
    out.push_back({{g.x * s, g.y * s, g.width * s, g.height * s},
                   {w.x * s, w.y * s, w.width * s, w.height * s},
                   static_cast<double>(s)});
  }
  return out;
}

}  // namespace kavro::tray
