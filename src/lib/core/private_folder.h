// A folder only its owner may enter: created 0700 (parents as usual), and
// everything already inside made owner-only (folders 0700, files 0600).
// Symbolic links are neither followed nor changed. Any thread.
#pragma once

#include <filesystem>

namespace kavro {

// 0 on success, else the errno of the first step that failed (the walk goes on
// past entries it cannot change, and reports the first such failure).
int make_private_folder(const std::filesystem::path& dir);

}  // namespace kavro
