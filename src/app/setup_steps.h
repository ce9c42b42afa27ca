// The setup step that runs once the configured windows exist: the panic
// hook first, then the status item. Each step is a hook that its module
// fills in; the first failure ends start-up. Main thread only.
#pragma once

#include <span>
#include <string_view>

#include "lib/core/app_paths.h"
#include "lib/core/error.h"
#include "shell/shell.h"

namespace kavro::startup {

struct SetupStep {
  std::string_view name;
  Result<void> (*run)(shell::App& app, const AppPaths& paths);
};

// Hook of the log files: from here on a crash leaves a panic record.
Result<void> install_panic_hook(shell::App& app, const AppPaths& paths);
// Hook of the status item and its menu; a failure here ends start-up.
Result<void> init_status_item(shell::App& app, const AppPaths& paths);

// install_panic_hook, then init_status_item.
std::span<const SetupStep> default_setup_steps();

// Runs the steps in order and stops at the first failure.
Result<void> setup_app(shell::App& app, const AppPaths& paths,
                       std::span<const SetupStep> steps = default_setup_steps());

}  // namespace kavro::startup
