/*
 * Brings the storage window forward, or creates it when no window has its label. The overload
 * without arguments finds the current app and passes it on.
 */
#include "debug_storage/debug_storage_open.h"

#include "debug_storage/debug_storage_window.h"
#include "shell/window_definition.h"

namespace kavro::debug_storage {

shell::WindowSpec debug_storage_window_spec() { return shell::window_spec_from(kDebugStorageWindow); }

CommandReply debug_storage_open(shell::App& app) {
  // Null is the success answer; the task replaces it only if creation fails. Capturing it by
  // reference works because run_on_main waits.
  CommandReply reply = CommandReply::null();
  const bool ran = shell::run_on_main(app, [&] {
    if (shell::Window* existing = app.find_window(kDebugStorageWindow.label)) {
      existing->show();
      existing->set_focus();
      return;
    }
    if (auto created = app.create_window(debug_storage_window_spec()); !created)
      reply = CommandReply::failure("打开数据窗口失败: " + created.error().message);
  });
  // The task did not run, so the null reply would wrongly report success.
  if (!ran) return CommandReply::failure("打开数据窗口失败: the program is quitting");
  return reply;
}

CommandReply debug_storage_open() {
  shell::App* app = shell::current_app();
  if (!app) return CommandReply::failure("打开数据窗口失败: no application");
  return debug_storage_open(*app);
}

}  // namespace kavro::debug_storage
