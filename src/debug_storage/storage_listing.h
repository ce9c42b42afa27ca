// The storage debug viewer's read-only view of the host's files: the store
// files of the data folder and the log files, listed and read as text.
// Links are never listed nor followed; nothing is created or changed. Any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lib/core/app_paths.h"
#include "lib/core/error.h"

namespace kavro::debug_storage {

inline constexpr std::string_view kStoreSource = "同步文件";
inline constexpr std::string_view kLogSource = "运行日志";

struct StorageEntry {
  std::string source;
  std::string key;  // the file name, ill-formed UTF-8 replaced by U+FFFD
  std::uint64_t size = 0;
};

// The folder of a source; any other name fails with "未知存储来源".
Result<std::filesystem::path> source_directory(const AppPaths& paths, std::string_view source);

// "sync-data-" … ".json" or ".json.tmp"
bool is_store_file_name(std::string_view name);
// "current.jsonl" or "runtime-" … ".jsonl"
bool is_log_file_name(std::string_view name);

// Regular files of both sources, sorted by source, then key, byte-wise.
// A missing folder lists nothing.
Result<std::vector<StorageEntry>> list_storage(const AppPaths& paths);

// The text of a listed file. Unlisted pairs: "存储文件不存在"; unreadable or
// not UTF-8: "读取存储文件失败: " + the cause.
Result<std::string> read_storage(const AppPaths& paths, std::string_view source, std::string_view key);

}  // namespace kavro::debug_storage
