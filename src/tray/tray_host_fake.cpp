/*
 * Answers the host calls from plain public members, so a test sets the state up beforehand and
 * reads it afterwards. The window operations defined here go through window() first, which turns a
 * missing label or an injected error into a failure before anything changes. A change that
 * succeeds then updates the state and adds one line to the journal; queries add none. Tests can
 * therefore compare the journal to check both which effects happened and in what order.
 */
#include "tray/tray_host_fake.h"

namespace kavro::tray {

// The missing label is checked before the injected error. The pointer leads into the map, so it
// holds only until that window is erased.
Result<FakeWindow*> FakeTrayHost::window(std::string_view op, std::string_view label) {
  auto it = windows.find(label);
  if (it == windows.end()) return fail("window not found: " + std::string(label));
  // Errors are looked up by operation name and stay in force until the test removes them.
  if (auto f = it->second.fail.find(std::string(op)); f != it->second.fail.end()) return fail(f->second);
  return &it->second;
}

Result<bool> FakeTrayHost::is_visible(std::string_view label) {
  auto w = window("is_visible", label);
  if (!w) return std::unexpected(w.error());
  return (*w)->visible;
}

Result<void> FakeTrayHost::show(std::string_view label) {
  auto w = window("show", label);
  if (!w) return std::unexpected(w.error());
  (*w)->visible = true;
  journal.push_back("show " + std::string(label));
  return {};
}

Result<void> FakeTrayHost::hide(std::string_view label) {
  auto w = window("hide", label);
  if (!w) return std::unexpected(w.error());
  (*w)->visible = false;
  (*w)->focused = false;
  journal.push_back("hide " + std::string(label));
  return {};
}

Result<void> FakeTrayHost::unminimize(std::string_view label) {
  auto w = window("unminimize", label);
  if (!w) return std::unexpected(w.error());
  (*w)->minimized = false;
  journal.push_back("unminimize " + std::string(label));
  return {};
}

Result<void> FakeTrayHost::focus(std::string_view label) {
  auto w = window("focus", label);
  if (!w) return std::unexpected(w.error());
  // Clearing all windows first, the target included, leaves exactly one focused.
  for (auto& [name, other] : windows) other.focused = false;
  (*w)->focused = true;
  journal.push_back("focus " + std::string(label));
  return {};
}

Result<double> FakeTrayHost::scale_factor(std::string_view label) {
  auto w = window("scale_factor", label);
  if (!w) return std::unexpected(w.error());
  if (!(*w)->scale) return fail("scale unreadable");
  return *(*w)->scale;
}

Result<PixelSize> FakeTrayHost::outer_size(std::string_view label) {
  auto w = window("outer_size", label);
  if (!w) return std::unexpected(w.error());
  if (!(*w)->size) return fail("size unreadable");
  return *(*w)->size;
}

Result<void> FakeTrayHost::move(std::string_view label, PixelPoint p) {
  auto w = window("move", label);
  if (!w) return std::unexpected(w.error());
  (*w)->position = p;
  journal.push_back("move " + std::string(label) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  return {};
}

Result<std::vector<MonitorInfo>> FakeTrayHost::monitors() {
  // No list at all is a failure, while an empty list is a success with zero monitors.
  if (!monitor_list) return fail("monitors unreadable");
  return *monitor_list;
}

Result<void> FakeTrayHost::emit(std::string_view event, std::string_view payload_json) {
  journal.push_back("emit " + std::string(event) + " " + std::string(payload_json));
  return {};
}

// Only records the request; the test goes on running.
void FakeTrayHost::request_exit(int code) {
  exit_code = code;
  journal.push_back("exit " + std::to_string(code));
}

std::vector<std::string> FakeTrayHost::entries(std::string_view prefix) const {
  std::vector<std::string> out;
  for (const auto& e : journal)
    if (e.starts_with(prefix)) out.push_back(e);
  return out;
}

}  // namespace kavro::tray
