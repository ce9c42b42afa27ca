// What a hostile or unlucky client can send: deep nesting, oversized bodies,
// halves of surrogate pairs, endless code requests, racing polls. The
// service answers each with a clear envelope and keeps answering.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "auth_store.h"
#include "json_input.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

std::string nested_array(size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// A row whose `extra` field holds `levels` nested arrays (the row is level 1).
std::string row_nested(size_t levels) {
  return R"({"task_lists":[{"id":"deep","updated_at":1700000000000,"extra":)" + nested_array(levels) + "}]}";
}

void expect_still_answering(TestService& svc) {
  const Reply r = svc.post("/api/auth/wechat-qr/sessions", json::object());
  EXPECT_EQ(r.status, 200) << r.raw;
}

TEST(RequestLimitsTest, DeepNestingIsRefusedBeforeAnyWalk) {
  TestService svc;
  // Without a token, as plain text: any web page could send this.
  const Reply anonymous = svc.post_raw("/api/auth/send-email-code", std::string(15000, '['), "text/plain");
  EXPECT_EQ(anonymous.status, 400) << anonymous.raw;
  EXPECT_EQ(anonymous.body, failure("请求数据嵌套过深"));
  const Reply anonymous_large = svc.post_raw("/api/auth/send-email-code", nested_array(300000), "text/plain");
  EXPECT_EQ(anonymous_large.status, 413) << anonymous_large.raw;
  expect_still_answering(svc);

  const std::string token = svc.sign_in("a@kavro.test");
  for (size_t levels : {size_t{200}, size_t{300000}}) {
    const Reply deep_upload = svc.post_raw("/api/task/sync-upload", row_nested(levels), "application/json", token);
    EXPECT_EQ(deep_upload.status, 400) << levels;
    EXPECT_EQ(deep_upload.body, failure("请求数据嵌套过深")) << levels;
    expect_still_answering(svc);
  }

  // Within the request limit but deeper than a client can keep: refused, not stored.
  const Reply deep_row = svc.post_raw("/api/task/sync-upload", row_nested(100), "application/json", token);
  EXPECT_EQ(deep_row.status, 400) << deep_row.raw;
  EXPECT_EQ(deep_row.body, failure("同步数据格式错误：task_lists 中有嵌套过深的记录"));
  const Reply none = svc.get("/api/task/sync-download", token);
  ASSERT_EQ(none.status, 200);
  EXPECT_TRUE(none.body["data"]["task_lists"].empty()) << none.raw;

  // The deepest row allowed is stored and downloads.
  const Reply ok = svc.post_raw("/api/task/sync-upload", row_nested(kMaxRowDepth - 1), "application/json", token);
  ASSERT_EQ(ok.status, 200) << ok.raw;
  const Reply stored = svc.get("/api/task/sync-download", token);
  ASSERT_EQ(stored.status, 200);
  ASSERT_EQ(stored.body["data"]["task_lists"].size(), 1u);
  EXPECT_EQ(json_depth(stored.body["data"]["task_lists"][0], 1000), kMaxRowDepth);
}

TEST(RequestLimitsTest, BodiesAreCappedPerRoute) {
  TestService svc;
  const std::string padding(20 * 1024, ' ');
  const Reply auth = svc.post_raw("/api/auth/send-email-code", R"({"email":"a@kavro.test")" + padding + "}",
                                  "application/json");
  EXPECT_EQ(auth.status, 413) << auth.raw;
  EXPECT_EQ(auth.body, failure("请求数据过大"));
  expect_still_answering(svc);

  // A sync upload may be much larger than any sign-in request.
  const std::string token = svc.sign_in("a@kavro.test");
  const Reply upload = svc.post_raw("/api/task/sync-upload", R"({"task_lists":[])" + std::string(2 << 20, ' ') + "}",
                                    "application/json", token);
  EXPECT_EQ(upload.status, 200) << upload.raw.substr(0, 200);
}

TEST(RequestLimitsTest, LoneSurrogatesAreStoredAsReplacementCharacters) {
  TestService svc;
  const std::string token = svc.sign_in("a@kavro.test");
  const struct {
    const char* escaped;
    const char* expected;
  } cases[] = {
      {R"(\ude00)", "\xEF\xBF\xBD"},
      {R"(a\ud83d)", "a\xEF\xBF\xBD"},
      {R"(\ud83d\ude00\ud83d)", "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
      {R"(\\ud83d)", R"(\ud83d)"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "t" + std::to_string(++n);
    const Reply up = svc.post_raw("/api/task/sync-upload",
                                  R"({"task_lists":[{"id":")" + id + R"(","updated_at":1700000000000,"name":")" +
                                      c.escaped + R"("}]})",
                                  "application/json", token);
    ASSERT_EQ(up.status, 200) << c.escaped << " " << up.raw;
  }
  const Reply down = svc.get("/api/task/sync-download", token);
  ASSERT_EQ(down.status, 200);
  n = 0;
  for (const auto& c : cases) {
    const std::string id = "t" + std::to_string(++n);
    bool found = false;
    for (const auto& row : down.body["data"]["task_lists"]) {
      if (row["id"] != id) continue;
      found = true;
      EXPECT_EQ(row["name"], c.expected) << c.escaped;
    }
    EXPECT_TRUE(found) << c.escaped;
  }
}

// The ids a client can hold and compare: a text with more than blanks, or a
// safe integer. The client keeps any other row apart before it uploads.
TEST(RequestLimitsTest, RowIdsFollowTheClientsRule) {
  TestService svc;
  const std::string token = svc.sign_in("a@kavro.test");
  const struct {
    const char* id;
    int status;
  } cases[] = {
      {R"("a")", 200}, {R"("　")", 200}, {"12", 200}, {"-9007199254740991", 200}, {"9007199254740991", 200},
      {R"(" 	
")", 400}, {"1.5", 400}, {"9007199254740992", 400}, {"-9007199254740992", 400},
      {"18446744073709551615", 400}, {"true", 400},
  };
  for (const auto& c : cases) {
    const Reply r = svc.post_raw("/api/task/sync-upload",
                                 std::string(R"({"task_lists":[{"id":)") + c.id + R"(,"updated_at":1700000000000}]})",
                                 "application/json", token);
    EXPECT_EQ(r.status, c.status) << c.id << " " << r.raw;
  }
}

TEST(RequestLimitsTest, CodeSendsAreLimitedAndResendsKeepTheTries) {
  TestService svc;
  const json ask{{"email", "a@kavro.test"}, {"force_send", true}};
  auto code = [&] { return svc.get("/__test/email-code?email=a@kavro.test").body["data"]["code"].get<std::string>(); };
  auto login = [&](const std::string& c) { return svc.post("/api/auth/email-login", {{"email", "a@kavro.test"}, {"code", c}}); };
  auto wrong_for = [](const std::string& c) { return c == "000000" ? std::string("111111") : std::string("000000"); };

  ASSERT_EQ(svc.post("/api/auth/send-email-code", ask).status, 200);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(login(wrong_for(code())).status, 400);
  // A fresh code does not give fresh tries.
  ASSERT_EQ(svc.post("/api/auth/send-email-code", ask).status, 200);
  const std::string second = code();
  EXPECT_EQ(login(wrong_for(second)).status, 400);
  EXPECT_EQ(login(wrong_for(second)).status, 429);
  const Reply locked = login(second);
  EXPECT_EQ(locked.status, 429);
  EXPECT_EQ(locked.body, failure("验证码错误次数过多，请稍后再试"));

  // Five sends per window; the sixth is refused and changes nothing.
  for (int i = 0; i < AuthStore::kMaxCodeSends - 2; ++i) EXPECT_EQ(svc.post("/api/auth/send-email-code", ask).status, 200);
  const std::string last = code();
  const Reply refused = svc.post("/api/auth/send-email-code", ask);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.body, failure("验证码发送过于频繁，请稍后再试"));
  EXPECT_EQ(code(), last);
  // Another address has its own window.
  EXPECT_EQ(svc.post("/api/auth/send-email-code", {{"email", "b@kavro.test"}, {"force_send", true}}).status, 200);
}

// A code request from another loopback address (the service sees it as another caller).
int send_code_from(const char* source, int port, const std::string& email) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source, &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return 0;
  }
  const std::string body = json{{"email", email}, {"force_send", true}}.dump();
  const std::string request = "POST /api/auth/send-email-code HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                              "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                              "\r\n\r\n" + body;
  std::string reply;
  if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) reply.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return reply.size() > 12 ? std::atoi(reply.c_str() + 9) : 0;
}

TEST(RequestLimitsTest, CallersAreKeyedByAddressOrIpv6Network) {
  const struct {
    const char* remote;
    const char* key;
  } cases[] = {
      {"127.0.0.1", "127.0.0.1"},
      {"::ffff:192.0.2.7", "192.0.2.7"},
      {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"::1", "::/64"},
  };
  for (const auto& c : cases) EXPECT_EQ(caller_key(c.remote), c.key) << c.remote;
}

// One caller cannot use up the sends of address after address: past its own limit it is
// refused for every address, while the addresses keep their sends for other callers.
TEST(RequestLimitsTest, CodeSendsAreLimitedPerCaller) {
  TestService svc;
  const auto send = [&](const std::string& email) {
    return svc.post("/api/auth/send-email-code", {{"email", email}, {"force_send", true}});
  };
  for (int i = 0; i < AuthStore::kMaxCallerSends; ++i)
    ASSERT_EQ(send("user" + std::to_string(i) + "@kavro.test").status, 200) << i;
  const Reply refused = send("victim@kavro.test");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.body, failure("验证码发送过于频繁，请稍后再试"));
  EXPECT_EQ(svc.get("/__test/email-code?email=victim@kavro.test").status, 404);  // nothing was sent

  // Another caller: the victim's address has all its sends left.
  for (int i = 0; i < AuthStore::kMaxCodeSends; ++i)
    EXPECT_EQ(send_code_from("127.0.0.2", svc.app().port(), "victim@kavro.test"), 200) << i;

  svc.app().context().clock.set_offset(AuthStore::kCodeWindowMs);
  EXPECT_EQ(send("again@kavro.test").status, 200);
}

TEST(RequestLimitsTest, AConfirmedSessionHandsOutOneToken) {
  TestService svc;
  for (int round = 0; round < 20; ++round) {
    const std::string id = svc.post("/api/auth/wechat-qr/sessions", json::object()).body["data"]["session_id"];
    ASSERT_EQ(svc.post("/__test/qr/advance", {{"session_id", id}, {"status", "confirmed"}}).status, 200);
    std::atomic<int> tokens = 0;
    std::vector<std::thread> polls;
    std::latch start(8);
    for (int i = 0; i < 8; ++i) {
      polls.emplace_back([&] {
        start.arrive_and_wait();
        const Reply r = svc.post("/api/auth/wechat-qr/status", {{"session_id", id}});
        if (r.status == 200 && r.body["data"].contains("token")) ++tokens;
      });
    }
    for (auto& t : polls) t.join();
    EXPECT_EQ(tokens.load(), 1) << "round " << round;
  }
}

}  // namespace
}  // namespace kavro::service::testing
