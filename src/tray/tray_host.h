// What the tray needs from the application: windows by label, monitors,
// app-wide events and the exit request. An adapter over the shell's App
// implements it in the program; tests use an in-memory one. Geometry is in
// physical pixels. Main thread only.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "lib/core/error.h"
#include "tray/screen_geometry.h"

namespace kavro::tray {

class TrayHost {
 public:
  virtual ~TrayHost() = default;

  virtual bool has_window(std::string_view label) = 0;
  virtual Result<bool> is_visible(std::string_view label) = 0;
  virtual Result<void> show(std::string_view label) = 0;
  virtual Result<void> hide(std::string_view label) = 0;
  virtual Result<void> unminimize(std::string_view label) = 0;
  virtual Result<void> focus(std::string_view label) = 0;
  virtual Result<double> scale_factor(std::string_view label) = 0;
  virtual Result<PixelSize> outer_size(std::string_view label) = 0;
  virtual Result<void> move(std::string_view label, PixelPoint outer_position) = 0;

  // In the order the system lists them.
  virtual Result<std::vector<MonitorInfo>> monitors() = 0;
  virtual std::optional<MonitorInfo> primary_monitor() = 0;

  // An app-wide event; `payload_json` is JSON text.
  virtual Result<void> emit(std::string_view event, std::string_view payload_json) = 0;
  // Ends the event loop; the process then exits with `code`.
  virtual void request_exit(int code) = 0;
};

}  // namespace kavro::tray
