// The floating focus window "focus-float": opened or closed by one toggle and
// placed at the top right of the screen that holds the main window.
// FloatHost is the seam to the application's windows; everything here runs
// on the main thread (the command hands itself over to it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/core/error.h"
#include "tray/screen_geometry.h"

namespace kavro::focus_float {

using tray::MonitorInfo;
using tray::PixelPoint;
using tray::PixelSize;

inline constexpr std::string_view kFloatLabel = "focus-float";
inline constexpr std::string_view kMainLabel = "main";

// The window's attributes; anything not listed keeps the shell's default.
struct FloatWindowSpec {
  std::string label{kFloatLabel};
  std::string url = "index.html?window=focus-float";
  std::string title = "专注";
  int width = 340;  // inner size, logical
  int height = 156;
  bool resizable = false;
  bool decorations = false;
  bool transparent = true;
  bool always_on_top = true;
  bool focused = true;
  bool shadow = true;
  bool visible = true;
};

class FloatHost {
 public:
  virtual ~FloatHost() = default;
  virtual bool has_window(std::string_view label) = 0;
  virtual Result<void> close(std::string_view label) = 0;
  virtual Result<void> create(const FloatWindowSpec& window_spec) = 0;
  // The monitor that holds the window; a failed query counts as none.
  virtual std::optional<MonitorInfo> current_monitor(std::string_view label) = 0;
  virtual Result<std::optional<MonitorInfo>> primary_monitor() = 0;
  virtual Result<PixelSize> outer_size(std::string_view label) = 0;  // physical
  virtual Result<void> move(std::string_view label, PixelPoint outer_position) = 0;
};

// Top right of the monitor's full rectangle with a margin of 16 scaled
// pixels; never left of the monitor's left edge. Pure.
PixelPoint top_right_position(const MonitorInfo& monitor, std::int32_t window_width);

// Moves "focus-float" to the top right of the main window's monitor, else of
// the primary one; success without a move when there is neither.
Result<void> place_top_right(FloatHost& host);

// True when it opened the window, false when it closed it. Placement errors
// are swallowed: the window then stays where the system put it.
Result<bool> focus_float_toggle(FloatHost& host);

}  // namespace kavro::focus_float
