/*
 * Tries the updater's commands first, then the "plugin:" prefix, then the dispatcher. The order
 * decides overlaps: an updater name that starts with "plugin:" goes to the updater when there is
 * one, and to the shell commands otherwise.
 */
#include "app/invoke_router.h"

#include "context/allowlist.h"
#include "lib/dispatch/arg_reader.h"
#include "shell/shell_commands.h"

namespace kavro::startup {

void route_invoke(shell::App& app, dispatch::Dispatcher& dispatcher, shell::Window& caller, bool local_page,
                  std::string_view name, std::string args_json, std::function<void(CommandReply)> resolve,
                  updater::UpdaterCommands* updates) {
  if (updates && updater::UpdaterCommands::handles(name)) {
    if (!context::shell_command_allowed(name, caller.label(), local_page))
      return resolve(CommandReply::failure(std::string(name) + " not allowed for window " + caller.label()));
    // Only the failure is used here; the value passed on comes from the parse below.
    if (auto scanned = args::ArgsView::scan(name, "args", args_json); !scanned)
      return resolve(CommandReply::failure(scanned.error().message));
    // With exceptions off, bad text gives a discarded value, which is_object() rejects. Empty text
    // and null both become an empty map.
    auto args = nlohmann::json::parse(args_json.empty() ? "{}" : args_json, nullptr, false);
    if (args.is_null()) args = nlohmann::json::object();
    if (!args.is_object()) return resolve(CommandReply::failure(invalid_args(name, "args", "expected a map")));
    updates->handle(app, caller, name, args, std::move(resolve));
    return;
  }
  if (name.starts_with("plugin:")) {
    resolve(shell::run_shell_command(app, caller, local_page, name, args_json));
    return;
  }
  // The program's own commands are open to every window.
  if (!dispatcher.handle(name, std::move(args_json), resolve))
    resolve(CommandReply::failure(dispatch::command_not_found(name)));
}

}  // namespace kavro::startup
