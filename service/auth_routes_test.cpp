#include <gtest/gtest.h>

#include "clock.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

TEST(AuthRoutesTest, UnknownAddressIsAskedBeforeACodeIsSent) {
  TestService svc;
  EXPECT_EQ(svc.post("/api/auth/send-email-code", {{"email", "new@kavro.test"}, {"force_send", false}}).body,
            success({{"is_new_email", true}}));
  EXPECT_EQ(svc.get("/__test/email-code?email=new@kavro.test").status, 404);

  EXPECT_EQ(svc.post("/api/auth/send-email-code", {{"email", " New@Kavro.TEST "}, {"force_send", true}}).body,
            success({{"is_new_email", true}}));
  const Reply code = svc.get("/__test/email-code?email=NEW@kavro.test");
  ASSERT_EQ(code.status, 200);
  const std::string digits = code.body["data"]["code"];
  EXPECT_EQ(digits.size(), 6u);
  EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);

  const Reply login = svc.post("/api/auth/email-login", {{"email", "new@kavro.test"}, {"code", digits}});
  ASSERT_EQ(login.status, 200) << login.raw;
  EXPECT_EQ(login.body["data"]["user"]["email"], "new@kavro.test");
  EXPECT_FALSE(login.body["data"]["user"]["id"].get<std::string>().empty());
  EXPECT_EQ(login.body["data"]["token"].get<std::string>().size(), 64u);

  // A known address gets its code at once and is not new any more.
  EXPECT_EQ(svc.post("/api/auth/send-email-code", {{"email", "new@kavro.test"}}).body,
            success({{"is_new_email", false}}));
  EXPECT_EQ(svc.get("/__test/email-code?email=new@kavro.test").status, 200);
}

TEST(AuthRoutesTest, MalformedRequestsAreRefusedWithAMessage) {
  TestService svc;
  const struct {
    const char* path;
    std::string body;
    json expected;
  } cases[] = {
      {"/api/auth/send-email-code", "{not json", failure("请求数据格式错误")},
      {"/api/auth/send-email-code", "[]", failure("请求数据格式错误")},
      {"/api/auth/send-email-code", R"({"email": ""})", failure("请填写邮箱地址")},
      {"/api/auth/send-email-code", R"({"email": "no-at-sign"})", failure("邮箱地址格式不正确")},
      {"/api/auth/send-email-code", R"({"email": "a@b@c.d"})", failure("邮箱地址格式不正确")},
      {"/api/auth/send-email-code", R"({"email": 5})", failure("请填写邮箱地址")},
      {"/api/auth/email-login", R"({"email": "a@kavro.test"})", failure("请填写验证码")},
      {"/api/auth/email-login", R"({"email": "a@kavro.test", "code": "123456"})", failure("请先获取验证码")},
      {"/api/auth/wechat-qr/status", R"({})", failure("缺少 session_id")},
  };
  for (const auto& c : cases) {
    const Reply r = svc.post_raw(c.path, c.body, "application/json");
    EXPECT_EQ(r.status, 400) << c.path << " " << c.body;
    EXPECT_EQ(r.body, c.expected) << c.path << " " << c.body;
  }
}

TEST(AuthRoutesTest, WrongCodesCountAndTheFifthLocksTheCode) {
  TestService svc;
  svc.post("/api/auth/send-email-code", {{"email", "a@kavro.test"}, {"force_send", true}});
  const std::string code = svc.get("/__test/email-code?email=a@kavro.test").body["data"]["code"];
  const std::string wrong = code == "000000" ? "111111" : "000000";
  for (int i = 0; i < 4; ++i) {
    const Reply r = svc.post("/api/auth/email-login", {{"email", "a@kavro.test"}, {"code", wrong}});
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body, failure("验证码错误"));
  }
  const Reply fifth = svc.post("/api/auth/email-login", {{"email", "a@kavro.test"}, {"code", wrong}});
  EXPECT_EQ(fifth.status, 429);
  // Even the right code is refused now, and until the window ends.
  const Reply right = svc.post("/api/auth/email-login", {{"email", "a@kavro.test"}, {"code", code}});
  EXPECT_EQ(right.status, 429);
  EXPECT_EQ(right.body, failure("验证码错误次数过多，请稍后再试"));
}

TEST(AuthRoutesTest, CodesExpireAfterTenMinutesAndAreUsedOnce) {
  TestService svc;
  auto db = Database::open(svc.data_dir() / "data" / "service.sqlite3");
  ASSERT_TRUE(db);
  AuthStore store(**db);
  const int64_t t0 = now_ms();
  store.save_code("a@kavro.test", "123456", t0);
  EXPECT_EQ(store.check_code("a@kavro.test", "123456", t0 + AuthStore::kCodeLifetimeMs), CodeCheck::kExpired);
  store.save_code("a@kavro.test", "123456", t0);
  EXPECT_EQ(store.check_code("a@kavro.test", "123456", t0 + 1000), CodeCheck::kOk);
  EXPECT_EQ(store.check_code("a@kavro.test", "123456", t0 + 2000), CodeCheck::kNoCode);
}

TEST(AuthRoutesTest, TokenRoutesAnswer401ForMissingWrongOrExpiredTokens) {
  TestService svc;
  const std::string token = svc.sign_in("a@kavro.test");
  auto db = Database::open(svc.data_dir() / "data" / "service.sqlite3");
  ASSERT_TRUE(db);
  AuthStore store(**db);
  const auto user = store.find_user_by_email("a@kavro.test");
  ASSERT_TRUE(user);
  const std::string expired = store.issue_token(user->id, now_ms() - AuthStore::kTokenLifetimeMs - 1);

  const std::string paths[] = {"/api/task/sync-download", "/api/rewards/download", "/api/settings",
                               "/api/quotes", "/api/push/reminders", "/api/effort-assets/summary",
                               "/api/fruit/download", "/api/attachment/download?id=x"};
  for (const auto& path : paths) {
    for (const std::string& bad : {std::string(), std::string("nope"), expired}) {
      const Reply r = svc.get(path, bad);
      EXPECT_EQ(r.status, 401) << path;
      EXPECT_EQ(r.body, failure("登录已过期，请重新登录")) << path;
    }
    EXPECT_NE(svc.get(path, token).status, 401) << path;
  }
  const std::string post_paths[] = {"/api/task/sync-upload", "/api/rewards/upload", "/api/settings/sync",
                                    "/api/push/reminder", "/api/effort-assets/redeem", "/api/effort-assets/equip",
                                    "/api/fruit/upload", "/api/attachment/apply"};
  for (const auto& path : post_paths) {
    for (const std::string& bad : {std::string(), std::string("nope"), expired}) {
      const Reply r = svc.post(path, json::object(), bad);
      EXPECT_EQ(r.status, 401) << path;
      EXPECT_EQ(r.body, failure("登录已过期，请重新登录")) << path;
    }
    EXPECT_NE(svc.post(path, json::object(), token).status, 401) << path;
  }
  httplib::Client client("127.0.0.1", svc.app().port());
  const auto basic = client.Get("/api/settings", {{"Authorization", "Basic " + token}});
  ASSERT_TRUE(basic);
  EXPECT_EQ(basic->status, 401);
}

TEST(AuthRoutesTest, QrSessionMovesOnThroughTheTestHook) {
  TestService svc;
  const Reply created = svc.post_raw("/api/auth/wechat-qr/sessions", "", "application/json");
  ASSERT_EQ(created.status, 200);
  const std::string id = created.body["data"]["session_id"];
  EXPECT_EQ(created.body["data"]["expires_in"], 300);
  EXPECT_TRUE(created.body["data"]["qr_image_url"].get<std::string>().starts_with("data:image/svg+xml;base64,"));

  auto status = [&] { return svc.post("/api/auth/wechat-qr/status", {{"session_id", id}}); };
  EXPECT_EQ(status().body["data"]["status"], "pending");
  ASSERT_EQ(svc.post("/__test/qr/advance", {{"session_id", id}, {"status", "scanned"}}).status, 200);
  EXPECT_EQ(status().body["data"]["status"], "scanned");
  ASSERT_EQ(svc.post("/__test/qr/advance", {{"session_id", id}, {"status", "confirmed"}, {"email", "qr@kavro.test"}})
                .status,
            200);
  const Reply confirmed = status();
  ASSERT_EQ(confirmed.body["data"]["status"], "confirmed");
  EXPECT_EQ(confirmed.body["data"]["user"]["email"], "qr@kavro.test");
  const std::string token = confirmed.body["data"]["token"];
  EXPECT_EQ(svc.get("/api/settings", token).status, 200);
  // The token is handed out once.
  EXPECT_EQ(status().body["data"]["status"], "expired");

}

// Sessions live in memory: after a restart the client's session is unknown. It must read as
// expired (the client then fetches a new code), never as an error the client keeps polling.
TEST(AuthRoutesTest, AnUnknownQrSessionReadsAsExpired) {
  TestService svc;
  for (const std::string id : {"nope", "0123456789abcdef0123456789abcdef"}) {
    const Reply unknown = svc.post("/api/auth/wechat-qr/status", {{"session_id", id}});
    EXPECT_EQ(unknown.status, 200) << id;
    EXPECT_EQ(unknown.body, success({{"status", "expired"}, {"expires_in", 0}, {"message", "二维码已失效，请刷新"}})) << id;
  }
}

TEST(AuthRoutesTest, QrSessionCanExpireOrFail) {
  TestService svc;
  for (const std::string s : {"expired", "failed"}) {
    const std::string id = svc.post_raw("/api/auth/wechat-qr/sessions", "", "").body["data"]["session_id"];
    svc.post("/__test/qr/advance", {{"session_id", id}, {"status", s}});
    const Reply r = svc.post("/api/auth/wechat-qr/status", {{"session_id", id}});
    EXPECT_EQ(r.body["data"]["status"], s);
    EXPECT_FALSE(r.body["data"].contains("token"));
  }
}

}  // namespace
}  // namespace kavro::service::testing
