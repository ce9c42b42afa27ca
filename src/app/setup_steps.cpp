#include "app/setup_steps.h"

#include "app/window_policy.h"
#include "logging/panic_hook.h"
#include "tray/tray_setup.h"

namespace kavro::startup {

// From here on an abnormal end leaves a panic record in the log folder.
Result<void> install_panic_hook(shell::App&, const AppPaths& paths) {
  logging::install_panic_hook(paths);
  return {};
}

// The status item reads the panel's auto-hide time from the window policy.
Result<void> init_status_item(shell::App& app, const AppPaths&) {
  return tray::init(app, monotonic_ms, []() -> std::optional<std::uint64_t> {
    std::uint64_t hidden = last_auto_hide_ms();
    if (hidden == 0) return std::nullopt;
    return hidden;
  });
}

std::span<const SetupStep> default_setup_steps() {
  static constexpr SetupStep steps[] = {
      {"panic hook", &install_panic_hook},
      {"status item", &init_status_item},
  };
  return steps;
}

Result<void> setup_app(shell::App& app, const AppPaths& paths, std::span<const SetupStep> steps) {
  for (const auto& step : steps) {
    if (auto done = step.run(app, paths); !done) return done;
  }
  return {};
}

}  // namespace kavro::startup
