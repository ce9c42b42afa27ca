// The application context assembled once at start-up, on a thread of its own
// with an 8 MiB stack: the windows to create, the folders, and a check that
// the embedded web build holds the page. Built before the loop; read-only after.
#pragma once

#include <vector>

#include "lib/core/app_paths.h"
#include "lib/core/error.h"
#include "shell/shell.h"

namespace kavro::startup {

struct AppContext {
  std::vector<shell::WindowSpec> windows;  // created when the loop is ready
  AppPaths paths;
};

// Pure construction from the compiled-in configuration and the catalogue.
Result<AppContext> build_app_context();

// A window definition of the configuration as the shell takes it.
shell::WindowSpec window_spec_for(std::string_view label);

// Runs build_app_context on a thread with an 8 MiB stack and waits for it. A
// thread that cannot be made is fatal; a failed build prints to stderr and
// ends the process with status 101.
AppContext build_app_context_on_big_stack();

}  // namespace kavro::startup
