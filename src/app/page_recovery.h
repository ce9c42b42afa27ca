// What the host does when a window's page ends unexpectedly (its web process
// crashed or went past its memory limit): it logs the end with its reason
// and loads the page again; when the same window's page ends again within a
// minute, a small native view shows the reason and a "重新加载" button
// instead of a page that keeps ending. What the page had stored lives in the
// store file and its outbox, so a reload loses nothing it acknowledged.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "shell/shell.h"

namespace kavro::startup {

// A second end of a window's page within this long of the one before shows
// the error view instead of reloading.
inline constexpr std::uint64_t kRepeatedPageEndMs = 60'000;

// The reason as the user reads it ("页面进程崩溃").
std::string_view page_end_reason_text(shell::PageEndReason reason);

class PageRecovery {
 public:
  // Milliseconds on a clock that never goes back.
  using Clock = std::function<std::uint64_t()>;
  // A line for the log: level ("WARN", "ERROR") and message.
  using Note = std::function<void(std::string_view level, std::string message)>;

  PageRecovery(Clock clock, Note note) : clock_(std::move(clock)), note_(std::move(note)) {}

  void page_ended(shell::Window& window, shell::PageEndReason reason);

 private:
  Clock clock_;
  Note note_;
  std::map<std::string, std::uint64_t, std::less<>> last_end_;  // by window label
};

}  // namespace kavro::startup
