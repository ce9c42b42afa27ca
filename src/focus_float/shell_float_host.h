// FloatHost over our shell's App, and the focus_float_toggle command body,
// which hands the toggle to the main thread and waits for it.
// ShellFloatHost: main thread only; the command: any thread.
#pragma once

#include "focus_float/focus_float.h"
#include "lib/core/command.h"
#include "shell/shell.h"

namespace kavro::focus_float {

class ShellFloatHost final : public FloatHost {
 public:
  explicit ShellFloatHost(shell::App& app) : app_(app) {}

  bool has_window(std::string_view label) override;
  Result<void> close(std::string_view label) override;
  Result<void> create(const FloatWindowSpec& window_spec) override;
  std::optional<MonitorInfo> current_monitor(std::string_view label) override;
  Result<std::optional<MonitorInfo>> primary_monitor() override;
  Result<PixelSize> outer_size(std::string_view label) override;
  Result<void> move(std::string_view label, PixelPoint outer_position) override;

 private:
  shell::App& app_;
};

// The floating window's attributes as the shell creates it.
shell::WindowSpec float_window_spec(const FloatWindowSpec& window_spec);

// No arguments; answers true (opened) or false (closed).
CommandReply focus_float_toggle_command(std::string_view args_json);

}  // namespace kavro::focus_float
