// The 250 ms guard of the tray panel: a click that arrives right after the
// panel hid itself on focus loss (which that same click caused) must not
// reopen it. Times come from a monotonic clock so wall-clock jumps cannot
// block or unblock the panel. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

namespace kavro::tray {

inline constexpr std::uint64_t kAutoHideGuardMs = 250;

class PanelShowGuard {
 public:
  void record_auto_hide(std::uint64_t now_ms) { last_auto_hide_ms_ = now_ms; }
  std::optional<std::uint64_t> last_auto_hide() const { return last_auto_hide_ms_; }

  bool allows_show(std::uint64_t now_ms) const { return allows_show(last_auto_hide_ms_, now_ms); }

  // False within 250 ms after the last auto-hide; a clock reading earlier
  // than the hide counts as no time passed.
  static bool allows_show(std::optional<std::uint64_t> last_auto_hide_ms, std::uint64_t now_ms) {
    if (!last_auto_hide_ms) return true;
    std::uint64_t since = now_ms > *last_auto_hide_ms ? now_ms - *last_auto_hide_ms : 0;
    return since >= kAutoHideGuardMs;
  }

 private:
  std::optional<std::uint64_t> last_auto_hide_ms_;
};

}  // namespace kavro::tray
