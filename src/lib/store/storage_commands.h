// The seven storage commands of the IPC table. Each takes the raw JSON text
// of the named arguments ({"input": request}) and answers a CommandReply.
// Blocking and thread-safe: every command runs under STORAGE_LOCK and the
// data folder's lock file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lib/core/app_paths.h"
#include "lib/core/command.h"

namespace kavro {

CommandReply storage_load_state(const AppPaths& paths, std::string_view args_json);
CommandReply storage_save_state(const AppPaths& paths, std::string_view args_json);
CommandReply storage_load_snapshot(const AppPaths& paths, std::string_view args_json);
CommandReply storage_save_snapshot(const AppPaths& paths, std::string_view args_json);
CommandReply storage_queue_mutation(const AppPaths& paths, std::string_view args_json);
CommandReply storage_load_outbox(const AppPaths& paths, std::string_view args_json);
CommandReply storage_clear_outbox(const AppPaths& paths, std::string_view args_json);

namespace store {

class FileSystem;
class StorageLock;
class RevisionCache;

enum class StorageCommand { LoadState, SaveState, LoadSnapshot, SaveSnapshot, QueueMutation, LoadOutbox, ClearOutbox };

// A write whose new file was renamed into place but whose folder flush then
// failed: the caller was told it failed, yet the file holds the new record.
// The same call sent again only finishes the flush instead of applying its
// change a second time (a queued entry would otherwise be stored twice).
struct LandedWrite {
  std::filesystem::path path;
  StorageCommand command{};
  std::size_t args_size = 0;
  std::size_t args_hash = 0;
  std::uint64_t revision = 0;  // what the write stored
  std::string answer;          // what the write would have answered
};

// What a command runs against; the functions above use the real file
// system, the process's STORAGE_LOCK and its revision cache.
struct StoreEnv {
  FileSystem& fs;
  StorageLock& lock;
  RevisionCache& cache;  // touched only under `lock`
  std::filesystem::path data_dir;
  std::optional<LandedWrite>* landed = nullptr;  // likewise; none: retries are not recognised
};

CommandReply run_storage_command(StorageCommand command, StoreEnv& env, std::string_view args_json);

}  // namespace store
}  // namespace kavro
