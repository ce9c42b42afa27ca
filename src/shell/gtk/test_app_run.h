// Test support: runs a shell app until it exits; one that never does is ended
// with exit code 2 after `seconds`, so a page that never reports fails its test
// instead of hanging it. Tests only; main thread.
#pragma once

#include <glib.h>

#include <string>

#include "shell/gtk/gtk_shell.h"

namespace kavro::shell::gtk {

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
