// The update packages the service offers: a folder of signed packages named
// kavro_time-<version>-<platform>-<arch>.tar.gz (or .AppImage), each beside its
// minisign signature (<file>.minisig) and optional release notes (<file>.json:
// {"title", "notes", "is_force_update"}). The folder is read on every call, so
// packages can be dropped in while the service runs. Thread-safe (no state).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lib/core/semver.h"

namespace kavro::service {

struct UpdatePackage {
  std::string version;
  std::string file_name;
  std::filesystem::path path;
  uint64_t size = 0;
  std::string signature;  // the .minisig file's text
  std::string title;
  std::string notes;
  bool is_force_update = false;
};

class UpdateShelf {
 public:
  explicit UpdateShelf(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // Every package with a signature file (unsigned ones are not offered).
  std::vector<UpdatePackage> packages() const;
  // The newest package for the platform and architecture above `current`.
  std::optional<UpdatePackage> newest(const std::string& platform, const std::string& arch,
                                      const std::array<uint32_t, 3>& current) const;
  // A listed package by its file name (nothing else in the folder is served).
  std::optional<UpdatePackage> find(const std::string& file_name) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace kavro::service
