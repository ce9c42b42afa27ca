/*
 * Packs byte strings into a memory file, then freezes its content and size with seals. A receiver
 * calls sealed_size before read_sealed, which checks no seals itself. Seals cannot be removed, so
 * the size found by the first call still holds during the second.
 */
#include "shell/gtk/sealed_memfd.h"

#include <fcntl.h>
#include <sys/mman.h>  // memfd_create
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kavro::shell::gtk {
namespace {

constexpr int kSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL;

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

int make_sealed_memfd(const char* name, std::initializer_list<std::string_view> parts) {
  int fd = ::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  std::size_t total = 0;
  for (auto part : parts) total += part.size();
  bool ok = total > 0 && total <= kMaxSealedBytes && ::ftruncate(fd, static_cast<off_t>(total)) == 0;
  if (ok) {
    // ftruncate first so the writes below do not grow the file page by page.
    for (auto part : parts) ok = ok && write_all(fd, part);
  }
  // Sealing comes last because F_SEAL_WRITE would make the writes above fail.
  ok = ok && ::fcntl(fd, F_ADD_SEALS, kSeals) == 0;
  if (!ok) {
    // close may overwrite errno, which the caller reads.
    int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

std::size_t sealed_size(int fd) {
  // F_SEAL_SEAL is not required: without it a peer can only add seals, which leaves these three in
  // force.
  constexpr int kNeeded = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
  int seals = ::fcntl(fd, F_GET_SEALS);
  if (seals < 0 || (seals & kNeeded) != kNeeded) return 0;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
      static_cast<unsigned long long>(info.st_size) > kMaxSealedBytes)
    return 0;
  return static_cast<std::size_t>(info.st_size);
}

bool read_sealed(int fd, void* out, std::size_t size) {
  auto* to = static_cast<char*>(out);
  std::size_t done = 0;
  while (done < size) {
    // pread ignores the file offset, which write_all leaves at the end; a plain read there would
    // return 0.
    ssize_t n = ::pread(fd, to + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace kavro::shell::gtk
