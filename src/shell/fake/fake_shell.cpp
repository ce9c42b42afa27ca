/*
 * Keeps windows in memory and imitates what a platform would do to them. FakeApp owns the windows
 * and finds them by label; close() and the test's send() share one path, which updates focus, asks
 * the handler and destroys the window if a close request is allowed. emit goes through
 * deliver_event, which keeps just the events a page listens for. Posted tasks wait in a
 * mutex-guarded queue until run_posted.
 */
#include "shell/fake/fake_shell.h"

#include <algorithm>

namespace kavro::shell::fake {

namespace {
Monitor fake_monitor() {
  // The second origin and size leave out a strip 32 high at the top: 1080 - 32 = 1048.
  return Monitor{"fake-0", {0, 0}, {1920, 1080}, {0, 32}, {1920, 1048}, 1.0};
}
}  // namespace

// window_spec is moved from first, so the other members read spec_, which has to stay declared
// ahead of them.
FakeWindow::FakeWindow(FakeApp& app, WindowSpec window_spec)
    : app_(app), spec_(std::move(window_spec)), visible_(spec_.visible), focused_(spec_.focused && spec_.visible),
      centered_(spec_.center), size_(spec_.size), min_size_(spec_.min_size) {}

void FakeWindow::set_focus() {
  visible_ = true;
  minimized_ = false;
  focused_ = true;
}

// If the close is allowed, this window is destroyed before send returns, so no member may be
// touched afterwards.
void FakeWindow::close() { app_.send(spec_.label, WindowEventKind::CloseRequested); }

void FakeWindow::reload() {
  ++reloads_;
  page_error_.reset();
  // Listeners have to be registered again after a reload; until then events are dropped.
  listeners_.clear();
}

void FakeWindow::press_reload_in_error_view() {
  if (page_error_) reload();
}

void FakeWindow::toggle_inspector() {
  if (app_.developer_tools_allowed()) inspector_shown_ = !inspector_shown_;
}

std::optional<Monitor> FakeWindow::current_monitor() const { return fake_monitor(); }

void FakeWindow::deliver_event(std::string_view event, std::string_view payload_json) {
  if (listeners_.listens(event)) delivered_.push_back({std::string(event), std::string(payload_json)});
}

Result<Window*> FakeApp::create_window(const WindowSpec& window_spec) {
  if (window_spec.label.empty()) return fail("window label is empty");
  if (find_window(window_spec.label)) return fail("a window labelled " + window_spec.label + " already exists");
  // Held by pointer so that a window's address survives growth of the vector.
  windows_.push_back(std::make_unique<FakeWindow>(*this, window_spec));
  return windows_.back().get();
}

Window* FakeApp::find_window(std::string_view label) { return fake(label); }

FakeWindow* FakeApp::fake(std::string_view label) {
  for (auto& w : windows_)
    if (w->label() == label) return w.get();
  return nullptr;
}

std::vector<Window*> FakeApp::windows() {
  std::vector<Window*> out;
  for (auto& w : windows_) out.push_back(w.get());
  return out;
}

void FakeApp::emit(std::string_view event, std::string_view payload_json) {
  for (auto* w : windows()) w->deliver_event(event, payload_json);
}

std::optional<Monitor> FakeApp::primary_monitor() const { return fake_monitor(); }

void FakeApp::post(std::function<void()> task) {
  std::lock_guard lock(posted_mutex_);
  posted_.push_back(std::move(task));
}

int FakeApp::run_posted() {
  int ran = 0;
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(posted_mutex_);
      if (posted_.empty()) return ran;
      task = std::move(posted_.front());
      posted_.pop_front();
    }
    // Runs without the lock so that a task may call post itself; what it adds runs in this same
    // call and is counted.
    task();
    ++ran;
  }
}

void FakeApp::send(std::string_view label, WindowEventKind kind) {
  FakeWindow* w = fake(label);
  if (!w) return;
  if (kind == WindowEventKind::FocusGained) w->set_focused(true);
  if (kind == WindowEventKind::FocusLost) w->set_focused(false);
  // Focus is already updated when the handler looks. With no handler, a close request is allowed.
  CloseDecision decision = handler_ ? handler_(*w, WindowEvent{kind}) : CloseDecision::Allow;
  if (kind == WindowEventKind::CloseRequested && decision == CloseDecision::Allow) destroy(w);
}

void FakeApp::end_page(std::string_view label, PageEndReason reason) {
  FakeWindow* w = fake(label);
  // The returned decision is ignored: the end of a page does not by itself close the window.
  if (w && handler_) handler_(*w, WindowEvent{WindowEventKind::PageEnded, reason});
}

// Frees the window, so pointers to it from find_window or windows() dangle. An unknown pointer
// changes nothing.
void FakeApp::destroy(FakeWindow* window) {
  std::erase_if(windows_, [&](const auto& w) { return w.get() == window; });
}

}  // namespace kavro::shell::fake
