/*
 * Drives the open command against a fake application: the command runs on a worker while the test
 * thread carries out the work posted to it. The first test opens twice and expects a single
 * window, which the second call shows and focuses again; the other test runs with no application
 * set. The current application is state shared between tests, so each test sets it for itself, and
 * the first one clears it before its FakeApp is destroyed.
 */
#include "debug_storage/debug_storage_open.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "shell/fake/fake_shell.h"

namespace kavro::debug_storage {
namespace {

// As the async command runs it: on a worker, with the window work posted to
// the main (test) thread.
std::string open_from_worker(shell::fake::FakeApp& app) {
  // The wait is kept short so that posted work runs between polls; a plain get() here would block
  // the thread that has to run it.
  auto reply = std::async(std::launch::async, [] { return debug_storage_open(); });
  while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) app.run_posted();
  const CommandReply r = reply.get();
  return (r.ok ? "ok " : "err ") + r.json;
}

TEST(DebugStorageOpen, CreatesTheWindowOnceThenShowsAndFocusesIt) {
  shell::fake::FakeApp app;
  shell::set_current_app(&app);
  ASSERT_EQ(open_from_worker(app), "ok null");
  auto* window = dynamic_cast<shell::fake::FakeWindow*>(app.find_window("debug-storage"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->window_spec().url, "index.html?window=debug-storage");
  EXPECT_EQ(window->window_spec().title, "存储数据调试");
  EXPECT_EQ(window->window_spec().size, (shell::Size{1100, 760}));
  EXPECT_EQ(window->window_spec().min_size, (shell::Size{640, 420}));
  EXPECT_FALSE(window->window_spec().center);

  // Undone by hand so that the second open has to restore both states, on the same window object.
  window->hide();
  window->set_focused(false);
  ASSERT_EQ(open_from_worker(app), "ok null");
  EXPECT_EQ(app.windows().size(), 1u);
  EXPECT_TRUE(window->is_visible());
  EXPECT_TRUE(window->is_focused());
  shell::set_current_app(nullptr);
}

TEST(DebugStorageOpen, WithoutAnAppItFails) {
  shell::set_current_app(nullptr);
  const CommandReply reply = debug_storage_open();
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.json, "\"打开数据窗口失败: no application\"");
}

}  // namespace
}  // namespace kavro::debug_storage
