// The table of the program's own IPC commands, wired to the modules that run
// their bodies. Wiring a module is one line in command_table.cpp. Constants;
// any thread.
#pragma once

#include <span>
#include <string_view>

#include "lib/dispatch/command_spec.h"

namespace kavro::startup {

// All 22 commands.
std::span<const dispatch::CommandSpec> command_table();

// The 22 and, for --automation only, tray_automation_activate (a left click
// on the status item at a given rectangle, for tests without a tray).
std::span<const dispatch::CommandSpec> automation_command_table();

// The body of desktop_app_info: {"version","platform","arch"}.
CommandReply desktop_app_info(const dispatch::CommandEnv& env, std::string_view args_json);

}  // namespace kavro::startup
