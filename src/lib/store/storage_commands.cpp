#include "lib/store/storage_commands.h"

#include <exception>
#include <functional>
#include <limits>
#include <system_error>
#include <thread>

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

// Every write raises the revision over what was read (see next_store_revision)
// and stamps the time.
Result<void> stamp(LocalStoreFile& record, const std::filesystem::path& path, std::uint64_t stored_revision,
                   const RevisionCache& cache) {
  auto next = next_store_revision(path, stored_revision, &cache);
  if (!next) return std::unexpected(next.error());
  record.revision = *next;
  record.updated_at = now_ms();
  return {};
}

Result<StorageRequestRecord> read_request(const CommandInfo& info, std::string_view args_json, bool tree_only = false) {
  // Nothing may escape to the IPC handler, not even running out of memory
  // on a huge argument.
  try {
    return read_storage_request(info.name, info.kind, args_json, tree_only);
  } catch (const std::exception& e) {
    return fail(invalid_args(info.name, "input", e.what()));
  }
}

// `writing` gets the revision about to be stored, so that a failed write
// can be told apart from one that replaced the file before failing.
Result<std::string> write_back(StoreEnv& env, const std::filesystem::path& path, LocalStoreFile& record,
                               std::uint64_t stored_revision, std::optional<std::uint64_t>& writing,
                               JsonPrewrite* data_ahead = nullptr) {
  if (auto stamped = stamp(record, path, stored_revision, env.cache); !stamped) return std::unexpected(stamped.error());
  writing = record.revision;
  if (auto done = write_store_file(env.fs, path, record, &env.cache, data_ahead); !done) {
    return std::unexpected(done.error());
  }
  return std::string("null");
}

// The stored revision: read now, or taken from a read made under the same
// locks before anything was written.
Result<std::uint64_t> stored_revision(StoreEnv& env, const std::filesystem::path& path,
                                      const Result<std::uint64_t>* read_ahead) {
  return read_ahead ? *read_ahead : read_store_revision(env.fs, path, &env.cache);
}

// A save read without a tree. Nothing when its values must be read the
// strict way after all.
std::optional<Result<std::string>> save_parsed(StoreEnv& env, const std::filesystem::path& path,
                                               const StorageRequestRecord& request,
                                               std::optional<std::uint64_t>& writing,
                                               const Result<std::uint64_t>* read_ahead) {
  // The new file form is written in memory while the stored file is read.
  ParsedRecordWrite text(*request.parsed);
  auto stored = stored_revision(env, path, read_ahead);
  // A negative zero sends the save the strict way: decided before any answer.
  if (!stored || *stored != request.expected_revision) {
    if (!text.ready()) return std::nullopt;
  }
  if (!stored) return std::unexpected(stored.error());
  if (*stored != request.expected_revision) return std::string("false");
  auto next = next_store_revision(path, *stored, &env.cache);
  if (!next) return std::unexpected(next.error());
  writing = *next;
  auto done = text.write(env.fs, path, *next, now_ms(), &env.cache);
  if (!done) return std::unexpected(done.error());
  if (!*done) return std::nullopt;
  return std::string("true");
}

// The part of each command that runs under the locks; answers JSON text.
Result<std::string> run_locked(StorageCommand command, StoreEnv& env, const std::filesystem::path& path,
                               StorageRequestRecord& request, std::optional<std::uint64_t>& writing,
                               std::string_view args_json, const Result<std::uint64_t>* read_ahead = nullptr) {
  if (command == StorageCommand::SaveState && request.parsed) {
    if (auto answer = save_parsed(env, path, request, writing, read_ahead)) return std::move(*answer);
    auto tree = read_request(info_of(command), args_json, true);
    if (!tree) return std::unexpected(tree.error());
    request = std::move(*tree);
  }
  if (command == StorageCommand::SaveState) {
    // The new data is written out in memory while the stored file is read
    // and checked; a mismatch throws that work away.
    auto data_ahead = prewrite_store_data(request.state);
    auto stored = stored_revision(env, path, read_ahead);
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
                              StorageRequestRecord& request, std::string_view args_json,
                              const Result<std::uint64_t>* read_ahead = nullptr) {
  std::optional<LandedWrite>* landed = env.landed;
  if (landed && *landed && same_call(**landed, path, command, args_json)) {
    auto stored = stored_revision(env, path, read_ahead);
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
  auto result = run_locked(command, env, path, request, writing, args_json, read_ahead);
  if (result || !landed || !writing) return result;
  // Failed after the rename? Then the file already holds this write.
  auto stored = read_store_revision(env.fs, path, &env.cache);
  if (stored && *stored == *writing) {
    *landed = LandedWrite{path, command, args_json.size(), std::hash<std::string_view>{}(args_json), *writing,
                          command == StorageCommand::SaveState ? "true" : "null"};
  }
  return result;
}

// Saves at least this long read the stored file while their arguments are
// parsed; below it a thread costs more than it saves.
constexpr size_t kOverlapFrom = size_t{1} << 20;

// The user id of a save's arguments when they begin the way the page writes
// them ({"input":{"userId":"...",), found without parsing the rest.
std::optional<std::string_view> leading_user_id(std::string_view args_json) {
  constexpr std::string_view kHead = R"({"input":{"userId":")";
  if (!args_json.starts_with(kHead)) return std::nullopt;
  const size_t from = kHead.size();
  for (size_t at = from; at < args_json.size(); ++at) {
    const auto c = static_cast<unsigned char>(args_json[at]);
    if (c == '"') return args_json.substr(from, at - from);
    if (c == '\\' || c < 0x20) return std::nullopt;
  }
  return std::nullopt;
}

// A large save takes the locks first, on the user id its text starts with,
// and reads the stored revision on another thread while its arguments are
// parsed. Nothing when that does not apply; the caller then saves as usual,
// which also reports any fault with the path or the locks.
std::optional<CommandReply> run_overlapped_save(StoreEnv& env, std::string_view args_json) {
  const std::optional<std::string_view> user_id = leading_user_id(args_json);
  if (!user_id || env.lock.broken()) return std::nullopt;
  bool declined = false;
  auto answer = env.lock.run<std::string>([&]() -> Result<std::string> {
    auto path = storage_file_path(env.fs, env.data_dir, *user_id);
    if (!path) {
      declined = true;
      return std::string();
    }
    auto folder = FolderLock::acquire(env.fs, path->parent_path(), FolderLock::Mode::Exclusive);
    if (!folder) {
      declined = true;
      return std::string();
    }
    Result<std::uint64_t> stored = 0;
    std::exception_ptr read_error;
    auto read = [&] {
      try {
        stored = read_store_revision(env.fs, *path, &env.cache);
      } catch (...) {
        read_error = std::current_exception();
      }
    };
    std::jthread reader;
    try {
      reader = std::jthread(read);
    } catch (const std::system_error&) {
      read();  // no thread to spare: one after the other
    }
    auto request = read_request(info_of(StorageCommand::SaveState), args_json);
    if (reader.joinable()) reader.join();
    if (read_error) std::rethrow_exception(read_error);
    if (!request) return std::unexpected(request.error());
    // Of a repeated "input" key the last one counts: then this was not the user.
    if (request->user_id != *user_id) {
      declined = true;
      return std::string();
    }
    return run_write(StorageCommand::SaveState, env, *path, *request, args_json, &stored);
  });
  if (declined) return std::nullopt;
  if (!answer) return CommandReply::failure(answer.error().message);
  return CommandReply::value(std::move(*answer));
}

}  // namespace

CommandReply run_storage_command(StorageCommand command, StoreEnv& env, std::string_view args_json) {
  if (command == StorageCommand::SaveState && args_json.size() >= kOverlapFrom) {
    if (auto reply = run_overlapped_save(env, args_json)) return std::move(*reply);
  }
  // Arguments are read before the lock is taken.
  auto request = read_request(info_of(command), args_json);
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
    return run_locked(command, env, *path, *request, writing, args_json);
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
