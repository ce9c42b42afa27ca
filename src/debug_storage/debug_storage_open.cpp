#include "debug_storage_open.h"

#include "debug_storage_window.h"

namespace kavro::debug_storage {

shell::WindowSpec debug_storage_window_spec() {
  const auto& w = kDebugStorageWindow;
  shell::WindowSpec window_spec;
  window_spec.label = std::string(w.label);
  window_spec.url = std::string(w.url);
  window_spec.title = std::string(w.title);
  window_spec.size = {w.size.width, w.size.height};
  if (w.min_size) window_spec.min_size = shell::Size{w.min_size->width, w.min_size->height};
  return window_spec;
}

CommandReply debug_storage_open(shell::App& app) {
  CommandReply reply = CommandReply::null();
  shell::run_on_main(app, [&] {
    if (shell::Window* existing = app.find_window(kDebugStorageWindow.label)) {
      existing->show();
      existing->set_focus();
      return;
    }
    if (auto created = app.create_window(debug_storage_window_spec()); !created)
      reply = CommandReply::failure("打开数据窗口失败: " + created.error().message);
  });
  return reply;
}

CommandReply debug_storage_open() {
  shell::App* app = shell::current_app();
  if (!app) return CommandReply::failure("打开数据窗口失败: no application");
  return debug_storage_open(*app);
}

}  // namespace kavro::debug_storage
