// A folder only its owner may enter: created 0700 (missing parents too), and
// everything already inside made owner-only (folders 0700, files 0600).
// Symbolic links are neither followed nor changed. Any thread.
#pragma once

#include <filesystem>

namespace kavro {

// Creates `dir` and every missing folder above it with mode 0700; folders
// that exist are left as they are. 0 on success (also when it exists), else
// the errno of the step that failed (ENOTDIR where a file stands in the way).
int create_private_folders(const std::filesystem::path& dir);

// The folder's own mode becomes 0700 where it is a folder (a link is left
// alone); what it holds is not touched. 0 also when it does not exist.
int make_folder_private(const std::filesystem::path& dir);

// 0 on success, else the errno of the first step that failed (the walk goes on
// past entries it cannot change, and reports the first such failure).
int make_private_folder(const std::filesystem::path& dir);

}  // namespace kavro
