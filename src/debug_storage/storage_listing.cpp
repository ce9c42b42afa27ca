/*
 * Lists and reads the host's store and log files. list_storage walks the source table, resolves
 * each source to its folder and gathers the matching regular files into one vector, which it then
 * sorts. read_storage builds that same listing afresh and opens a file only when the requested
 * pair is in it, so the listing decides what can be read. A failure ends the call at once, and no
 * partial list or text is returned.
 */
#include "debug_storage/storage_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "logging/posix_io.h"
#include "logging/system_error.h"
#include "logging/utf8_text.h"

namespace kavro::debug_storage {

namespace {

using logging::system_error_text;

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

using NameRule = bool (*)(std::string_view);

struct Source {
  std::string_view name;
  NameRule rule;
};

// A source added here also needs a branch in source_directory; without it, list_storage fails as a
// whole rather than skipping the source.
constexpr std::array<Source, 2> kSources = {{{kStoreSource, is_store_file_name}, {kLogSource, is_log_file_name}}};

Result<void> list_source(const std::filesystem::path& dir, const Source& source, std::vector<StorageEntry>& out) {
  struct stat dir_status {};
  if (stat(dir.c_str(), &dir_status) != 0) return {};  // no folder yet: nothing to list
  std::unique_ptr<DIR, DirCloser> handle(opendir(dir.c_str()));
  if (!handle) return fail(system_error_text(errno));
  // The descriptor belongs to the directory stream and is closed along with it, so it must not be
  // closed separately.
  const int dir_fd = dirfd(handle.get());
  while (true) {
    // readdir returns null both at the end of the folder and on an error. Only errno tells them
    // apart, so it is cleared before each call.
    errno = 0;
    const dirent* entry = readdir(handle.get());
    if (!entry) {
      if (errno != 0) return fail(system_error_text(errno));
      return {};
    }
    if (!source.rule(entry->d_name)) continue;
    struct stat st {};
    // The lookup is relative to the open folder, so it does not depend on the path still leading
    // there. With AT_SYMLINK_NOFOLLOW a link reports itself, and the S_ISREG test below then drops
    // it.
    if (fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;  // removed since the folder was read (a store write's temporary file)
      return fail(system_error_text(errno));
    }
    if (!S_ISREG(st.st_mode)) continue;
    out.push_back({std::string(source.name), logging::utf8_lossy(entry->d_name), static_cast<std::uint64_t>(st.st_size)});
  }
}

}  // namespace

Result<std::filesystem::path> source_directory(const AppPaths& paths, std::string_view source) {
  if (source == kStoreSource) return paths.data_dir;
  if (source == kLogSource) return paths.log_dir;
  return fail("未知存储来源");
}

bool is_store_file_name(std::string_view name) {
  // The middle part may be empty: "sync-data-.json" matches as well.
  return name.starts_with("sync-data-") && (name.ends_with(".json") || name.ends_with(".json.tmp"));
}

bool is_log_file_name(std::string_view name) {
  return name == "current.jsonl" || (name.starts_with("runtime-") && name.ends_with(".jsonl"));
}

Result<std::vector<StorageEntry>> list_storage(const AppPaths& paths) {
  std::vector<StorageEntry> entries;
  for (const Source& source : kSources) {
    auto dir = source_directory(paths, source.name);
    if (!dir) return std::unexpected(dir.error());
    if (dir->empty()) continue;
    if (auto listed = list_source(*dir, source, entries); !listed) return std::unexpected(listed.error());
  }
  // The source names compare by their UTF-8 bytes, E5 against E8 at the start, so store files come
  // before log files. Two names that differ only in ill-formed bytes can share a key; the stable
  // sort leaves them in the order they were read.
  std::stable_sort(entries.begin(), entries.end(), [](const StorageEntry& a, const StorageEntry& b) {
    if (a.source != b.source) return a.source < b.source;
    return a.key < b.key;
  });
  return entries;
}

Result<std::string> read_storage(const AppPaths& paths, std::string_view source, std::string_view key) {
  auto listed = list_storage(paths);
  if (!listed) return std::unexpected(listed.error());
  // Keys come from directory entries, so a request such as "../sync-data-a.json" matches nothing
  // and is turned away before a path is built.
  const bool known = std::any_of(listed->begin(), listed->end(),
                                 [&](const StorageEntry& e) { return e.source == source && e.key == key; });
  if (!known) return fail("存储文件不存在");
  auto dir = source_directory(paths, source);
  if (!dir) return std::unexpected(dir.error());
  const std::string prefix = "读取存储文件失败: ";
  // A listed key is a plain name (no '/'); opened without following a link.
  const std::filesystem::path path = *dir / std::string(key);
  auto file = logging::open_regular_for_reading(path.c_str());
  if (!file) return fail(prefix + file.error().message);
  std::string text;
  auto read = logging::read_chunks(file->get(), [&](std::string_view bytes) -> Result<void> {
    text.append(bytes);
    return {};
  });
  if (!read) return fail(prefix + read.error().message);
  // Checked on the complete text, because a chunk may end in the middle of a multi-byte character.
  if (!logging::is_valid_utf8(text)) return fail(prefix + "stream did not contain valid UTF-8");
  return text;
}

}  // namespace kavro::debug_storage
