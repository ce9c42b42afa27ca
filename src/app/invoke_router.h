// Routes one invocation from a page: "plugin:..." keys to the shell's own
// commands (allowlist-checked), other names to the dispatcher, and answers
// "Command {name} not found" for the rest. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "lib/dispatch/dispatcher.h"
#include "shell/shell.h"

namespace kavro::startup {

void route_invoke(shell::App& app, dispatch::Dispatcher& dispatcher, shell::Window& caller, bool local_page,
                  std::string_view name, std::string args_json, std::function<void(CommandReply)> resolve);

}  // namespace kavro::startup
