// The fake backend of our shell: windows and an app that record what was
// asked of them, for unit tests without a display. Single-threaded: post()
// queues tasks that run_posted() runs on the test's thread.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace kavro::shell::fake {

struct DeliveredEvent {
  std::string event;
  std::string payload_json;
};

class FakeApp;

class FakeWindow final : public Window {
 public:
  FakeWindow(FakeApp& app, WindowSpec window_spec);
  const std::string& label() const override { return spec_.label; }
  void show() override { visible_ = true; }
  void hide() override { visible_ = false; }
  void minimize() override { minimized_ = true; }
  void set_focus() override;
  void close() override;
  void center() override { centered_ = true; }
  void set_size(Size s) override { size_ = s; }
  void set_min_size(std::optional<Size> s) override { min_size_ = s; }
  void set_position(Position p) override { position_ = p; }
  void set_fullscreen(bool on) override { fullscreen_ = on; }
  void start_dragging() override { ++drags_; }
  void set_zoom(double z) override { zoom_ = z; }
  void reload() override;
  void show_page_error(std::string_view reason) override { page_error_ = std::string(reason); }
  void toggle_inspector() override;
  Position outer_position() const override { return position_; }
  Size outer_size() const override { return size_; }
  Size inner_size() const override { return size_; }
  double scale_factor() const override { return 1.0; }
  std::optional<Monitor> current_monitor() const override;
  bool is_visible() const override { return visible_; }
  bool is_minimized() const override { return minimized_; }
  bool is_focused() const override { return focused_; }
  PageListeners& listeners() override { return listeners_; }
  void deliver_event(std::string_view event, std::string_view payload_json) override;

  // What the test looks at or drives.
  const WindowSpec& window_spec() const { return spec_; }
  std::optional<Size> min_size() const { return min_size_; }
  bool fullscreen() const { return fullscreen_; }
  double zoom() const { return zoom_; }
  bool centered() const { return centered_; }
  const std::vector<DeliveredEvent>& delivered() const { return delivered_; }
  void set_minimized(bool on) { minimized_ = on; }
  void set_focused(bool on) { focused_ = on; }
  int reloads() const { return reloads_; }
  // The reason the native error view shows; none while the page is shown.
  const std::optional<std::string>& page_error() const { return page_error_; }
  // The error view's "重新加载" button.
  void press_reload_in_error_view();
  bool inspector_shown() const { return inspector_shown_; }

 private:
  FakeApp& app_;
  WindowSpec spec_;
  bool visible_;
  bool minimized_ = false;
  bool focused_ = false;
  bool centered_ = false;
  bool fullscreen_ = false;
  int drags_ = 0;
  int reloads_ = 0;
  std::optional<std::string> page_error_;
  bool inspector_shown_ = false;
  double zoom_ = 1.0;
  Size size_;
  std::optional<Size> min_size_;
  Position position_;
  PageListeners listeners_;
  std::vector<DeliveredEvent> delivered_;
};

class FakeApp final : public App {
 public:
  Result<Window*> create_window(const WindowSpec& window_spec) override;
  Window* find_window(std::string_view label) override;
  std::vector<Window*> windows() override;
  void emit(std::string_view event, std::string_view payload_json) override;
  std::optional<Monitor> primary_monitor() const override;
  void exit(int code) override { exit_code_ = code; }
  void restart() override { restart_requested_ = true; }
  void post(std::function<void()> task) override;
  void set_window_event_handler(WindowEventHandler handler) override { handler_ = std::move(handler); }
  void allow_developer_tools() override { developer_tools_ = true; }
  bool developer_tools_allowed() const override { return developer_tools_; }

  // Test controls: a window event as the platform would send it (a close
  // request that the handler allows destroys the window).
  void send(std::string_view label, WindowEventKind kind);
  // The page of `label` ends as its web process would.
  void end_page(std::string_view label, PageEndReason reason);
  // Runs what other threads posted; returns how many tasks ran.
  int run_posted();
  std::size_t posted_count() {
    std::lock_guard lock(posted_mutex_);
    return posted_.size();
  }
  FakeWindow* fake(std::string_view label);
  void destroy(FakeWindow* window);

  std::optional<int> exit_code() const { return exit_code_; }
  bool restart_requested() const { return restart_requested_; }

 private:
  std::vector<std::unique_ptr<FakeWindow>> windows_;
  WindowEventHandler handler_;
  std::optional<int> exit_code_;
  bool restart_requested_ = false;
  bool developer_tools_ = false;
  std::mutex posted_mutex_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace kavro::shell::fake
