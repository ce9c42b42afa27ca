// The table of the program's own IPC commands: name, mode, arguments and the
// module function that runs the body. Wiring a module is one line in
// command_table.cpp. Constants; any thread.
#pragma once

#include <span>
#include <stop_token>
#include <string_view>

#include "app_paths.h"
#include "command.h"

namespace kavro::dispatch {

// What bodies may need besides their arguments; fixed once start-up has
// resolved it and shared read-only by every thread.
struct CommandEnv {
  AppPaths paths;
  // Requested when the program quits: long bodies (network exchanges) end early.
  std::stop_token stop = {};
};

// A module's command: raw JSON text of the arguments object in, reply out.
using CommandBody = CommandReply (*)(const CommandEnv& env, std::string_view args_json);

enum class Mode { Sync, Async };

enum class ArgKind { String, OptionalString, Array, Record };

struct ArgSpec {
  std::string_view key;
  ArgKind kind;
  std::string_view record = {};  // record name, for ArgKind::Record
};

struct CommandSpec {
  std::string_view name;
  Mode mode;
  std::span<const ArgSpec> args;
  CommandBody body;  // null until the module that owns the body is wired
};

// All 22 commands.
std::span<const CommandSpec> command_table();

// The 22 and, for --automation only, tray_automation_activate (a left click
// on the status item at a given rectangle, for tests without a tray).
std::span<const CommandSpec> automation_command_table();

// Exact, case-sensitive lookup; null when the name is not in `table`.
const CommandSpec* find_command(std::span<const CommandSpec> table, std::string_view name);

// The body of desktop_app_info: {"version","platform","arch"}.
CommandReply desktop_app_info(const CommandEnv& env, std::string_view args_json);

}  // namespace kavro::dispatch
