// Sealed memory files that carry bulk IPC bytes between the UI process and
// the web process (see docs/ipc.md). The caller owns every fd and mapping it
// gets back. Any thread; no GLib or WebKit calls.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace kavro::shell::gtk {

// Largest payload either side accepts from a peer's memory file.
inline constexpr std::size_t kMaxSealedBytes = std::size_t{1} << 30;

// A memfd holding the concatenation of `parts`, sealed so nobody can write,
// grow or shrink it any more; -1 on failure (errno set).
int make_sealed_memfd(const char* name, std::initializer_list<std::string_view> parts);

// The size of a peer's memory file, after checking that it is sealed
// against writes, growth and shrinking and holds 1 to kMaxSealedBytes bytes;
// 0 when it is not acceptable. Does not take or close the fd.
std::size_t sealed_size(int fd);

// Reads exactly `size` bytes from offset 0 of `fd` into `out`.
bool read_sealed(int fd, void* out, std::size_t size);

}  // namespace kavro::shell::gtk
