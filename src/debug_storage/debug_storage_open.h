// debug_storage_open: shows and focuses the storage debug window, creating it
// on first use. Runs on a worker thread (async command); the window work
// itself is posted to the main thread and waited for.
#pragma once

#include "lib/core/command.h"
#include "shell/shell.h"

namespace kavro::debug_storage {

// The window as the shell creates it.
shell::WindowSpec debug_storage_window_spec();

// Uses the process's current app; fails when there is none.
CommandReply debug_storage_open();
CommandReply debug_storage_open(shell::App& app);

}  // namespace kavro::debug_storage
