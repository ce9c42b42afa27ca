// Where a user's store file lives and how it is read and replaced: the
// store key rule, the legacy-name guard, and the atomic write (temporary
// file, flush, rename, folder flush). Callers hold the storage locks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "lib/core/error.h"
#include "lib/store/file_system.h"
#include "lib/store/local_store_file.h"

namespace kavro::store {

inline constexpr std::string_view kLegacyFileMessage =
    "检测到旧版账号标识的本地数据，无法安全确认归属；原文件已保留，请联系支持迁移";

// Whole milliseconds since the Unix epoch; 0 before it.
std::int64_t now_ms();

// The user id itself when it holds only ASCII letters, digits, '-' and '_';
// else "encoded~" and its UTF-8 bytes in lowercase hex.
std::string store_key(std::string_view user_id);

// The name older builds used: each character outside ASCII letters, digits
// and '-' becomes one '_'.
std::string legacy_key(std::string_view user_id);

// "sync-data-<key>.json"
std::string store_file_name(std::string_view user_id);

// Creates the data folder (0700) and answers the user's file path, refusing
// while only a file under the legacy name exists.
Result<std::filesystem::path> storage_file_path(FileSystem& fs, const std::filesystem::path& data_dir,
                                                std::string_view user_id);

// What this process last wrote or fully read in each store file, so a save
// can trust an unchanged file without parsing it again; and the buffers of
// the last read and write, kept because fresh memory for a large record
// costs more than filling it.
class RevisionCache {
 public:
  std::string read_buffer;
  std::string write_buffer;

  struct Entry {
    size_t size = 0;
    std::uint64_t hash = 0;
    std::uint64_t revision = 0;
  };
  void remember(const std::filesystem::path& path, std::string_view bytes, std::uint64_t revision);
  // The same for bytes known only by their length and hash (XXH3, 64 bits).
  void remember(const std::filesystem::path& path, size_t size, std::uint64_t hash, std::uint64_t revision);
  // The revision when `bytes` are exactly what was remembered for `path`.
  std::optional<std::uint64_t> lookup(const std::filesystem::path& path, std::string_view bytes) const;
  void forget(const std::filesystem::path& path) { entries_.erase(path.native()); }

  // The highest revision this process has seen in `path` or written there
  // (forget() keeps it). A file deleted or replaced by an older copy while
  // the program runs would otherwise hand out revisions it handed out
  // before, and a writer still holding one of those would write over what
  // others stored since.
  std::optional<std::uint64_t> highest(const std::filesystem::path& path) const;

 private:
  std::map<std::string, Entry> entries_;
  std::map<std::string, std::uint64_t> highest_;
};

// The revision a missing file reads as: 0, or one past the highest revision
// this process knew there (a file deleted while the program runs).
std::uint64_t missing_file_revision(const std::filesystem::path& path, const RevisionCache* cache);

// The revision a write over `stored` gives: one past both it and the
// highest revision known there, so no revision is handed out twice in a
// run. Fails when it cannot rise.
Result<std::uint64_t> next_store_revision(const std::filesystem::path& path, std::uint64_t stored,
                                          const RevisionCache* cache);

// The record in the file; a new record when the file does not exist (ENOENT
// only: any other failure to read is an error). `exists` says which.
Result<LocalStoreFile> read_store_file(FileSystem& fs, const std::filesystem::path& path, bool* exists = nullptr,
                                       RevisionCache* cache = nullptr);

// Only the stored revision (0 without a file), checking the file fully
// unless the cache knows its bytes.
Result<std::uint64_t> read_store_revision(FileSystem& fs, const std::filesystem::path& path, RevisionCache* cache);

// Replaces the file with the record as it is (updatedAt and revision are
// not touched). A failure leaves the previous file as it was.
// `data_ahead`, when given, is the record's `data` in file form written ahead.
Result<void> write_store_file(FileSystem& fs, const std::filesystem::path& path, const LocalStoreFile& record,
                              RevisionCache* cache = nullptr, JsonPrewrite* data_ahead = nullptr);

// The same steps for a record form that `serialize` writes; `revision` is
// what the cache remembers for the new file. When `serialize` answers false
// the file is not replaced and the answer is false.
Result<bool> write_file_form(FileSystem& fs, const std::filesystem::path& path, std::uint64_t revision,
                             RevisionCache* cache, const std::function<bool(JsonWriter&)>& serialize);

// Starts writing the record's `data` in file form ahead (for write_store_file).
std::unique_ptr<JsonPrewrite> prewrite_store_data(const LocalStoreFile& record);

// The bytes that write_store_file puts on disk, and a replace of the file
// by given bytes (the same steps without the serialising).
std::string serialize_store_file(const LocalStoreFile& record);
Result<void> replace_file(FileSystem& fs, const std::filesystem::path& path, std::string_view bytes);

}  // namespace kavro::store
