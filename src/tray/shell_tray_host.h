// TrayHost over our shell's App: windows by label, app-wide events and the
// exit request, with the shell's logical pixels turned into physical ones.
// The full monitor list comes from a separate source (GDK in the program).
// Main thread only.
#pragma once

#include <functional>

#include "shell/shell.h"
#include "tray/tray_host.h"

namespace kavro::tray {

using MonitorSource = std::function<Result<std::vector<MonitorInfo>>()>;

// A shell monitor (logical) in physical pixels.
MonitorInfo to_physical(const shell::Monitor& monitor);

class ShellTrayHost final : public TrayHost {
 public:
  ShellTrayHost(shell::App& app, MonitorSource monitors);

  bool has_window(std::string_view label) override;
  Result<bool> is_visible(std::string_view label) override;
  Result<void> show(std::string_view label) override;
  Result<void> hide(std::string_view label) override;
  Result<void> unminimize(std::string_view label) override;
  Result<void> focus(std::string_view label) override;
  Result<double> scale_factor(std::string_view label) override;
  Result<PixelSize> outer_size(std::string_view label) override;
  Result<void> move(std::string_view label, PixelPoint outer_position) override;
  Result<std::vector<MonitorInfo>> monitors() override;
  std::optional<MonitorInfo> primary_monitor() override;
  Result<void> emit(std::string_view event, std::string_view payload_json) override;
  void request_exit(int code) override;

 private:
  Result<shell::Window*> window(std::string_view label);
  shell::App& app_;
  MonitorSource monitors_;
};

}  // namespace kavro::tray
