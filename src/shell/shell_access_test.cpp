// run_on_main from a worker: the task runs on the thread that runs the
// posted work; once the main queue is closed at quit a waiter returns
// instead of waiting for a loop that has ended, and its task never runs.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "shell/fake/fake_shell.h"

namespace kavro::shell {
namespace {

TEST(RunOnMain, RunsTheTaskOnTheMainThreadAndWaitsForIt) {
  fake::FakeApp app;
  set_current_app(&app);
  std::thread::id ran_on;
  auto worker = std::async(std::launch::async, [&] { return run_on_main(app, [&] { ran_on = std::this_thread::get_id(); }); });
  while (worker.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) app.run_posted();
  EXPECT_TRUE(worker.get());
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  set_current_app(nullptr);
}

TEST(RunOnMain, ClosingTheQueueReleasesWaitersAndDropsTheirTasks) {
  fake::FakeApp app;
  set_current_app(&app);
  std::atomic<bool> ran{false};
  auto worker = std::async(std::launch::async, [&] { return run_on_main(app, [&] { ran = true; }); });
  // The loop has ended: nothing runs the posted task.
  while (app.posted_count() == 0) std::this_thread::yield();
  close_main_queue();
  EXPECT_FALSE(worker.get());
  // Should the queue still be run later, the abandoned task stays undone.
  app.run_posted();
  EXPECT_FALSE(ran);
  // After closing, new calls return at once.
  EXPECT_FALSE(std::async(std::launch::async, [&] { return run_on_main(app, [&] { ran = true; }); }).get());
  EXPECT_FALSE(ran);
  set_current_app(nullptr);
}

}  // namespace
}  // namespace kavro::shell
