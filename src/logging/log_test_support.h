// Test helpers of the log module: a private temporary folder and files with
// chosen contents and modification times. Test thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kavro::logging::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path);
void set_modified_ms(const std::filesystem::path& path, std::uint64_t ms);
std::uint64_t modified_ms_of(const std::filesystem::path& path);
// Names of the folder's entries, sorted.
std::vector<std::string> names_in(const std::filesystem::path& dir);

// 2026-12-16 12:00:00 UTC
inline constexpr std::uint64_t kNoon = 1'797'422'400'000;

}  // namespace kavro::logging::testing
