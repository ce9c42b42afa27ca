#include "dispatcher.h"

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
  Poster poster() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      ready_.notify_all();
    };
  }
  // Runs posted tasks on this thread until `done` holds.
  void run_until(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      std::unique_lock lock(mutex_);
      ready_.wait_until(lock, deadline, [&] { return !tasks_.empty(); });
      if (tasks_.empty()) FAIL() << "timed out";
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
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
constexpr CommandSpec kTestTable[] = {
    {"debug_storage_read", Mode::Sync, kSourceKey, &echo},
    {"logs_append", Mode::Sync, kEntries, &echo},
    {"tray_set_title", Mode::Sync, kTitle, &echo},
    {"api_request", Mode::Async, kInput, &echo},
    {"explodes", Mode::Sync, {}, &throws},
    {"later", Mode::Sync, {}, nullptr},
};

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
  for (const auto& r : rows) {
    Answer a;
    int before = g_calls;
    ASSERT_TRUE(d.handle(r.name, r.args, [&](CommandReply reply) {
      a.reply = std::move(reply);
      ++a.times;
    }));
    ASSERT_EQ(a.times, 1) << r.name << " " << r.args;  // answered before handle returned
    EXPECT_EQ(a.reply->ok, r.ok) << r.args;
    EXPECT_EQ(a.reply->json, r.json) << r.args;
    if (!r.ok) {
      EXPECT_EQ(g_calls, before) << "body ran despite bad arguments: " << r.args;
    }
  }
}

TEST(Dispatcher, UnknownNamesAreDeclinedUnanswered) {
  MainQueue main;
  Dispatcher d(main.poster(), {}, kTestTable);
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
  std::vector<Answer> answers(3);
  std::vector<std::thread::id> resolved_on(3);
  const std::string args[] = {R"({"input":{"path":"a"}})", R"({"input":["a","GET"]})", R"({"input":"x"})"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(d.handle("api_request", args[i], [&, i](CommandReply reply) {
      answers[i].reply = std::move(reply);
      ++answers[i].times;
      resolved_on[i] = std::this_thread::get_id();
    }));
  }
  // Nothing is answered until the main queue runs the posted replies.
  for (auto& a : answers) EXPECT_EQ(a.times, 0);
  main.run_until([&] { return answers[0].times && answers[1].times && answers[2].times; });
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(answers[i].times, 1);
    EXPECT_EQ(resolved_on[i], std::this_thread::get_id());
  }
  EXPECT_NE(g_body_thread.load(), std::this_thread::get_id());
  EXPECT_EQ(answers[0].reply->json, args[0]);
  EXPECT_EQ(answers[1].reply->json, args[1]);
  EXPECT_FALSE(answers[2].reply->ok);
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
  stopped.wait(lock, env.stop, [] { return false; });
  g_waiter_finished = true;
  return CommandReply::failure("stopped");
}
constexpr CommandSpec kWaitTable[] = {{"api_request", Mode::Async, {}, &wait_for_stop}};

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
    ASSERT_TRUE(d.handle("api_request", "{}", [&](CommandReply r) { late = std::move(r); }));
    ASSERT_TRUE(late);
    EXPECT_FALSE(late->ok);
  }
  // A reply posted while quitting is dropped: the loop that would run it is gone.
  main.drain();
  EXPECT_EQ(answered, 0);
}

TEST(Dispatcher, TableHoldsTheTwentyTwoCommands) {
  auto table = command_table();
  ASSERT_EQ(table.size(), 22u);
  int async = 0;
  for (const auto& entry : table) {
    EXPECT_EQ(find_command(table, entry.name), &entry);
    if (entry.mode == Mode::Async) ++async;
  }
  EXPECT_EQ(async, 4);
  for (auto name : {"api_request", "attachment_put", "focus_float_toggle", "debug_storage_open"})
    EXPECT_EQ(find_command(table, name)->mode, Mode::Async) << name;
}

TEST(Dispatcher, TheAutomationActivationExistsOnlyInTheAutomationTable) {
  EXPECT_EQ(find_command(command_table(), "tray_automation_activate"), nullptr);
  auto automation = automation_command_table();
  ASSERT_EQ(automation.size(), 23u);
  for (const auto& entry : command_table()) EXPECT_NE(find_command(automation, entry.name), nullptr) << entry.name;
  const CommandSpec* activate = find_command(automation, "tray_automation_activate");
  ASSERT_NE(activate, nullptr);
  EXPECT_EQ(activate->mode, Mode::Sync);
  EXPECT_NE(activate->body, nullptr);
}

TEST(Dispatcher, RelayCommandsReachTheirBodies) {
  // Inputs the relays refuse before any network use.
  auto table = command_table();
  CommandReply upload = run_command(*find_command(table, "attachment_put"), {},
                                    R"({"input":{"url":"http://x/","headers":{},"body":[1]}})");
  EXPECT_FALSE(upload.ok);
  EXPECT_EQ(upload.json, "\"附件上传地址无效\"");
  CommandReply api = run_command(*find_command(table, "api_request"), {},
                                 R"({"input":{"baseUrl":"http://x/","path":"p","token":"a\r\nb"}})");
  EXPECT_FALSE(api.ok);
  EXPECT_EQ(api.json, R"({"message":"网络请求失败: invalid HTTP header value for Authorization","status":0})");
}

// The table's api_request hears the dispatcher's stop: an exchange with a
// service that never answers ends as aborted, not at its 20 s time-out.
TEST(Dispatcher, AnApiRequestInFlightStopsWhenTheProgramQuits) {
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), len), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string args = R"({"input":{"baseUrl":"http://127.0.0.1:)" + std::to_string(ntohs(addr.sin_port)) +
                           R"(/","path":"api/slow"}})";

  std::stop_source quit;
  CommandEnv env;
  env.stop = quit.get_token();
  auto reply = std::async(std::launch::async, [&] {
    return run_command(*find_command(command_table(), "api_request"), env, args);
  });
  // The request is on the wire; the service never answers.
  int conn = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(conn, 0);
  char head[16];
  ASSERT_GT(::recv(conn, head, sizeof head, 0), 0);
  quit.request_stop();
  CommandReply answer = reply.get();
  EXPECT_FALSE(answer.ok);
  EXPECT_THAT(answer.json, ::testing::HasSubstr("aborted")) << answer.json;
  ::close(conn);
  ::close(listener);
}

TEST(Dispatcher, DesktopAppInfo) {
  MainQueue main;
  Dispatcher d(main.poster(), {});
  std::optional<CommandReply> reply;
  ASSERT_TRUE(d.handle("desktop_app_info", "{}", [&](CommandReply r) { reply = std::move(r); }));
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->ok);
  EXPECT_EQ(reply->json, R"({"version":"1.20.2","platform":"linux","arch":"x86_64"})");
}

}  // namespace
}  // namespace kavro::dispatch
