// Effort points settle from the focus session the service holds, by the day it ended, whatever
// the uploaded effort record claims (amount, length, mode or day).
#include <gtest/gtest.h>

#include <functional>

#include "clock.h"
#include "effort_ledger.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

constexpr int64_t kMinute = 60'000;
constexpr int64_t kDay = 86'400'000;

class EffortSettlementTest : public ::testing::Test {
 protected:
  TestService svc;
  int users = 0;

  Reply upload(const std::string& token, const json& body) { return svc.post("/api/focus/sync-upload", body, token); }
  json account(const std::string& token) { return svc.get("/api/effort-assets/summary", token).body["data"]; }
  static json settlement(const Reply& r) { return r.body["data"]["effort_account"]["focus_settlements"]; }
  // Puts the service's clock at 23:00 of today (Shanghai), so a run of many hours before it ends
  // on the same day whenever the test runs; returns that time.
  int64_t late_today() {
    const int64_t now = now_ms();
    const int64_t midnight = (now + 8 * 3'600'000) / kDay * kDay - 8 * 3'600'000;
    const int64_t at = midnight + 23 * 3'600'000;
    svc.app().context().clock.set_offset(at - now);
    return at;
  }
};

TEST_F(EffortSettlementTest, TheSessionDecidesNotTheRecord) {
  const int64_t now = now_ms();
  // The run each case uploads, as (session fields over a plain 25-minute run ending a minute ago).
  const auto run = [&](json over, int64_t seconds = 1500, bool strict = false) {
    json body = focus_run("s", now - kMinute, seconds, strict);
    if (!over.is_null()) body["focus_sessions"][0].update(over);
    return body;
  };
  const struct {
    const char* what;
    json body;
    int64_t delta;
  } cases[] = {
      {"25 minutes", run({}), 5},
      {"25 minutes strict", run({}, 1500, true), 10},
      {"24 minutes 59 seconds", run({}, 1499), 4},
      {"59 seconds", run({}, 59), 0},
      {"no session", {{"effort_records", focus_run("s", now, 1500)["effort_records"]}}, 0},
      {"a deleted session", run({{"status", "deleted"}}), 0},
      {"a session without times", run({{"start_time", "x"}}), 0},
      {"ended two days ago", run({{"start_time", now - 2 * kDay - 25 * kMinute}, {"end_time", now - 2 * kDay}}), 0},
      {"ends in an hour", run({{"start_time", now + 35 * kMinute}, {"end_time", now + 60 * kMinute}}), 0},
      {"claims more focus than its wall time", run({{"start_time", now - 11 * kMinute}, {"duration", 3000}}), 2},
      {"claims 1e300 seconds", run({{"duration", 1e300}}), 5},
      {"paused: focus shorter than its wall time", run({{"start_time", now - 61 * kMinute}, {"duration", 900}}), 3},
      {"spans ten days", run({{"start_time", now - 10 * kDay}, {"duration", 10 * 86'400}}), 100},
  };
  for (const auto& c : cases) {
    const std::string token = svc.sign_in("user" + std::to_string(++users) + "@kavro.test");
    const Reply r = upload(token, c.body);
    ASSERT_EQ(r.status, 200) << c.what << " " << r.raw;
    EXPECT_EQ(settlement(r), json::parse(R"([{"id":"s","delta":)" + std::to_string(c.delta) + "}]")) << c.what;
    EXPECT_EQ(account(token)["balance"], c.delta) << c.what;
  }
}

TEST_F(EffortSettlementTest, YesterdaysRunCountsForYesterdayAndTheRecordTellsWhatSettled) {
  const std::string token = svc.sign_in("a@kavro.test");
  const int64_t now = now_ms();
  const std::string yesterday = shanghai_day(now - kDay);
  ASSERT_EQ(upload(token, focus_run("late", now - kDay, 3000, true)).status, 200);
  const json acct = account(token);
  EXPECT_EQ(acct["balance"], 20);
  EXPECT_EQ(acct["lifetime_earned"], 20);
  EXPECT_EQ(acct["today_earned"], 0);
  const json records = svc.get("/api/focus/sync-download", token).body["data"]["effort_records"];
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["delta"], 20);
  EXPECT_EQ(records[0]["earned_date"], yesterday);
  EXPECT_EQ(records[0]["duration_seconds"], 3000);
  EXPECT_EQ(records[0]["strict_mode"], true);
}

// Wall time earns once: a second session over the same hours earns only for the rest.
TEST_F(EffortSettlementTest, OverlappingSessionsEarnForTheirOwnTimeOnly) {
  const std::string token = svc.sign_in("a@kavro.test");
  const int64_t end = now_ms() - kMinute;
  ASSERT_EQ(settlement(upload(token, focus_run("first", end, 3000)))[0]["delta"], 10);
  json copy = focus_run("copy", end, 3000);  // the same 50 minutes again
  EXPECT_EQ(settlement(upload(token, copy))[0]["delta"], 0);
  json longer = focus_run("longer", end, 4500);  // 25 minutes before the first one began
  EXPECT_EQ(settlement(upload(token, longer))[0]["delta"], 5);
  EXPECT_EQ(account(token)["balance"], 15);
}

TEST_F(EffortSettlementTest, ARecordSettlesOnceAndTheDailyLimitHolds) {
  const std::string token = svc.sign_in("a@kavro.test");
  const int64_t now = late_today();
  const json run = focus_run("long", now - kMinute, 40'000);
  for (int attempt = 0; attempt < 3; ++attempt) {  // a lost reply: the client sends it again
    const Reply r = upload(token, run);
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(settlement(r), json::parse(R"([{"id":"long","delta":100}])"));
  }
  // Before it began, the day is already full.
  const Reply more = upload(token, focus_run("more", now - 40'000'000 - kMinute, 1500));
  EXPECT_EQ(settlement(more)[0]["delta"], 0);
  EXPECT_EQ(account(token)["today_earned"], 100);
  EXPECT_EQ(account(token)["balance"], 100);
}

TEST_F(EffortSettlementTest, TheBalanceStopsAtItsLimit) {
  const std::string token = svc.sign_in("a@kavro.test");
  earn_effort(svc, token, 30);
  EXPECT_EQ(account(token)["balance"], 3000);
  const Reply r = upload(token, focus_run("one-more", now_ms() - kMinute, 1500));
  EXPECT_EQ(settlement(r)[0]["delta"], 0);
  EXPECT_EQ(account(token)["balance"], 3000);
  EXPECT_EQ(account(token)["lifetime_earned"], 3000);
}

}  // namespace
}  // namespace kavro::service::testing
