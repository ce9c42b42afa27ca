// Routes one invocation from a page: "plugin:..." keys to the shell's own
// commands (allowlist-checked), other names to the dispatcher, and answers
// "Command {name} not found" for the rest. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/dispatch/dispatcher.h"
#include "shell/shell.h"
#include "updater/updater_commands.h"

namespace kavro::startup {

// `updates` answers the updater's commands (null: they are refused as unavailable).
void route_invoke(shell::App& app, dispatch::Dispatcher& dispatcher, shell::Window& caller, bool local_page,
                  std::string_view name, std::string args_json, std::function<void(CommandReply)> resolve,
                  updater::UpdaterCommands* updates = nullptr);

}  // namespace kavro::startup
