// Two devices of one account syncing through the service, as the client's
// coordinator does it: upload, then download by the stored cursor.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "clock.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

// One device: a token and the cursor of each domain.
struct Device {
  TestService& svc;
  std::string token;
  std::map<std::string, int64_t> cursors;

  Reply upload(const std::string& domain, const json& body) {
    return svc.post("/api/" + domain + "/sync-upload", body, token);
  }
  // Rows of `wire_key` changed since this device's cursor; advances the cursor.
  json pull(const std::string& domain, const std::string& wire_key) {
    std::string path = "/api/" + domain + "/sync-download";
    if (cursors.count(domain)) path += "?last_sync_time=" + std::to_string(cursors[domain]);
    const Reply r = svc.get(path, token);
    EXPECT_EQ(r.status, 200) << r.raw;
    cursors[domain] = std::max(cursors[domain], r.body["data"]["last_sync_timestamp"].get<int64_t>());
    return r.body["data"][wire_key];
  }
};

class TwoClientsSyncTest : public ::testing::Test {
 protected:
  TestService svc;
  Device a{svc, svc.sign_in("pair@kavro.test"), {}};
  Device b{svc, svc.sign_in("pair@kavro.test"), {}};
};

TEST_F(TwoClientsSyncTest, EachSeesTheOthersChangeByCursor) {
  a.pull("todo", "todos");
  b.pull("todo", "todos");
  ASSERT_EQ(a.upload("todo", {{"todos", {{{"id", "t1"}, {"title", "from a"}, {"updated_at", now_ms()}}}}}).status, 200);
  const json seen_by_b = b.pull("todo", "todos");
  ASSERT_EQ(seen_by_b.size(), 1u);
  EXPECT_EQ(seen_by_b[0]["title"], "from a");

  ASSERT_EQ(b.upload("todo", {{"todos", {{{"id", "t2"}, {"title", "from b"}, {"updated_at", now_ms()}}}}}).status, 200);
  const json seen_by_a = a.pull("todo", "todos");
  // Both rows were stamped after a's first cursor, its own included.
  ASSERT_EQ(seen_by_a.size(), 2u);
  EXPECT_EQ(seen_by_a[1]["title"], "from b");
  EXPECT_TRUE(a.pull("todo", "todos").empty());
  // b's own row comes back once (it was stamped after b's cursor), then nothing.
  EXPECT_EQ(b.pull("todo", "todos").size(), 1u);
  EXPECT_TRUE(b.pull("todo", "todos").empty());
}

TEST_F(TwoClientsSyncTest, AnOlderWriteSucceedsButTheNewerRowStays) {
  const int64_t t = now_ms();
  a.upload("note", {{"notes", {{{"id", "n"}, {"body", "newer"}, {"updated_at", t}}}}});
  b.pull("note", "notes");
  const Reply stale = b.upload("note", {{"notes", {{{"id", "n"}, {"body", "older"}, {"updated_at", t - 1000}}}}});
  EXPECT_EQ(stale.status, 200);
  EXPECT_EQ(stale.body, success(json::object()));
  // Nothing changed, so b's next pull brings nothing; a full pull shows the newer row.
  EXPECT_TRUE(b.pull("note", "notes").empty());
  Device fresh{svc, b.token, {}};
  EXPECT_EQ(fresh.pull("note", "notes")[0]["body"], "newer");
}

TEST_F(TwoClientsSyncTest, ARetriedUploadChangesNothing) {
  const json body = {{"books", {{{"id", "bk"}, {"name", "家用"}, {"updated_at", now_ms()}}}},
                     {"records", {{{"id", "r1"}, {"amount", 12.5}, {"updated_at", now_ms()}}}}};
  ASSERT_EQ(a.upload("ledger", body).status, 200);
  b.pull("ledger", "records");
  Device first{svc, b.token, {}};
  const json before = first.pull("ledger", "records");
  ASSERT_EQ(a.upload("ledger", body).status, 200);  // the reply was lost; the client sends again
  EXPECT_TRUE(b.pull("ledger", "records").empty());
  EXPECT_TRUE(b.pull("ledger", "books").empty());
  Device fresh{svc, b.token, {}};
  EXPECT_EQ(fresh.pull("ledger", "records"), before);
}

TEST_F(TwoClientsSyncTest, AnEffortRecordSettlesOnceHoweverOftenItIsSent) {
  const json run = focus_run("eff-1", now_ms() - 60'000, 1800);
  for (Device* d : {&a, &b, &a}) {
    const Reply r = d->upload("focus", run);
    ASSERT_EQ(r.status, 200) << r.raw;
    const json expected = json::parse(R"([{"id":"eff-1","delta":6}])");
    EXPECT_EQ(r.body["data"]["effort_account"]["focus_settlements"], expected);
    EXPECT_EQ(r.body["data"]["effort_account"]["balance"], 6);
  }
  const json rows = b.pull("focus", "effort_records");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["delta"], 6);
  EXPECT_EQ(svc.get("/api/effort-assets/summary", a.token).body["data"]["lifetime_earned"], 6);
}

TEST_F(TwoClientsSyncTest, AWriteDuringADownloadIsNeverMissed) {
  constexpr int kRows = 300;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < kRows; ++i) {
      // The client's own clock may lag the service's: updated_at is old on purpose.
      const Reply r = a.upload("water", {{"water_records", {{{"id", "w" + std::to_string(i)}, {"updated_at", 1}}}}});
      ASSERT_EQ(r.status, 200);
    }
    done = true;
  });
  std::set<std::string> seen;
  while (!done) {
    for (const auto& row : b.pull("water", "water_records")) seen.insert(row["id"].get<std::string>());
  }
  writer.join();
  for (const auto& row : b.pull("water", "water_records")) seen.insert(row["id"].get<std::string>());
  EXPECT_EQ(seen.size(), static_cast<size_t>(kRows));
}

}  // namespace
}  // namespace kavro::service::testing
