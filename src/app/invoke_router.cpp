#include "app/invoke_router.h"

#include "shell/shell_commands.h"

namespace kavro::startup {

void route_invoke(shell::App& app, dispatch::Dispatcher& dispatcher, shell::Window& caller, bool local_page,
                  std::string_view name, std::string args_json, std::function<void(CommandReply)> resolve) {
  if (name.starts_with("plugin:")) {
    resolve(shell::run_shell_command(app, caller, local_page, name, args_json));
    return;
  }
  // The program's own commands are open to every window.
  if (!dispatcher.handle(name, std::move(args_json), resolve))
    resolve(CommandReply::failure(dispatch::command_not_found(name)));
}

}  // namespace kavro::startup
