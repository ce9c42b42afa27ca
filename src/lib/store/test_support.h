// Test helpers of the store module: a temporary data folder, a file system
// that fails (or throws) at one chosen step, and a strict comparison of two
// parsed trees. Tests only.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "lib/store/file_system.h"
#include "lib/store/json_text.h"

namespace kavro::store::testing {

// Same types, same numbers (bit for bit), same strings, same members in the
// same order (repeated keys included).
inline bool same_tree(const JsonValue& a, const JsonValue& b) {
  if (a.GetType() != b.GetType()) return false;
  switch (a.GetType()) {
    case rapidjson::kNumberType: {
      if (a.IsDouble() != b.IsDouble() || a.IsInt64() != b.IsInt64() || a.IsUint64() != b.IsUint64()) return false;
      if (!a.IsDouble()) return a.IsUint64() ? a.GetUint64() == b.GetUint64() : a.GetInt64() == b.GetInt64();
      const double x = a.GetDouble(), y = b.GetDouble();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case rapidjson::kStringType: return as_view(a) == as_view(b);
    case rapidjson::kArrayType:
      if (a.Size() != b.Size()) return false;
      for (rapidjson::SizeType i = 0; i < a.Size(); ++i) {
        if (!same_tree(a[i], b[i])) return false;
      }
      return true;
    case rapidjson::kObjectType: {
      if (a.MemberCount() != b.MemberCount()) return false;
      for (auto i = a.MemberBegin(), j = b.MemberBegin(); i != a.MemberEnd(); ++i, ++j) {
        if (as_view(i->name) != as_view(j->name) || !same_tree(i->value, j->value)) return false;
      }
      return true;
    }
    default: return true;
  }
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavro-store-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_bytes(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// LockFile fails only the writable open of the folder's lock file, as a
// read-only data folder does.
enum class Step { None, Read, CreateDirs, Create, Write, Sync, Close, Rename, SyncDir, LockFile };

// Forwards to the real file system; the chosen step answers `err`, or
// throws when `err` is 0. `skip_sync` leaves out both flushes (for tests
// about locking, where durability only costs time).
class FaultFileSystem final : public FileSystem {
 public:
  Step fail_at = Step::None;
  int err = EIO;
  int writes_before_fault = 0;  // appends that succeed before a Write fault
  bool skip_sync = false;

  int read_file(const std::filesystem::path& p, std::string& out) override {
    if (auto e = hit(Step::Read)) return e;
    return real().read_file(p, out);
  }
  int status(const std::filesystem::path& p) override { return real().status(p); }
  int create_directories(const std::filesystem::path& d) override {
    if (auto e = hit(Step::CreateDirs)) return e;
    return real().create_directories(d);
  }
  int create_file(const std::filesystem::path& p, std::unique_ptr<WritableFile>& out) override {
    if (auto e = hit(Step::Create)) return e;
    std::unique_ptr<WritableFile> inner;
    if (int e = real().create_file(p, inner)) return e;
    out = std::make_unique<File>(*this, std::move(inner));
    return 0;
  }
  int rename(const std::filesystem::path& a, const std::filesystem::path& b) override {
    if (auto e = hit(Step::Rename)) return e;
    return real().rename(a, b);
  }
  int remove(const std::filesystem::path& p) override { return real().remove(p); }
  int sync_directory(const std::filesystem::path& d) override {
    if (auto e = hit(Step::SyncDir)) return e;
    return skip_sync ? 0 : real().sync_directory(d);
  }
  int open_lock_file(const std::filesystem::path& p, bool writable, int& fd) override {
    if (writable) {
      if (auto e = hit(Step::LockFile)) return e;
    }
    return real().open_lock_file(p, writable, fd);
  }

 private:
  class File final : public WritableFile {
   public:
    File(FaultFileSystem& fs, std::unique_ptr<WritableFile> inner) : fs_(fs), inner_(std::move(inner)) {}
    int append(std::string_view bytes) override {
      if (fs_.fail_at == Step::Write && fs_.writes_before_fault-- <= 0) {
        // A short write: half the bytes reach the file before the failure.
        inner_->append(bytes.substr(0, bytes.size() / 2));
        return fs_.hit(Step::Write);
      }
      return inner_->append(bytes);
    }
    int sync() override {
      if (auto e = fs_.hit(Step::Sync)) return e;
      return fs_.skip_sync ? 0 : inner_->sync();
    }
    int close() override {
      if (auto e = fs_.hit(Step::Close)) return e;
      return inner_->close();
    }

   private:
    FaultFileSystem& fs_;
    std::unique_ptr<WritableFile> inner_;
  };

  static FileSystem& real() { return posix_file_system(); }
  int hit(Step step) {
    if (step != fail_at) return 0;
    if (err == 0) throw std::runtime_error("injected fault");
    return err;
  }
};

}  // namespace kavro::store::testing
