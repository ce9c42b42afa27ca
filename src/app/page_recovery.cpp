/*
 * Chooses between reloading a window and showing its error view by the time since its last page
 * end, kept per label so windows do not affect one another.
 */
#include "app/page_recovery.h"

namespace kavro::startup {

std::string_view page_end_reason_text(shell::PageEndReason reason) {
  switch (reason) {
    case shell::PageEndReason::Crashed: return "页面进程崩溃";
    case shell::PageEndReason::MemoryLimit: return "页面占用的内存超出上限";
    case shell::PageEndReason::EndedByHost: return "页面进程被结束";
  }
  return "页面进程意外结束";
}

void PageRecovery::page_ended(shell::Window& window, shell::PageEndReason reason) {
  const std::uint64_t now = clock_();
  const std::string why(page_end_reason_text(reason));
  auto [last, first] = last_end_.try_emplace(window.label(), now);
  // After an end at 10000 ms, one at 69999 shows the error view and one at 70000 reloads.
  const bool again = !first && now - last->second < kRepeatedPageEndMs;
  last->second = now;
  if (!again) {
    if (note_) note_("WARN", "窗口 " + window.label() + " 的页面意外结束（" + why + "），已重新加载");
    window.reload();
    return;
  }
  if (note_) note_("ERROR", "窗口 " + window.label() + " 的页面一分钟内再次结束（" + why + "），等待用户重新加载");
  window.show_page_error(why + "，一分钟内已是第二次。\n已保存的内容都在，重新加载即可继续。");
}

}  // namespace kavro::startup
