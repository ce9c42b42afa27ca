/*
 * Drives the service's /__test routes over real HTTP, checking that they are absent when the flag
 * is off and what they do when it is on. Every test builds its own TestService, so a pending
 * fault, a moved clock or a QR session ends with that test. A hook is set by a post, and its
 * effect is mostly read back through the ordinary /api routes with a token from sign_in.
 */
#include <gtest/gtest.h>

#include "clock.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

TEST(TestHookRoutesTest, HooksDoNotExistWithoutTheFlag) {
  TestService::Config config;
  config.test_hooks = false;
  TestService svc(config);
  // Asks for a code first, so the 404 on the next line can't be explained by there being no code
  // for this address.
  svc.post("/api/auth/send-email-code", {{"email", "a@kavro.test"}, {"force_send", true}});
  EXPECT_EQ(svc.get("/__test/email-code?email=a@kavro.test").status, 404);
  EXPECT_EQ(svc.post("/__test/faults", {{"path", "api/settings"}, {"status", 500}}).status, 404);
  EXPECT_EQ(svc.post("/__test/reset-user", {{"email", "a@kavro.test"}}).status, 404);
  EXPECT_EQ(svc.get("/__test/qr/latest").status, 404);
  EXPECT_EQ(svc.post("/__test/clock", {{"offset_ms", 1}}).status, 404);
  EXPECT_EQ(svc.post("/__test/update-downloads/hold", {{"after_bytes", 1}}).status, 404);
  EXPECT_EQ(svc.post("/__test/update-downloads/release", json::object()).status, 404);
}

TEST(TestHookRoutesTest, LatestQrSessionIsTheOneMadeLast) {
  TestService svc;
  EXPECT_EQ(svc.get("/__test/qr/latest").body, failure("还没有二维码会话"));
  const std::string first = svc.post_raw("/api/auth/wechat-qr/sessions", "", "").body["data"]["session_id"];
  EXPECT_EQ(svc.get("/__test/qr/latest").body, success({{"session_id", first}}));
  const std::string second = svc.post_raw("/api/auth/wechat-qr/sessions", "", "").body["data"]["session_id"];
  // If both ids were equal, the last check would pass even for a hook stuck on the first session.
  ASSERT_NE(first, second);
  EXPECT_EQ(svc.get("/__test/qr/latest").body, success({{"session_id", second}}));
}

TEST(TestHookRoutesTest, InjectedFaultsHitTheNextRequestsOfThePathOnly) {
  TestService svc;
  const std::string token = svc.sign_in("a@kavro.test");
  // This path has a leading slash and the next one has none; both spellings must match the
  // request.
  ASSERT_EQ(svc.post("/__test/faults", {{"path", "/api/task/sync-upload"}, {"status", 503}, {"count", 2},
                                        {"message", "服务维护中"}})
                .status,
            200);
  ASSERT_EQ(svc.post("/__test/faults", {{"path", "api/tag/sync-upload"}, {"errors", {"tags: bad"}}}).status, 200);

  for (int i = 0; i < 2; ++i) {
    const Reply r = svc.post("/api/task/sync-upload", json::object(), token);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.body, failure("服务维护中"));
  }
  // The count of 2 is used up by the loop, so the third request reaches the real route.
  EXPECT_EQ(svc.post("/api/task/sync-upload", json::object(), token).status, 200);
  // A fault given as errors instead of a status comes back inside a success envelope, as data.
  EXPECT_EQ(svc.post("/api/tag/sync-upload", {{"tags", {{{"id", "x"}}}}}, token).body,
            success({{"errors", {"tags: bad"}}}));
  // The injected reply did no work.
  EXPECT_TRUE(svc.get("/api/tag/sync-download", token).body["data"]["tags"].empty());

  // A fault needs errors or a failing status: giving neither is refused, and so is a status of
  // 200.
  EXPECT_EQ(svc.post("/__test/faults", {{"path", "api/x"}}).status, 400);
  EXPECT_EQ(svc.post("/__test/faults", {{"path", "api/x"}, {"status", 200}}).status, 400);
  svc.post("/__test/faults", {{"path", "api/settings"}, {"status", 500}});
  svc.post_raw("/__test/faults/clear", "", "application/json");
  // Had the clear left the fault in place, this would answer 500.
  EXPECT_EQ(svc.get("/api/settings", token).status, 200);
}

TEST(TestHookRoutesTest, ResetUserRemovesTheDataButKeepsTheSignIn) {
  TestService svc;
  const std::string token = svc.sign_in("a@kavro.test");
  svc.post("/api/tag/sync-upload", {{"tags", {{{"id", "x"}, {"updated_at", 1}}}}}, token);
  svc.post("/api/settings/sync", {{"key", "k"}, {"value", "v"}, {"updatedAt", 1}}, token);
  ASSERT_EQ(svc.post("/__test/reset-user", {{"email", "a@kavro.test"}}).status, 200);
  // The token from before the reset is still accepted here, which is the proof that the sign-in
  // was kept.
  EXPECT_TRUE(svc.get("/api/tag/sync-download", token).body["data"]["tags"].empty());
  EXPECT_EQ(svc.get("/api/settings", token).body, success(json::array()));
  EXPECT_EQ(svc.post("/__test/reset-user", {{"email", "nobody@kavro.test"}}).status, 404);
}

// The moved clock is the one every route reads: a token issued now has run out 31 days on.
TEST(TestHookRoutesTest, TheClockHookMovesTheServicesTime) {
  TestService svc;
  const std::string token = svc.sign_in("a@kavro.test");
  // 2,678,400,000 ms, more than a 32-bit int holds, hence the LL.
  constexpr int64_t kDays31 = 31LL * 86'400'000;
  const Reply moved = svc.post("/__test/clock", {{"offset_ms", kDays31}});
  ASSERT_EQ(moved.status, 200) << moved.raw;
  // A lower bound with a minute of slack, because now_ms() is read after the service took its own
  // time.
  EXPECT_GE(moved.body["data"]["now"].get<int64_t>(), now_ms() + kDays31 - 60'000);
  EXPECT_EQ(svc.get("/api/settings", token).status, 401);
  ASSERT_EQ(svc.post("/__test/clock", {{"offset_ms", 0}}).status, 200);
  // The same token works again, so the 401 came from the clock alone and did not end the session.
  EXPECT_EQ(svc.get("/api/settings", token).status, 200);
  for (const json& bad : {json(1.5), json("1"), json(1e30), json(nullptr)})
    EXPECT_EQ(svc.post("/__test/clock", {{"offset_ms", bad}}).body, failure("时钟偏移无效")) << bad;
}

}  // namespace
}  // namespace kavro::service::testing
