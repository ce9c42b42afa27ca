/*
 * Drives the sign-in routes over HTTP, from e-mail codes through bearer tokens to QR sessions.
 * Codes are read back through the /__test/email-code hook and QR states are pushed on with
 * /__test/qr/advance; two tests also open the service's database file and call AuthStore with
 * times of their own choice. The QR tests follow one path: create a session, scan or advance it,
 * confirm it and poll its status. A poll that finds the session confirmed uses it up, so its reply
 * has to be kept.
 */
#include <gtest/gtest.h>

#include "clock.h"
#include "crypto.h"
#include "qr_code.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

TEST(AuthRoutesTest, UnknownAddressIsAskedBeforeACodeIsSent) {
  TestService svc;
  EXPECT_EQ(svc.post("/api/auth/send-email-code", {{"email", "new@kavro.test"}, {"force_send", false}}).body,
            success({{"is_new_email", true}}));
  // The first request returned before a code was made, so the hook has nothing for this address.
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
  // A token is random_hex(32), two hex digits for each of 32 bytes, hence 64 characters.
  EXPECT_EQ(login.body["data"]["token"].get<std::string>().size(), 64u);

  // A known address gets its code at once and is not new any more.
  EXPECT_EQ(svc.post("/api/auth/send-email-code", {{"email", "new@kavro.test"}}).body,
            success({{"is_new_email", false}}));
  EXPECT_EQ(svc.get("/__test/email-code?email=new@kavro.test").status, 200);
}

TEST(AuthRoutesTest, MalformedRequestsAreRefusedWithAMessage) {
  TestService svc;
  // Bodies are raw text so that broken JSON and wrong types reach the route. A number as the
  // e-mail counts as missing, not as malformed, because require_text accepts non-empty strings
  // only. The "[]" row also holds the route to calling read_email before body.value(), which
  // throws in nlohmann when the body is not an object. The last login row is well formed and fails
  // because no code was requested.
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
    // The path and body are streamed out because the loop would not otherwise show which row
    // failed.
    EXPECT_EQ(r.status, 400) << c.path << " " << c.body;
    EXPECT_EQ(r.body, c.expected) << c.path << " " << c.body;
  }
}

// Follows the tries counter in check_code. Four wrong codes raise it from 0 to 4 and answer 400;
// the fifth reads 4, stores 5 and answers 429 itself, not just the attempt after it.
TEST(AuthRoutesTest, WrongCodesCountAndTheFifthLocksTheCode) {
  TestService svc;
  svc.post("/api/auth/send-email-code", {{"email", "a@kavro.test"}, {"force_send", true}});
  const std::string code = svc.get("/__test/email-code?email=a@kavro.test").body["data"]["code"];
  // The real code is random and could be 000000, so the wrong one is chosen to differ from it.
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
  // check_code looks at the tries before it compares the hash, so a correct code cannot get past
  // the limit.
  EXPECT_EQ(right.status, 429);
  EXPECT_EQ(right.body, failure("验证码错误次数过多，请稍后再试"));
}

TEST(AuthRoutesTest, CodesExpireAfterTenMinutesAndAreUsedOnce) {
  TestService svc;
  // A second connection to the running service's file. It lets the test pass its own times to
  // AuthStore instead of waiting ten minutes on the service's clock.
  auto db = Database::open(svc.data_dir() / "data" / "service.sqlite3");
  ASSERT_TRUE(db);
  AuthStore store(**db);
  const int64_t t0 = now_ms();
  store.save_code("a@kavro.test", "123456", t0);
  // The end of the lifetime is exclusive: at exactly t0 + kCodeLifetimeMs the code is already
  // expired.
  EXPECT_EQ(store.check_code("a@kavro.test", "123456", t0 + AuthStore::kCodeLifetimeMs), CodeCheck::kExpired);
  // Expiry leaves the row in place, so saving again replaces its hash and expiry and counts as a
  // second send in the same window.
  store.save_code("a@kavro.test", "123456", t0);
  EXPECT_EQ(store.check_code("a@kavro.test", "123456", t0 + 1000), CodeCheck::kOk);
  // Success deletes the row, so the same code now reads as kNoCode and not as kWrong.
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
  // Issued one millisecond more than a lifetime ago, so it expires at now - 1. The purge inside
  // issue_token uses that same past time and leaves the new row alone; the token is therefore
  // still stored when the routes are asked about it.
  const std::string expired = store.issue_token(user->id, now_ms() - AuthStore::kTokenLifetimeMs - 1);

  // The GET routes that need a token. A new one is covered by this test once it is added here.
  const std::string paths[] = {"/api/task/sync-download", "/api/rewards/download", "/api/settings",
                               "/api/quotes", "/api/push/reminders", "/api/effort-assets/summary",
                               "/api/fruit/download", "/api/attachment/download?id=x"};
  for (const auto& path : paths) {
    // An empty, an unknown and an expired token must get the same status and text, so the reply
    // does not tell them apart.
    for (const std::string& bad : {std::string(), std::string("nope"), expired}) {
      const Reply r = svc.get(path, bad);
      EXPECT_EQ(r.status, 401) << path;
      EXPECT_EQ(r.body, failure("登录已过期，请重新登录")) << path;
    }
    // Rules out 401 and nothing more: a route may still answer with another error, for example for
    // attachment x, which this user does not have.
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
    // An empty object is not a valid body for several of these routes, attachment apply among
    // them, so just the 401 is ruled out.
    EXPECT_NE(svc.post(path, json::object(), token).status, 401) << path;
  }
  // A client of its own, to write the Authorization header by hand: a valid token must still be
  // refused under the Basic scheme.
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
  // The route sends kLifetimeMs / 1000, so a lifetime of 300000 ms reads as 300 seconds.
  EXPECT_EQ(created.body["data"]["expires_in"], 300);
  EXPECT_TRUE(created.body["data"]["qr_image_url"].get<std::string>().starts_with("data:image/svg+xml;base64,"));

  // A real poll on each call, with the side effect of claiming a confirmed session.
  auto status = [&] { return svc.post("/api/auth/wechat-qr/status", {{"session_id", id}}); };
  EXPECT_EQ(status().body["data"]["status"], "pending");
  ASSERT_EQ(svc.post("/__test/qr/advance", {{"session_id", id}, {"status", "scanned"}}).status, 200);
  EXPECT_EQ(status().body["data"]["status"], "scanned");
  // The confirmed state needs an e-mail, because the status route finds or creates the user from
  // the session's address.
  ASSERT_EQ(svc.post("/__test/qr/advance", {{"session_id", id}, {"status", "confirmed"}, {"email", "qr@kavro.test"}})
                .status,
            200);
  // Kept in a variable because this poll claims the session; a second call would not return the
  // token again.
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
  // One id of the wrong shape and one well-formed id that was not created must read alike.
  for (const std::string id : {"nope", "0123456789abcdef0123456789abcdef"}) {
    const Reply unknown = svc.post("/api/auth/wechat-qr/status", {{"session_id", id}});
    EXPECT_EQ(unknown.status, 200) << id;
    EXPECT_EQ(unknown.body, success({{"status", "expired"}, {"expires_in", 0}, {"message", "二维码已失效，请刷新"}})) << id;
  }
}

// The user's path without the test hooks: the code shows the confirm page's address, the page
// marks the session scanned, and an e-mail code entered there signs the desktop in.
TEST(AuthRoutesTest, TheConfirmPageSignsTheWaitingDesktopIn) {
  TestService svc;
  const Reply created = svc.post_raw("/api/auth/wechat-qr/sessions", "", "application/json");
  const std::string id = created.body["data"]["session_id"];
  const std::string page = "/qr-login/" + id;
  // Built from the test's own port. The picture depends on nothing but this address, so the whole
  // data URL can be compared.
  const std::string url = "http://127.0.0.1:" + std::to_string(svc.app().port()) + page;
  EXPECT_EQ(created.body["data"]["qr_image_url"],
            "data:image/svg+xml;base64," + base64(qr_svg(qr_modules(url))));

  const Reply html = svc.get(page);
  ASSERT_EQ(html.status, 200);
  EXPECT_NE(html.raw.find("确认登录卡沃zu"), std::string::npos);
  httplib::Headers headers = html.headers;
  EXPECT_EQ(httplib::detail::get_header_value(headers, "Referrer-Policy", 0, ""), std::string("no-referrer"));
  EXPECT_NE(std::string(httplib::detail::get_header_value(headers, "Content-Security-Policy", 0, "")).find("script-src 'self'"),
            std::string::npos);
  // The page's policy allows scripts and styles from 'self' only, so it depends on the service
  // serving these two files.
  for (const std::string file : {"/qr-login/confirm.js", "/qr-login/confirm.css"}) EXPECT_EQ(svc.get(file).status, 200) << file;

  auto poll = [&] { return svc.post("/api/auth/wechat-qr/status", {{"session_id", id}}).body["data"]; };
  EXPECT_EQ(svc.post("/api/auth/wechat-qr/scan", {{"session_id", id}}).body,
            success({{"status", "scanned"}, {"message", ""}}));
  EXPECT_EQ(poll()["status"], "scanned");

  // Uses mixed case on purpose, while the code below is requested in lower case; the two meet
  // because both routes normalise the address.
  auto confirm = [&](const std::string& code) {
    return svc.post("/api/auth/wechat-qr/confirm", {{"session_id", id}, {"email", "Phone@Kavro.test"}, {"code", code}});
  };
  // No code has been sent yet. The failure leaves the session as it was, so later attempts can
  // still confirm it.
  EXPECT_EQ(confirm("123456").body, failure("请先获取验证码"));
  svc.post("/api/auth/send-email-code", {{"email", "phone@kavro.test"}, {"force_send", true}});
  const std::string code = svc.get("/__test/email-code?email=phone@kavro.test").body["data"]["code"];
  const Reply wrong = confirm(code == "000000" ? "111111" : "000000");
  EXPECT_EQ(wrong.body, failure("验证码错误"));
  EXPECT_EQ(poll()["status"], "scanned");  // a wrong code confirms nothing

  EXPECT_EQ(confirm(code).body, success({{"status", "confirmed"}}));
  // Polled once and stored, since this call hands over the token and ends the session.
  const json signed_in = poll();
  ASSERT_EQ(signed_in["status"], "confirmed");
  EXPECT_EQ(signed_in["user"]["email"], "phone@kavro.test");
  EXPECT_EQ(svc.get("/api/settings", signed_in["token"]).status, 200);

  // The page cannot confirm the session twice, nor one that is over.
  svc.post("/api/auth/send-email-code", {{"email", "phone@kavro.test"}, {"force_send", true}});
  // A fresh, correct code makes sure that the refusal comes from the session, which the poll above
  // has used up, and not from the code.
  const Reply again = confirm(svc.get("/__test/email-code?email=phone@kavro.test").body["data"]["code"]);
  EXPECT_EQ(again.status, 410);
  EXPECT_EQ(again.body, failure("二维码已失效，请在电脑上刷新二维码"));
}

// Sets up three kinds of dead session: expired, failed and not known at all. The confirm route
// must look at the session before require_code, because a successful check deletes the code; in
// the other order the first round would use it up and the login after the loop would fail.
TEST(AuthRoutesTest, TheConfirmPageRefusesSessionsThatAreOver) {
  TestService svc;
  const std::string expired = svc.post_raw("/api/auth/wechat-qr/sessions", "", "").body["data"]["session_id"];
  svc.post("/__test/qr/advance", {{"session_id", expired}, {"status", "expired"}});
  const std::string failed = svc.post_raw("/api/auth/wechat-qr/sessions", "", "").body["data"]["session_id"];
  svc.post("/__test/qr/advance", {{"session_id", failed}, {"status", "failed"}});
  svc.post("/api/auth/send-email-code", {{"email", "p@kavro.test"}, {"force_send", true}});
  const std::string code = svc.get("/__test/email-code?email=p@kavro.test").body["data"]["code"];
  for (const std::string& id : {expired, failed, std::string("0123456789abcdef0123456789abcdef")}) {
    // Scan reports a dead session through its message, while confirm below answers 410.
    EXPECT_EQ(svc.post("/api/auth/wechat-qr/scan", {{"session_id", id}}).body["data"]["message"],
              "二维码已失效，请在电脑上刷新二维码") << id;
    const Reply r = svc.post("/api/auth/wechat-qr/confirm", {{"session_id", id}, {"email", "p@kavro.test"}, {"code", code}});
    EXPECT_EQ(r.status, 410) << id;
  }
  // The code was not spent on a session that was over.
  EXPECT_EQ(svc.post("/api/auth/email-login", {{"email", "p@kavro.test"}, {"code", code}}).status, 200);
  // Only the page's own file names and well-formed session addresses are served.
  for (const std::string path : {"/qr-login/x", "/qr-login/../etc/passwd", "/qr-login/0123456789ABCDEF0123456789ABCDEF"})
    EXPECT_EQ(svc.get(path).status, 404) << path;
}

// An expired or failed session that is still known reports its own state. The token is added in
// the confirmed branch alone, so neither reply may contain one.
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
