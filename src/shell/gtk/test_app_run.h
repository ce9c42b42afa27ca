// Test support: runs a shell app until it exits; one that never does is ended
// with exit code 2 after `seconds`, so a page that never reports fails its test
// instead of hanging it. Tests only; main thread.
#pragma once

#include <glib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shell/gtk/gtk_shell.h"

namespace kavro::shell::gtk {

// Options of a test app named `program` (letters and digits after "kavro_"), with a
// web data folder of its own under the temporary directory. A test that runs several
// apps in one process numbers them with `run`, so no two share an id or a folder.
inline Options test_app_options(const std::string& program, int run = 0) {
  Options options;
  std::string id = program;
  std::erase(id, '_');
  const std::string instance = std::to_string(getpid()) + (run ? "n" + std::to_string(run) : "");
  options.app_id = "com.qorvantil.virodozid." + id + ".p" + instance;
  options.program_name = program;
  options.version = "1.0.0";
  options.web_data_dir = std::filesystem::temp_directory_path() / (program + "-" + instance);
  return options;
}

// A small window titled by its label, on `url`.
inline Result<Window*> create_test_window(App& app, const std::string& label, const std::string& url = "index.html",
                                          bool own_web_process = false) {
  WindowSpec window_spec;
  window_spec.label = label;
  window_spec.url = url;
  window_spec.title = label;
  window_spec.size = {200, 120};
  window_spec.own_web_process = own_web_process;
  return app.create_window(window_spec);
}

// Removes a test app's web data folder. The web processes may still be writing into it
// as they end after the run, so a folder that is not empty yet is not a failure.
inline void remove_web_data(const std::filesystem::path& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

inline int run_guarded(GtkShellApp& app, std::string program, guint seconds = 120) {
  guint guard = g_timeout_add_seconds(
      seconds,
      [](gpointer p) -> gboolean {
        static_cast<GtkShellApp*>(p)->exit(2);
        return G_SOURCE_REMOVE;
      },
      &app);
  char* argv[] = {program.data(), nullptr};
  const int exit_code = app.run(1, argv);
  g_source_remove(guard);
  return exit_code;
}

}  // namespace kavro::shell::gtk
