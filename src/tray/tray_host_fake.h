// An in-memory TrayHost for tests: windows by label with visibility, size
// and position, monitors, a journal of every call and injectable failures.
// Test thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tray/tray_host.h"

namespace kavro::tray {

struct FakeWindow {
  bool visible = false;
  bool minimized = false;
  bool focused = false;
  std::optional<double> scale = 1.0;        // none: unreadable
  std::optional<PixelSize> size = PixelSize{340, 580};
  std::optional<PixelPoint> position = std::nullopt;
  std::map<std::string, std::string> fail = {};  // operation name -> error text
};

class FakeTrayHost final : public TrayHost {
 public:
  std::map<std::string, FakeWindow, std::less<>> windows;
  std::optional<std::vector<MonitorInfo>> monitor_list = std::vector<MonitorInfo>{};
  std::optional<MonitorInfo> primary;
  std::vector<std::string> journal;  // "show main", "emit tray-panel-shown null", ...
  std::optional<int> exit_code;

  bool has_window(std::string_view label) override { return windows.contains(label); }
  Result<bool> is_visible(std::string_view label) override;
  Result<void> show(std::string_view label) override;
  Result<void> hide(std::string_view label) override;
  Result<void> unminimize(std::string_view label) override;
  Result<void> focus(std::string_view label) override;
  Result<double> scale_factor(std::string_view label) override;
  Result<PixelSize> outer_size(std::string_view label) override;
  Result<void> move(std::string_view label, PixelPoint outer_position) override;
  Result<std::vector<MonitorInfo>> monitors() override;
  std::optional<MonitorInfo> primary_monitor() override { return primary; }
  Result<void> emit(std::string_view event, std::string_view payload_json) override;
  void request_exit(int code) override;

  // Journal entries that start with `prefix`.
  std::vector<std::string> entries(std::string_view prefix) const;

 private:
  Result<FakeWindow*> window(std::string_view op, std::string_view label);
};

}  // namespace kavro::tray
