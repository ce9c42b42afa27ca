/*
 * Works out the host's folders from the environment and GLib: xdg_base picks one base folder, and
 * resolve_app_paths appends the identifier to it.
 */
#include "lib/core/app_paths.h"

#include <glib.h>

#include <cstdlib>

#include "context/app_config.h"

namespace kavro {

std::filesystem::path xdg_base(const char* variable, const char* home_fallback) {
  const char* value = std::getenv(variable);
  // An unset, empty or relative value falls through to the home folder.
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  std::filesystem::path base = (home && home[0] == '/') ? home : g_get_home_dir();
  // The fallback must be relative: an absolute right-hand side would replace the base.
  return base / home_fallback;
}

AppPaths resolve_app_paths() {
  const std::string id(context::kIdentifier);
  AppPaths paths;
  paths.data_dir = xdg_base("XDG_DATA_HOME", ".local/share") / id;
  paths.log_dir = xdg_base("XDG_STATE_HOME", ".local/state") / id / "logs";
  // GLib answers $HOME when no Downloads folder is configured; that is not one.
  if (const char* dl = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
    std::filesystem::path p = dl;
    const char* home = g_get_home_dir();
    if (!home || p != std::filesystem::path(home)) paths.downloads_dir = p;
  }
  return paths;
}

}  // namespace kavro
