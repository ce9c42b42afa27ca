/*
 * Lists the signed update packages in a folder and picks one by version or by exact name.
 * packages() does the checking and reads the folder anew on each call; newest() and find() only
 * choose from its result, so a file it skips can be neither offered nor downloaded.
 */
#include "update_shelf.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

namespace kavro::service {

namespace {

constexpr uint64_t kMaxSignatureBytes = 4096;
constexpr uint64_t kMaxNotesBytes = 64 * 1024;

// Gives nothing when the file is missing, larger than the limit or can't be opened; a file of
// exactly the limit is read.
std::optional<std::string> read_small(const std::filesystem::path& path, uint64_t limit) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > limit) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::vector<UpdatePackage> UpdateShelf::packages() const {
  static const std::regex kName(R"(kavro_time-(\d+\.\d+\.\d+)-([a-z]+)-([A-Za-z0-9_]+)\.(tar\.gz|AppImage))");
  std::vector<UpdatePackage> out;
  std::error_code ec;
  // With the error code, a missing folder gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    const std::string name = entry.path().filename().string();
    // The whole name must match, so "x.tar.gz.minisig" is not taken for a package.
    if (!std::regex_match(name, kName) || !entry.is_regular_file(ec)) continue;
    UpdatePackage p;
    p.file_name = name;
    p.path = entry.path();
    p.size = entry.file_size(ec);
    if (ec) continue;
    std::smatch m;
    std::regex_match(name, m, kName);
    p.version = m[1];
    // newest() dereferences parse_semver without a check and relies on this line.
    if (!parse_semver(p.version)) continue;
    auto signature = read_small(entry.path().string() + ".minisig", kMaxSignatureBytes);
    if (!signature || !signature->starts_with("untrusted comment:")) continue;
    p.signature = std::move(*signature);
    p.title = "卡沃zu " + p.version;
    if (auto notes = read_small(entry.path().string() + ".json", kMaxNotesBytes)) {
      const auto meta = nlohmann::json::parse(*notes, nullptr, false);
      // Broken JSON is not an object either, so the defaults stay and the package is still listed.
      if (meta.is_object()) {
        if (auto t = meta.find("title"); t != meta.end() && t->is_string() && !t->get_ref<const std::string&>().empty())
          p.title = *t;
        if (auto n = meta.find("notes"); n != meta.end() && n->is_string()) p.notes = *n;
        if (auto f = meta.find("is_force_update"); f != meta.end()) p.is_force_update = f->is_boolean() && f->get<bool>();
      }
    }
    out.push_back(std::move(p));
  }
  return out;
}

std::optional<UpdatePackage> UpdateShelf::newest(const std::string& platform, const std::string& arch,
                                                 const std::array<uint32_t, 3>& current) const {
  std::optional<UpdatePackage> best;
  // Starting from the caller's version with a strict comparison leaves out equal and older
  // packages. Parts compare as numbers: 1.10.0 beats 1.9.0.
  std::array<uint32_t, 3> best_version = current;
  // The closing dot makes the arch match whole: "x86" does not find "x86_64".
  const std::string suffix = "-" + platform + "-" + arch + ".";
  for (auto& p : packages()) {
    if (p.file_name.find(suffix) == std::string::npos) continue;
    const auto v = *parse_semver(p.version);
    if (v > best_version) {
      best_version = v;
      best = std::move(p);
    }
  }
  return best;
}

std::optional<UpdatePackage> UpdateShelf::find(const std::string& file_name) const {
  // The requested name is only compared with listed names, never joined to a path.
  for (auto& p : packages())
    if (p.file_name == file_name) return std::move(p);
  return std::nullopt;
}

}  // namespace kavro::service
