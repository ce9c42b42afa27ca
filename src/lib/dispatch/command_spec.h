// What the dispatcher knows of a command: name, mode, arguments and the body
// that runs it. The table itself is wired at the top (app/command_table.cpp),
// so the dispatcher depends on no module it dispatches to. Constants; any thread.
#pragma once

#include <span>
#include <stop_token>
#include <string_view>

#include "lib/core/app_paths.h"
#include "lib/core/command.h"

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

// Exact, case-sensitive lookup; null when the name is not in `table`.
const CommandSpec* find_command(std::span<const CommandSpec> table, std::string_view name);

}  // namespace kavro::dispatch
