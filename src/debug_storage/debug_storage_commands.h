// The IPC commands of the storage debug viewer that read files:
// debug_storage_list and debug_storage_read. They take no lock: they show
// what the files hold at that moment. Any thread.
#pragma once

#include <string_view>

#include "lib/core/app_paths.h"
#include "lib/core/command.h"

namespace kavro::debug_storage {

// -> [{"source", "key", "size"}, …]
CommandReply debug_storage_list(const AppPaths& paths);

// {"source": text, "key": text} -> the file's text.
CommandReply debug_storage_read(const AppPaths& paths, std::string_view args_json);

}  // namespace kavro::debug_storage
