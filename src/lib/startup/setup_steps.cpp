#include "setup_steps.h"

namespace kavro::startup {

// The logs module installs its panic hook here.
Result<void> install_panic_hook(shell::App&, const AppPaths&) { return {}; }

// The tray module builds the status item here.
Result<void> init_status_item(shell::App&, const AppPaths&) { return {}; }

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
