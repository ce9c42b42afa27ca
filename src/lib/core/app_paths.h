// Where the host keeps its files: the app data folder (store files, web
// data), the log folder and the user's Downloads folder, resolved once at
// start-up from the XDG variables. Plain value; any thread.
#pragma once

#include <filesystem>
#include <optional>

namespace kavro {

struct AppPaths {
  std::filesystem::path data_dir;   // $XDG_DATA_HOME/<identifier>
  std::filesystem::path log_dir;    // $XDG_STATE_HOME/<identifier>/logs
  std::optional<std::filesystem::path> downloads_dir;  // none when the user has no Downloads folder
};

// Reads XDG_DATA_HOME, XDG_STATE_HOME and HOME (with the XDG defaults) and
// the user's Downloads folder. Creates nothing.
AppPaths resolve_app_paths();

// The XDG rule for one base folder: the variable when it holds an absolute
// path, else $HOME + fallback.
std::filesystem::path xdg_base(const char* variable, const char* home_fallback);

}  // namespace kavro
