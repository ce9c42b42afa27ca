/*
 * Names, reads and replaces the JSON store file of a user. Reads load the bytes and parse them,
 * and a missing file reads as a new record. Writes go to a temporary file beside the target, which
 * commit_file then syncs, closes and renames over it before flushing the folder; that order must
 * stay. An optional RevisionCache links both sides: it keeps size, hash and revision of the bytes
 * last parsed or written, and the highest revision seen for a path, so that numbers go on rising
 * after a file disappears.
 */
#include "lib/store/store_file.h"

#include "lib/store/fast_json_parse.h"

#define XXH_STATIC_LINKING_ONLY  // XXH3_state_t on the stack
#include <xxhash.h>
// The library picks the widest vector unit at run time; the hash is the same.
#include <xxh_x86dispatch.h>

#include <algorithm>
#include <chrono>
#include <limits>

namespace kavro::store {
namespace {

// The answer does not depend on the locale. '~' is outside the set, so a plain id cannot be
// mistaken for an "encoded~" key.
bool is_plain_key_char(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The suffix is added to the file name itself, so the temporary file lies in the same folder;
// rename cannot replace a file across file systems.
std::filesystem::path temporary_path(const std::filesystem::path& path) {
  // "x.json" -> "x.json.tmp"
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  return tmp;
}

// Must stay the same hash that FileTarget builds piece by piece: lookup compares this one-call
// value with the streamed one, and XXH3 gives equal results for equal bytes.
std::uint64_t hash_bytes(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

// How much of the file form is serialised before it goes to the file.
constexpr size_t kWriteChunk = size_t{1} << 20;

// Appends each piece to the temporary file and hashes it for the revision
// cache.
class FileTarget final : public TextTarget {
 public:
  explicit FileTarget(WritableFile& file) : file_(file) { XXH3_64bits_reset(&hash_); }
  int take(std::string_view piece) override {
    // A failed append returns before hashing, so size and hash cover only pieces the file
    // accepted.
    if (int err = file_.append(piece)) return err;
    XXH3_64bits_update(&hash_, piece.data(), piece.size());
    size_ += piece.size();
    return 0;
  }
  size_t size() const { return size_; }
  std::uint64_t hash() const { return XXH3_64bits_digest(&hash_); }

 private:
  WritableFile& file_;
  XXH3_state_t hash_;
  size_t size_ = 0;
};

// The temporary file of one write: removed unless it took the file's place,
// so a write that fails or is given up leaves no record beside the file.
class TemporaryFile {
 public:
  TemporaryFile(FileSystem& fs, std::filesystem::path path) : fs_(fs), path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  // Runs on every early return, even when the file could not be created; the result of remove is
  // dropped because a destructor cannot report it.
  ~TemporaryFile() {
    if (!renamed_) fs_.remove(path_);
  }
  const std::filesystem::path& path() const { return path_; }
  void renamed() { renamed_ = true; }

 private:
  FileSystem& fs_;
  std::filesystem::path path_;
  bool renamed_ = false;
};

// Steps 3-4 of a replace once the bytes are in the temporary file.
Result<void> commit_file(FileSystem& fs, WritableFile& file, TemporaryFile& tmp, const std::filesystem::path& path) {
  // The contents must reach the disk before the rename. Otherwise a crash could leave the final
  // name on a file whose data was not yet written.
  if (int err = file.sync()) return fail("保存本地数据失败: " + os_error_text(err));
  if (int err = file.close()) return fail("替换本地数据失败: " + os_error_text(err));
  // Released only once the rename is durable (see HeldFile).
  const std::unique_ptr<HeldFile> replaced = fs.hold(path);
  if (int err = fs.rename(tmp.path(), path)) return fail("替换本地数据失败: " + os_error_text(err));
  // Marked before the folder flush, which may still fail: the temporary name is already gone, and
  // the new file stays in place even though the caller gets an error.
  tmp.renamed();
  // The rename is durable only once the folder is flushed too.
  if (int err = fs.sync_directory(path.parent_path())) return fail("保存本地数据失败: " + os_error_text(err));
  return {};
}

// The file's bytes into `bytes`; false when it does not exist.
Result<bool> read_text(FileSystem& fs, const std::filesystem::path& path, std::string& bytes) {
  int err = fs.read_file(path, bytes);
  // Only ENOENT counts as missing. If a permission error did too, a record that is merely
  // unreadable would look new and a later save could replace it.
  if (err == ENOENT) return false;
  if (err != 0) return fail("读取本地数据失败: " + os_error_text(err));
  return true;
}

// Uses the read prefix, not the parse prefix, so bad bytes are told apart from bad JSON.
Result<void> check_utf8(std::string_view bytes) {
  size_t bad = 0;
  if (!is_valid_utf8(bytes, &bad)) {
    return fail("读取本地数据失败: stream did not contain valid UTF-8 (byte offset " + std::to_string(bad) + ")");
  }
  return {};
}

Result<LocalStoreFile> parse_store_text(std::string_view text) {
  Result<std::shared_ptr<JsonDocument>> doc = try_fast_parse_json(text);
  if (!*doc) {
    // The strict reader decides and names the fault.
    if (auto valid = check_utf8(text); !valid) return std::unexpected(valid.error());
    doc = parse_json(text);
    if (!doc) return fail("解析本地数据失败: " + doc.error().message);
  }
  LocalStoreFile record;
  // The empty path stands for the root of the text. The shared pointer is passed along because doc
  // goes out of scope here while the record's values are still needed.
  if (auto fault = take_store_record(**doc, {}, *doc, record)) {
    return fail("解析本地数据失败: " + describe_fault(text, *fault));
  }
  return record;
}

}  // namespace

std::int64_t now_ms() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

// Distinct ids get distinct keys: plain ones stand for themselves and the others are spelled out
// byte by byte, "a.b" as "encoded~612e62". An empty id counts as plain and gives an empty key. The
// bytes are read as unsigned char, since a negative value would index outside kHex.
std::string store_key(std::string_view user_id) {
  bool plain = true;
  for (unsigned char c : user_id) plain = plain && is_plain_key_char(c);
  if (plain) return std::string(user_id);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key = "encoded~";
  for (unsigned char c : user_id) {
    key += kHex[c >> 4];
    key += kHex[c & 15];
  }
  return key;
}

// Several ids can share one result: "a.b" and "a_b" both give "a_b". That is why storage_file_path
// refuses a file under this name instead of adopting it.
std::string legacy_key(std::string_view user_id) {
  std::string key;
  // No step in the loop header, because a character may take several bytes: "\xc3\xa9" uses two
  // and adds a single '_'.
  for (size_t i = 0; i < user_id.size();) {
    unsigned char c = static_cast<unsigned char>(user_id[i]);
    if (c < 0x80) {
      key += (is_plain_key_char(c) && c != '_') ? static_cast<char>(c) : '_';
      ++i;
      continue;
    }
    // One '_' per character: skip the continuation bytes of a UTF-8 sequence.
    key += '_';
    ++i;
    while (i < user_id.size() && (static_cast<unsigned char>(user_id[i]) & 0xC0) == 0x80) ++i;
  }
  return key;
}

std::string store_file_name(std::string_view user_id) { return "sync-data-" + store_key(user_id) + ".json"; }

Result<std::filesystem::path> storage_file_path(FileSystem& fs, const std::filesystem::path& data_dir,
                                                std::string_view user_id) {
  if (data_dir.empty() || !data_dir.is_absolute()) {
    return fail("获取本地数据目录失败: the app data folder is not an absolute path");
  }
  if (int err = fs.create_directories(data_dir)) return fail("创建本地数据目录失败: " + os_error_text(err));
  const std::string key = store_key(user_id);
  std::filesystem::path path = data_dir / ("sync-data-" + key + ".json");
  // A plain id gives the same name under both rules, so only encoded keys need the check. Once the
  // encoded file exists, the legacy one no longer blocks.
  if (key.starts_with("encoded~") && fs.status(path) == ENOENT) {
    // An older build named this user's file differently; never guess whose it is.
    if (fs.status(data_dir / ("sync-data-" + legacy_key(user_id) + ".json")) == 0) {
      return fail(std::string(kLegacyFileMessage));
    }
  }
  return path;
}

void RevisionCache::remember(const std::filesystem::path& path, std::string_view bytes, std::uint64_t revision) {
  remember(path, bytes.size(), hash_bytes(bytes), revision);
}

void RevisionCache::remember(const std::filesystem::path& path, size_t size, std::uint64_t hash,
                             std::uint64_t revision) {
  // The entry follows the latest bytes, while highest_ only rises: after revisions 9 and then 4
  // the entry says 4 and the highest stays 9.
  entries_[path.native()] = Entry{size, hash, revision};
  auto [it, added] = highest_.try_emplace(path.native(), revision);
  if (!added) it->second = std::max(it->second, revision);
}

std::optional<std::uint64_t> RevisionCache::highest(const std::filesystem::path& path) const {
  auto it = highest_.find(path.native());
  if (it == highest_.end()) return std::nullopt;
  return it->second;
}

// With 9 as the highest known revision a missing file reads as 10; with no cache or nothing known
// it reads as 0.
std::uint64_t missing_file_revision(const std::filesystem::path& path, const RevisionCache* cache) {
  const auto known = cache ? cache->highest(path) : std::nullopt;
  // At the very top the write that follows fails as it would on the file.
  if (!known || *known == std::numeric_limits<std::uint64_t>::max()) return known.value_or(0);
  return *known + 1;
}

Result<std::uint64_t> next_store_revision(const std::filesystem::path& path, std::uint64_t stored,
                                          const RevisionCache* cache) {
  // Starts from the larger of the two: 4 in the file and 9 known gives 10.
  const std::uint64_t from = std::max(stored, (cache ? cache->highest(path) : std::nullopt).value_or(0));
  // Tested before adding, because an unsigned value would wrap round to 0.
  if (from == std::numeric_limits<std::uint64_t>::max()) {
    return fail("序列化本地数据失败: the revision cannot rise past " + std::to_string(from));
  }
  return from + 1;
}

std::optional<std::uint64_t> RevisionCache::lookup(const std::filesystem::path& path, std::string_view bytes) const {
  auto it = entries_.find(path.native());
  // The size is compared first, so the bytes are hashed only when the lengths agree.
  if (it == entries_.end() || it->second.size != bytes.size() || it->second.hash != hash_bytes(bytes)) {
    return std::nullopt;
  }
  return it->second.revision;
}

Result<LocalStoreFile> read_store_file(FileSystem& fs, const std::filesystem::path& path, bool* exists,
                                       RevisionCache* cache) {
  std::string local;
  // With a cache the bytes land in its shared buffer and replace those of the previous read, so
  // two reads through one cache must not overlap.
  std::string& bytes = cache ? cache->read_buffer : local;
  auto found = read_text(fs, path, bytes);
  if (!found) return std::unexpected(found.error());
  // Set only when the read itself worked; on a read error the caller's value stays as it was.
  if (exists) *exists = *found;
  if (!*found) {
    LocalStoreFile record = new_store_record(now_ms());
    record.revision = missing_file_revision(path, cache);
    return record;
  }
  auto record = parse_store_text(bytes);
  // Only a record that parsed is remembered, so a later hit in lookup stands for bytes already
  // checked in full.
  if (record && cache) cache->remember(path, bytes, record->revision);
  return record;
}

Result<std::uint64_t> read_store_revision(FileSystem& fs, const std::filesystem::path& path, RevisionCache* cache) {
  std::string local;
  std::string& bytes = cache ? cache->read_buffer : local;
  auto found = read_text(fs, path, bytes);
  if (!found) return std::unexpected(found.error());
  if (!*found) return missing_file_revision(path, cache);
  if (cache) {
    // A hit skips parsing altogether; any change to the bytes leads to the full check below.
    if (auto known = cache->lookup(path, bytes)) return *known;
  }
  auto record = parse_store_text(bytes);
  if (!record) return std::unexpected(record.error());
  if (cache) cache->remember(path, bytes, record->revision);
  return record->revision;
}

std::string serialize_store_file(const LocalStoreFile& record) {
  std::string out;
  serialize_store_record(record, true, out);
  return out;
}

Result<void> replace_file(FileSystem& fs, const std::filesystem::path& path, std::string_view bytes) {
  // Declared before the file object, so on an early return that object is destroyed first and the
  // name is removed after it. No cache is told of this write; an older entry does not match
  // different bytes, because lookup compares size and hash.
  TemporaryFile tmp(fs, temporary_path(path));
  std::unique_ptr<WritableFile> file;
  if (int err = fs.create_file(tmp.path(), file)) return fail("创建本地临时数据失败: " + os_error_text(err));
  if (int err = file->append(bytes)) return fail("写入本地数据失败: " + os_error_text(err));
  return commit_file(fs, *file, tmp, path);
}

std::unique_ptr<JsonPrewrite> prewrite_store_data(const LocalStoreFile& record) {
  // Indent 1: `data` sits one level inside the record (see serialize_store_record).
  return std::make_unique<JsonPrewrite>(record.data, true, 1);
}

Result<void> write_store_file(FileSystem& fs, const std::filesystem::path& path, const LocalStoreFile& record,
                              RevisionCache* cache, JsonPrewrite* data_ahead) {
  auto done = write_file_form(fs, path, record.revision, cache, [&](JsonWriter& writer) {
    // Handed over before serialising starts, so the writer has it when it reaches `data`.
    if (data_ahead) writer.use(*data_ahead);
    serialize_store_record(record, true, writer);
    return true;
  });
  if (!done) return std::unexpected(done.error());
  return {};
}

Result<bool> write_file_form(FileSystem& fs, const std::filesystem::path& path, std::uint64_t revision,
                             RevisionCache* cache, const std::function<bool(JsonWriter&)>& serialize) {
  // Dropped before anything is written: if the folder flush fails after the rename, the path holds
  // new bytes that no entry should describe. The highest revision is kept.
  if (cache) cache->forget(path);
  TemporaryFile tmp(fs, temporary_path(path));
  std::unique_ptr<WritableFile> file;
  if (int err = fs.create_file(tmp.path(), file)) return fail("创建本地临时数据失败: " + os_error_text(err));
  // Serialised straight into the temporary file a chunk at a time: no copy of
  // the whole file form is built in memory first.
  std::string local;
  FileTarget target(*file);
  {
    JsonWriter writer(cache ? cache->write_buffer : local, target, kWriteChunk);
    const bool wanted = serialize(writer);
    // finish is called even when serialize answered false, so a write error takes precedence over
    // that answer. It must also come before the commit, or the last piece might not be in the
    // file.
    if (int err = writer.finish()) return fail("写入本地数据失败: " + os_error_text(err));
    // The temporary file is removed on return and the old file stays. Its cache entry is already
    // gone, so the next revision read parses it again.
    if (!wanted) return false;
  }
  auto done = commit_file(fs, *file, tmp, path);
  if (!done) return std::unexpected(done.error());
  // Reached only after a full commit; the size and hash were gathered while writing, so the file
  // need not be read back.
  if (cache) cache->remember(path, target.size(), target.hash(), revision);
  return true;
}

}  // namespace kavro::store
