// The web processes inherit the host's environment; the allocator settings
// that make their large IPC buffers cheap are put there, and only there:
// other programs the host starts (the browser, the file manager, a restart)
// must not get them. Main thread, before the first web view is made.
#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

namespace kavro::child_environment {

// Sets the web process allocator variables the user has not set, and
// remembers which ones this call set.
void prepare_for_web_processes();

// The variables prepare_for_web_processes() set in this process.
std::vector<std::string> set_for_web_processes();

// A launch context (caller unrefs) for other programs: without those variables.
GAppLaunchContext* launch_context_for_other_programs();

// Removes those variables from this process, before it executes itself again.
void clear_for_exec();

}  // namespace kavro::child_environment
