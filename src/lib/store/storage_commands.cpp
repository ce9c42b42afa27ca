#include "lib/store/storage_commands.h"

#include <functional>
#include <limits>

#include "lib/store/file_system.h"
#include "lib/store/storage_lock.h"
#include "lib/store/storage_request.h"
#include "lib/store/store_file.h"

namespace kavro {
namespace store {
namespace {

struct CommandInfo {
  std::string_view name;
  RequestKind kind;
};

CommandInfo info_of(StorageCommand command) {
  switch (command) {
    case StorageCommand::LoadState: return {"storage_load_state", RequestKind::Plain};
    case StorageCommand::SaveState: return {"storage_save_state", RequestKind::State};
    case StorageCommand::LoadSnapshot: return {"storage_load_snapshot", RequestKind::Plain};
    case StorageCommand::SaveSnapshot: return {"storage_save_snapshot", RequestKind::Data};
    case StorageCommand::QueueMutation: return {"storage_queue_mutation", RequestKind::Outbox};
    case StorageCommand::LoadOutbox: return {"storage_load_outbox", RequestKind::Plain};
    case StorageCommand::ClearOutbox: return {"storage_clear_outbox", RequestKind::Plain};
  }
  return {};
}

std::string compact(const JsonValue& value) {
  std::string out;
  write_json(value, false, 0, out);
  return out;
}

// Every write raises the revision by one over what was read and stamps the time.
Result<void> stamp(LocalStoreFile& record, std::uint64_t stored_revision) {
  if (stored_revision == std::numeric_limits<std::uint64_t>::max()) {
    return fail("序列化本地数据失败: the revision cannot rise past " + std::to_string(stored_revision));
  }
  record.revision = stored_revision + 1;
  record.updated_at = now_ms();
  return {};
}

// `writing` gets the revision about to be stored, so that a failed write
// can be told apart from one that replaced the file before failing.
Result<std::string> write_back(StoreEnv& env, const std::filesystem::path& path, LocalStoreFile& record,
                               std::uint64_t stored_revision, std::optional<std::uint64_t>& writing,
                               JsonPrewrite* data_ahead = nullptr) {
  if (auto stamped = stamp(record, stored_revision); !stamped) return std::unexpected(stamped.error());
  writing = record.revision;
  if (auto done = write_store_file(env.fs, path, record, &env.cache, data_ahead); !done) {
    return std::unexpected(done.error());
  }
  return std::string("null");
}

// The part of each command that runs under the locks; answers JSON text.
Result<std::string> run_locked(StorageCommand command, StoreEnv& env, const std::filesystem::path& path,
                               StorageRequestRecord& request, std::optional<std::uint64_t>& writing) {
  if (command == StorageCommand::SaveState) {
    // The new data is written out in memory while the stored file is read
    // and checked; a mismatch throws that work away.
    auto data_ahead = prewrite_store_data(request.state);
    auto stored = read_store_revision(env.fs, path, &env.cache);
    if (!stored) return std::unexpected(stored.error());
    if (*stored != request.expected_revision) return std::string("false");
    auto written = write_back(env, path, request.state, *stored, writing, data_ahead.get());
    if (!written) return written;
    return std::string("true");
  }
  auto record = read_store_file(env.fs, path, nullptr, &env.cache);
  if (!record) return std::unexpected(record.error());
  const std::uint64_t stored = record->revision;
  switch (command) {
    case StorageCommand::LoadState: return serialize_store_record(*record, false);
    case StorageCommand::LoadSnapshot: return compact(record->data);
    case StorageCommand::LoadOutbox: return compact(record->outbox);
    case StorageCommand::SaveSnapshot:
      record->data.Swap(request.value);
      record->arenas.push_back(request.arena);
      return write_back(env, path, *record, stored, writing);
    case StorageCommand::QueueMutation:
      record->outbox.PushBack(request.value, record->allocator());
      record->arenas.push_back(request.arena);
      return write_back(env, path, *record, stored, writing);
    case StorageCommand::ClearOutbox:
      record->outbox.Clear();
      return write_back(env, path, *record, stored, writing);
    case StorageCommand::SaveState: break;
  }
  return std::string("null");
}

bool is_write(StorageCommand command) {
  return command == StorageCommand::SaveState || command == StorageCommand::SaveSnapshot ||
         command == StorageCommand::QueueMutation || command == StorageCommand::ClearOutbox;
}

bool same_call(const LandedWrite& landed, const std::filesystem::path& path, StorageCommand command,
               std::string_view args_json) {
  return landed.path == path && landed.command == command && landed.args_size == args_json.size() &&
         landed.args_hash == std::hash<std::string_view>{}(args_json);
}

// Runs a write, or finishes one that already landed when this is the same
// call again and the file still holds what that call stored.
Result<std::string> run_write(StorageCommand command, StoreEnv& env, const std::filesystem::path& path,
                              StorageRequestRecord& request, std::string_view args_json) {
  std::optional<LandedWrite>* landed = env.landed;
  if (landed && *landed && same_call(**landed, path, command, args_json)) {
    auto stored = read_store_revision(env.fs, path, &env.cache);
    if (!stored) return std::unexpected(stored.error());
    if (*stored == (*landed)->revision) {
      if (int err = env.fs.sync_directory(path.parent_path())) return fail("保存本地数据失败: " + os_error_text(err));
      std::string answer = std::move((*landed)->answer);
      landed->reset();
      return answer;
    }
  }
  if (landed) landed->reset();
  std::optional<std::uint64_t> writing;
  auto result = run_locked(command, env, path, request, writing);
  if (result || !landed || !writing) return result;
  // Failed after the rename? Then the file already holds this write.
  auto stored = read_store_revision(env.fs, path, &env.cache);
  if (stored && *stored == *writing) {
    *landed = LandedWrite{path, command, args_json.size(), std::hash<std::string_view>{}(args_json), *writing,
                          command == StorageCommand::SaveState ? "true" : "null"};
  }
  return result;
}

}  // namespace

CommandReply run_storage_command(StorageCommand command, StoreEnv& env, std::string_view args_json) {
  const CommandInfo info = info_of(command);
  // Arguments are read before the lock is taken; nothing may escape to the
  // IPC handler, not even running out of memory on a huge argument.
  Result<StorageRequestRecord> request = fail("");
  try {
    request = read_storage_request(info.name, info.kind, args_json);
  } catch (const std::exception& e) {
    return CommandReply::failure(invalid_args(info.name, "input", e.what()));
  }
  if (!request) return CommandReply::failure(request.error().message);
  auto answer = env.lock.run<std::string>([&]() -> Result<std::string> {
    auto path = storage_file_path(env.fs, env.data_dir, request->user_id);
    if (!path) return std::unexpected(path.error());
    const bool write = is_write(command);
    auto folder = FolderLock::acquire(env.fs, path->parent_path(),
                                      write ? FolderLock::Mode::Exclusive : FolderLock::Mode::Shared);
    if (!folder) return std::unexpected(folder.error());
    if (write) return run_write(command, env, *path, *request, args_json);
    std::optional<std::uint64_t> writing;
    return run_locked(command, env, *path, *request, writing);
  });
  if (!answer) return CommandReply::failure(answer.error().message);
  return CommandReply::value(std::move(*answer));
}

}  // namespace store

namespace {

CommandReply run_default(store::StorageCommand command, const AppPaths& paths, std::string_view args_json) {
  static store::RevisionCache cache;  // guarded by storage_lock(), like `landed`
  static std::optional<store::LandedWrite> landed;
  store::StoreEnv env{store::posix_file_system(), store::storage_lock(), cache, paths.data_dir, &landed};
  return store::run_storage_command(command, env, args_json);
}

}  // namespace

CommandReply storage_load_state(const AppPaths& paths, std::string_view args_json) {
  return run_default(store::StorageCommand::LoadState, paths, args_json);
}
CommandReply storage_save_state(const AppPaths& paths, std::string_view args_json) {
  return run_default(store::StorageCommand::SaveState, paths, args_json);
}
CommandReply storage_load_snapshot(const AppPaths& paths, std::string_view args_json) {
  return run_default(store::StorageCommand::LoadSnapshot, paths, args_json);
}
CommandReply storage_save_snapshot(const AppPaths& paths, std::string_view args_json) {
  return run_default(store::StorageCommand::SaveSnapshot, paths, args_json);
}
CommandReply storage_queue_mutation(const AppPaths& paths, std::string_view args_json) {
  return run_default(store::StorageCommand::QueueMutation, paths, args_json);
}
CommandReply storage_load_outbox(const AppPaths& paths, std::string_view args_json) {
  return run_default(store::StorageCommand::LoadOutbox, paths, args_json);
}
CommandReply storage_clear_outbox(const AppPaths& paths, std::string_view args_json) {
  return run_default(store::StorageCommand::ClearOutbox, paths, args_json);
}

}  // namespace kavro
