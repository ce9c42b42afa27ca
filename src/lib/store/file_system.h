// The file-system seam of the store: the handful of calls a crash-safe
// replace needs, so tests can fail any one step (write, flush, rename).
// PosixFileSystem is stateless and may be shared by every thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace kavro::store {

// Every call answers 0 or an errno value.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual int append(std::string_view bytes) = 0;
  virtual int sync() = 0;   // to stable storage
  virtual int close() = 0;  // also done by the destructor when not called
};

// Keeps a file's current contents alive while its name is replaced; let
// go by destruction.
class HeldFile {
 public:
  virtual ~HeldFile() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The whole file into `out`; ENOENT when it does not exist.
  virtual int read_file(const std::filesystem::path& path, std::string& out) = 0;
  // 0 when the path's status can be read.
  virtual int status(const std::filesystem::path& path) = 0;
  // Creates the folder and missing parents with mode 0700.
  virtual int create_directories(const std::filesystem::path& dir) = 0;
  // Creates or truncates a file with mode 0600.
  virtual int create_file(const std::filesystem::path& path, std::unique_ptr<WritableFile>& out) = 0;
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Removes a file; one that does not exist is no error.
  virtual int remove(const std::filesystem::path& path) = 0;
  virtual int sync_directory(const std::filesystem::path& dir) = 0;
  // Holds the file at `path` (nullptr when there is none or it cannot be
  // held) so that replacing it does not wait for its blocks to be freed.
  virtual std::unique_ptr<HeldFile> hold(const std::filesystem::path&) { return nullptr; }
  // Opens the folder's lock file for flock into `fd`: `writable` creates it
  // when missing (mode 0600), otherwise it is opened read-only as it is.
  virtual int open_lock_file(const std::filesystem::path& path, bool writable, int& fd);
};

// The real file system.
FileSystem& posix_file_system();

// The system's text for an errno value, e.g. "Permission denied (os error 13)".
std::string os_error_text(int err);

}  // namespace kavro::store
