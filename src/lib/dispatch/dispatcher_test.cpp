/*
 * Runs the dispatcher against small command tables whose bodies echo, throw, are null or block
 * until stopped. MainQueue plays the main thread: workers post replies into it and the test thread
 * runs them when it chooses, which lets the tests tell an answer given in place from one that was
 * posted. Async tests wait on the queue, and the shutdown test leaves it unrun until the
 * dispatcher is gone. Call counts are shared between tests and never reset, so they are compared
 * as differences.
 */
#include "lib/dispatch/dispatcher.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace kavro::dispatch {
namespace {

// Stands in for the main loop: tasks posted from workers wait here until the
// test thread runs them.
class MainQueue {
 public:
  // The returned function keeps a pointer to this queue, so each test declares the queue before
  // its dispatcher: the dispatcher is then destroyed, and its workers joined, first.
  Poster poster() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      ready_.notify_all();
    };
  }
  // Runs posted tasks on this thread until `done` holds.
  void run_until(const std::function<bool()>& done) {
    // One deadline covers the whole call, not each task, so a steady trickle of tasks does not
    // extend a wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      std::unique_lock lock(mutex_);
      ready_.wait_until(lock, deadline, [&] { return !tasks_.empty(); });
      // FAIL returns from the function, which is why run_until must return void.
      if (tasks_.empty()) FAIL() << "timed out";
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      // Released before the task runs, so that workers, or the task itself, can post meanwhile
      // without deadlock.
      lock.unlock();
      task();
    }
  }

  // Runs whatever has been posted so far.
  void drain() {
    for (;;) {
      std::unique_lock lock(mutex_);
      if (tasks_.empty()) return;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
};

// Atomic because echo runs on the test thread for sync commands and on workers for async ones.
std::atomic<int> g_calls{0};
std::atomic<std::thread::id> g_body_thread;

CommandReply echo(const CommandEnv&, std::string_view args) {
  ++g_calls;
  g_body_thread = std::this_thread::get_id();
  return CommandReply::value(std::string(args));
}
CommandReply throws(const CommandEnv&, std::string_view) { throw std::runtime_error("boom"); }

constexpr ArgSpec kSourceKey[] = {{"source", ArgKind::String}, {"key", ArgKind::String}};
constexpr ArgSpec kEntries[] = {{"entries", ArgKind::Array}};
constexpr ArgSpec kTitle[] = {{"title", ArgKind::OptionalString}};
constexpr ArgSpec kInput[] = {{"input", ArgKind::Record, "ApiRequest"}};
// explodes and later take no arguments, so "{}" passes the check and the outcome depends on the
// body alone.
constexpr CommandSpec kTestTable[] = {
    {"debug_storage_read", Mode::Sync, kSourceKey, &echo},
    {"logs_append", Mode::Sync, kEntries, &echo},
    {"tray_set_title", Mode::Sync, kTitle, &echo},
    {"api_request", Mode::Async, kInput, &echo},
    {"explodes", Mode::Sync, {}, &throws},
    {"later", Mode::Sync, {}, nullptr},
};

// times counts the calls, so a second answer shows up instead of silently overwriting the first.
struct Answer {
  std::optional<CommandReply> reply;
  int times = 0;
};

TEST(Dispatcher, SyncAnswersTable) {
  MainQueue main;
  Dispatcher d(main.poster(), {}, kTestTable);
  struct Row {
    std::string name;
    std::string args;
    bool ok;
    std::string json;
  } rows[] = {
      {"debug_storage_read", R"({"source":"s","key":"k"})", true, R"({"source":"s","key":"k"})"},
      {"debug_storage_read", R"({"source":"s"})", false,
       "\"invalid args `key` for command `debug_storage_read`: command debug_storage_read missing required key "
       "key\""},
      // Arguments are read in table order: the first bad one is reported.
      {"debug_storage_read", R"({"key":1})", false,
       "\"invalid args `source` for command `debug_storage_read`: command debug_storage_read missing required key "
       "source\""},
      {"logs_append", R"({"entries":{}})", false,
       "\"invalid args `entries` for command `logs_append`: invalid type: map, expected a sequence\""},
      {"tray_set_title", "{}", true, "{}"},
      {"tray_set_title", R"({"title":null})", true, R"({"title":null})"},
      {"tray_set_title", R"({"title":3})", false,
       "\"invalid args `title` for command `tray_set_title`: invalid type: integer `3`, expected a string\""},
      {"explodes", "{}", false, "\"命令执行失败: boom\""},
      {"later", "{}", false, "\"命令尚未实现: later\""},
  };
  // The main queue is never run here, so a sync reply sent through the poster would leave times at
  // 0.
  for (const auto& r : rows) {
    Answer a;
    int before = g_calls;
    ASSERT_TRUE(d.handle(r.name, r.args, [&](CommandReply reply) {
      a.reply = std::move(reply);
      ++a.times;
    }));
    ASSERT_EQ(a.times, 1) << r.name << " " << r.args;  // answered before handle returned
    EXPECT_EQ(a.reply->ok, r.ok) << r.args;
    // A failure's json is itself a JSON string literal, hence the outer quotes in the expected
    // texts.
    EXPECT_EQ(a.reply->json, r.json) << r.args;
    if (!r.ok) {
      EXPECT_EQ(g_calls, before) << "body ran despite bad arguments: " << r.args;
    }
  }
}

TEST(Dispatcher, UnknownNamesAreDeclinedUnanswered) {
  MainQueue main;
  Dispatcher d(main.poster(), {}, kTestTable);
  // A near miss, a wrong capital, a trailing space and an empty name: lookup neither trims nor
  // folds case.
  for (std::string name : {"storage_load_stat", "Debug_storage_read", "debug_storage_read ", "", "plugin:window|show"}) {
    bool answered = false;
    EXPECT_FALSE(d.handle(name, "{}", [&](CommandReply) { answered = true; })) << name;
    EXPECT_FALSE(answered);
  }
  EXPECT_EQ(command_not_found("storage_load_stat"), "Command storage_load_stat not found");
}

TEST(Dispatcher, AsyncRunsOnWorkerAndAnswersThroughThePoster) {
  MainQueue main;
  Dispatcher d(main.poster(), {}, kTestTable);
  // Sized up front, so the references held by the callbacks stay valid. The callbacks run on the
  // test thread alone and need no lock.
  std::vector<Answer> answers(3);
  std::vector<std::thread::id> resolved_on(3);
  const std::string args[] = {R"({"input":{"path":"a"}})", R"({"input":["a","GET"]})", R"({"input":"x"})"};
  for (int i = 0; i < 3; ++i) {
    // i is captured by value because the loop has moved on by the time the reply arrives.
    ASSERT_TRUE(d.handle("api_request", args[i], [&, i](CommandReply reply) {
      answers[i].reply = std::move(reply);
      ++answers[i].times;
      resolved_on[i] = std::this_thread::get_id();
    }));
  }
  // Nothing is answered until the main queue runs the posted replies.
  for (auto& a : answers) EXPECT_EQ(a.times, 0);
  // The three workers may finish in any order, so the wait is for all of them.
  main.run_until([&] { return answers[0].times && answers[1].times && answers[2].times; });
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(answers[i].times, 1);
    EXPECT_EQ(resolved_on[i], std::this_thread::get_id());
  }
  EXPECT_NE(g_body_thread.load(), std::this_thread::get_id());
  EXPECT_EQ(answers[0].reply->json, args[0]);
  // The positional array reaches the body as written; the check does not turn it into an object.
  EXPECT_EQ(answers[1].reply->json, args[1]);
  EXPECT_FALSE(answers[2].reply->ok);
  // Arguments of async commands are checked on the worker, so even this refusal arrives through
  // the poster.
  EXPECT_EQ(answers[2].reply->json,
            "\"invalid args `input` for command `api_request`: invalid type: string \\\"x\\\", expected struct "
            "ApiRequest\"");
}

// An async body that runs until the program quits (a stalled exchange).
std::atomic<bool> g_waiter_started{false};
std::atomic<bool> g_waiter_finished{false};
CommandReply wait_for_stop(const CommandEnv& env, std::string_view) {
  std::mutex mutex;
  std::condition_variable_any stopped;
  std::unique_lock lock(mutex);
  g_waiter_started = true;
  // The predicate is always false and nobody notifies, so only a stop request ends the wait; one
  // made before the wait begins is seen too. The stop_token overload exists on
  // condition_variable_any, not on condition_variable.
  stopped.wait(lock, env.stop, [] { return false; });
  g_waiter_finished = true;
  return CommandReply::failure("stopped");
}
constexpr CommandSpec kWaitTable[] = {{"api_request", Mode::Async, {}, &wait_for_stop}};

// The body is known to be running when shutdown() is called, so finding g_waiter_finished set
// right afterwards shows that shutdown() waited for it. The inner scope destroys the dispatcher
// before the queue is drained.
TEST(Dispatcher, ShutdownStopsAndWaitsForAsyncBodies) {
  MainQueue main;
  int answered = 0;
  {
    Dispatcher d(main.poster(), {}, kWaitTable);
    ASSERT_TRUE(d.handle("api_request", "{}", [&](CommandReply) { ++answered; }));
    while (!g_waiter_started) std::this_thread::yield();
    d.shutdown();
    // No body outlives shutdown(): the thread has ended, not merely been told to.
    EXPECT_TRUE(g_waiter_finished);
    // A call after shutdown is refused at once instead of starting a thread.
    std::optional<CommandReply> late;
    // Answered in place on the test thread, so late can be read without running the queue.
    ASSERT_TRUE(d.handle("api_request", "{}", [&](CommandReply r) { late = std::move(r); }));
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->ok);
  }
  // A reply posted while quitting is dropped: the loop that would run it is gone.
  main.drain();
  // shutdown() clears the open flag before it requests the stop, so the body's reply is dropped
  // whether or not it was posted.
  EXPECT_EQ(answered, 0);
}

}  // namespace
}  // namespace kavro::dispatch
