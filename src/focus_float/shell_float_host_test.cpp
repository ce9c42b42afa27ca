// focus_float_toggle as the dispatcher calls it, over the shell's fake app.
#include <gtest/gtest.h>

#include <thread>

#include "focus_float/shell_float_host.h"
#include "shell/fake/fake_shell.h"

namespace kavro::focus_float {
namespace {

using shell::fake::FakeApp;

// The expected x is the monitor width less the window width and the margin: 1920 - 340 - 16 =
// 1564; y is the margin alone.
TEST(FocusFloatCommandTest, OpensThenClosesTheWindow) {
  FakeApp app;
  shell::set_current_app(&app);

  auto opened = focus_float_toggle_command("{}");
  ASSERT_TRUE(opened.ok) << opened.json;
  EXPECT_EQ(opened.json, "true");
  auto* w = app.fake("focus-float");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->window_spec().url, "index.html?window=focus-float");
  EXPECT_EQ(w->window_spec().title, "专注");
  EXPECT_EQ(w->window_spec().size, (shell::Size{340, 156}));
  EXPECT_FALSE(w->window_spec().resizable);
  EXPECT_FALSE(w->window_spec().decorations);
  EXPECT_TRUE(w->window_spec().transparent && w->window_spec().always_on_top && w->window_spec().focused && w->window_spec().visible);
  // No "main": the fake primary monitor, 1920 wide at scale 1 -> margin 16.
  EXPECT_EQ(w->outer_position(), (shell::Position{1564, 16}));

  // The same call now finds the window open, so it closes it and answers false.
  auto closed = focus_float_toggle_command("{}");
  ASSERT_TRUE(closed.ok);
  EXPECT_EQ(closed.json, "false");
  EXPECT_EQ(app.fake("focus-float"), nullptr);
  // The app is a local, so the global pointer to it must be cleared before it goes out of scope.
  shell::set_current_app(nullptr);
}

TEST(FocusFloatCommandTest, FromAWorkerThreadItRunsOnTheMainThread) {
  FakeApp app;
  shell::set_current_app(&app);
  CommandReply reply;
  std::thread worker([&] { reply = focus_float_toggle_command("{}"); });
  while (app.run_posted() == 0) std::this_thread::yield();
  // Joining before the posted task has run would hang, since the worker waits for this thread.
  // After the join, reply can be read without a race.
  worker.join();
  EXPECT_EQ(reply.json, "true");
  EXPECT_NE(app.fake("focus-float"), nullptr);
  shell::set_current_app(nullptr);
}

TEST(FocusFloatCommandTest, WithoutAnAppItFails) {
  // Cleared here too, so that the result does not depend on which test ran before.
  shell::set_current_app(nullptr);
  auto r = focus_float_toggle_command("{}");
  EXPECT_FALSE(r.ok);
}

}  // namespace
}  // namespace kavro::focus_float
