/*
 * Checks the command table mostly through the dispatch functions that use it. Two tests look at
 * the plain and the automation table, two run relay commands with run_command, and the last goes
 * through a Dispatcher. The relay tests need no outside service: one sends inputs that are
 * refused, the other talks to a loopback listener that accepts and stays silent.
 */
#include "app/command_table.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <optional>
#include <stop_token>

#include "lib/dispatch/dispatcher.h"

namespace kavro::startup {
namespace {

using dispatch::CommandEnv;
using dispatch::CommandSpec;
using dispatch::Dispatcher;
using dispatch::find_command;
using dispatch::Mode;
using dispatch::run_command;

TEST(CommandTable, TableHoldsTheTwentyTwoCommands) {
  auto table = command_table();
  ASSERT_EQ(table.size(), 22u);
  int async = 0;
  for (const auto& entry : table) {
    // Comparing addresses also catches a repeated name: a lookup returns one row, so the other row
    // of that name fails here.
    EXPECT_EQ(find_command(table, entry.name), &entry);
    if (entry.mode == Mode::Async) ++async;
  }
  // The count and the four names together pin the set, so a fifth async command fails even when
  // these four are right.
  EXPECT_EQ(async, 4);
  for (auto name : {"api_request", "attachment_put", "focus_float_toggle", "debug_storage_open"})
    EXPECT_EQ(find_command(table, name)->mode, Mode::Async) << name;
}

TEST(CommandTable, TheAutomationActivationExistsOnlyInTheAutomationTable) {
  EXPECT_EQ(find_command(command_table(), "tray_automation_activate"), nullptr);
  auto automation = automation_command_table();
  ASSERT_EQ(automation.size(), 23u);
  for (const auto& entry : command_table()) EXPECT_NE(find_command(automation, entry.name), nullptr) << entry.name;
  const CommandSpec* activate = find_command(automation, "tray_automation_activate");
  ASSERT_NE(activate, nullptr);
  EXPECT_EQ(activate->mode, Mode::Sync);
  EXPECT_NE(activate->body, nullptr);
}

TEST(CommandTable, RelayCommandsReachTheirBodies) {
  // Inputs the relays refuse before any network use.
  auto table = command_table();
  CommandReply upload = run_command(*find_command(table, "attachment_put"), {},
                                    R"({"input":{"url":"http://x/","headers":{},"body":[1]}})");
  EXPECT_FALSE(upload.ok);
  EXPECT_EQ(upload.json, "\"附件上传地址无效\"");
  // In the raw string \r\n is still a JSON escape. It becomes a real line break once parsed, which
  // a header value cannot carry.
  CommandReply api = run_command(*find_command(table, "api_request"), {},
                                 R"({"input":{"baseUrl":"http://x/","path":"p","token":"a\r\nb"}})");
  EXPECT_FALSE(api.ok);
  EXPECT_EQ(api.json, R"({"message":"网络请求失败: invalid HTTP header value for Authorization","status":0})");
}

// The table's api_request hears the dispatcher's stop: an exchange with a
// service that never answers ends as aborted, not at its 20 s time-out.
TEST(CommandTable, AnApiRequestInFlightStopsWhenTheProgramQuits) {
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, so the system picks a free one at bind, and getsockname reads it back for
  // the URL.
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
  // run_command blocks until the exchange ends, so it runs on its own thread while this one
  // accepts and asks for the stop.
  auto reply = std::async(std::launch::async, [&] {
    return run_command(*find_command(command_table(), "api_request"), env, args);
  });
  // The request is on the wire; the service never answers.
  int conn = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(conn, 0);
  char head[16];
  // Waiting for the first bytes makes sure the stop meets a request already being sent, not one
  // still to start.
  ASSERT_GT(::recv(conn, head, sizeof head, 0), 0);
  quit.request_stop();
  CommandReply answer = reply.get();
  EXPECT_FALSE(answer.ok);
  EXPECT_THAT(answer.json, ::testing::HasSubstr("aborted")) << answer.json;
  ::close(conn);
  ::close(listener);
}

TEST(CommandTable, DesktopAppInfo) {
  // A sync command answers in place: nothing is posted.
  Dispatcher d([](std::function<void()>) { FAIL() << "posted"; }, {}, command_table());
  std::optional<CommandReply> reply;
  ASSERT_TRUE(d.handle("desktop_app_info", "{}", [&](CommandReply r) { reply = std::move(r); }));
  // Already filled when handle returns, which shows the callback ran in place.
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->ok);
  // Compared as text, so key order counts and a new version number has to be entered here too.
  EXPECT_EQ(reply->json, R"({"version":"1.20.2","platform":"linux","arch":"x86_64"})");
}

}  // namespace
}  // namespace kavro::startup
