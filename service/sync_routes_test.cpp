/*
 * Runs the sync endpoints end to end against a service made fresh for each test, with one user
 * already signed in. Tests upload JSON and then judge the result by the replies and by downloading
 * the rows again, so routing, checking, normalising, merging and cursors are exercised together.
 * Cursor tests keep the last_sync_timestamp of one download and pass it to the next to see what
 * changed in between.
 */
#include <gtest/gtest.h>

#include "clock.h"
#include "sync_domains.h"
#include "sync_store.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

std::string upload_path(std::string_view domain) {
  return domain == "rewards" ? "/api/rewards/upload" : "/api/" + std::string(domain) + "/sync-upload";
}
std::string download_path(std::string_view domain) {
  return domain == "rewards" ? "/api/rewards/download" : "/api/" + std::string(domain) + "/sync-download";
}

class SyncRoutesTest : public ::testing::Test {
 protected:
  // Must stay ahead of `token`, whose initialiser calls it: members are built in declaration
  // order.
  TestService svc;
  std::string token = svc.sign_in("a@kavro.test");

  // Returns the `data` part of the reply. The checks are EXPECT because gtest's fatal ASSERT needs
  // a function returning void; after a failed request the test goes on with whatever came back.
  json download(std::string_view domain, const std::string& query = "") {
    const Reply r = svc.get(download_path(domain) + query, token);
    EXPECT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["success"], true);
    return r.body["data"];
  }
  Reply upload(std::string_view domain, const json& body) { return svc.post(upload_path(domain), body, token); }
};

TEST_F(SyncRoutesTest, EveryDomainStoresItsCollectionsUnderTheirWireKeys) {
  for (const auto& d : sync_domains()) {
    json body = json::object();
    for (const auto& c : d.collections)
      body[std::string(c.wire_key)] = json::array({{{"id", std::string(c.collection) + "-1"},
                                                    {"updated_at", 1700000000000},
                                                    {"status", "active"}}});
    // effort records settle instead of being stored as sent; keep them out here.
    body.erase("effort_records");
    const Reply up = upload(d.name, body);
    ASSERT_EQ(up.status, 200) << d.name << " " << up.raw;
    // A focus upload also answers with the effort account, so its body is not the bare empty
    // object.
    if (d.name != "focus") {
      EXPECT_EQ(up.body, success(json::object())) << d.name;
    }
  }
  // A second loop, run once every domain is filled: if two domains shared storage for the same
  // wire key, the later upload would show up in the earlier domain.
  for (const auto& d : sync_domains()) {
    const json data = download(d.name);
    for (const auto& c : d.collections) {
      const json& rows = data[std::string(c.wire_key)];
      ASSERT_TRUE(rows.is_array()) << d.name << "." << c.wire_key;
      if (c.collection == "effort_records") {
        EXPECT_TRUE(rows.empty());
        continue;
      }
      // "records" of ledger and of period stay apart.
      ASSERT_EQ(rows.size(), 1u) << d.name << "." << c.wire_key;
      EXPECT_EQ(rows[0]["id"], std::string(c.collection) + "-1");
    }
    // Thirteen digits tell milliseconds from seconds, which have ten.
    EXPECT_GE(data["last_sync_timestamp"].get<int64_t>(), 1'000'000'000'000);
    EXPECT_TRUE(data["sync_time"].is_string());
    EXPECT_EQ(data.contains("effort_account"), d.name == "focus");
  }
}

TEST_F(SyncRoutesTest, BrokenUploadsAreRefusedWholeWith400) {
  const struct {
    std::string body;
    const char* message;
  } cases[] = {
      {"{oops", "请求数据格式错误"},
      {"[]", "同步数据格式错误：请求体必须是对象"},
      {R"({"todos": {}})", "同步数据格式错误：todos 必须是数组"},
      {R"({"todos": [1]})", "同步数据格式错误：todos 中有不是对象的记录"},
      {R"({"todos": [{"id": ""}]})", "同步数据格式错误：todos 中有缺少 id 的记录"},
      {R"({"todos": [{"name": "x"}]})", "同步数据格式错误：todos 中有缺少 id 的记录"},
      {R"({"todos": [{"id": "ok", "updated_at": 1}], "todo_groups": [{"id": null}]})",
       "同步数据格式错误：todo_groups 中有缺少 id 的记录"},
  };
  for (const auto& c : cases) {
    const Reply r = svc.post_raw("/api/todo/sync-upload", c.body, "application/json", token);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(r.body, failure(c.message)) << c.body;
  }
  // Nothing of a refused request was stored.
  EXPECT_TRUE(download("todo")["todos"].empty());
}

TEST_F(SyncRoutesTest, UnknownDomainsAnd404s) {
  // `nothing` fits the route pattern and is refused by the domain lookup; /api/does/not/exist
  // further down fits no sync route and gets the general message.
  EXPECT_EQ(svc.get("/api/nothing/sync-download", token).body, failure("未知同步域：nothing"));
  EXPECT_EQ(svc.get("/api/nothing/sync-download", token).status, 404);
  EXPECT_EQ(upload("nothing", json::object()).status, 404);
  EXPECT_EQ(svc.post("/api/rewards/sync-upload", json::object(), token).status, 404);
  const Reply unknown = svc.get("/api/does/not/exist", token);
  EXPECT_EQ(unknown.status, 404);
  EXPECT_EQ(unknown.body, failure("接口不存在"));
}

TEST_F(SyncRoutesTest, TimesAreNormalisedToMillisAndLocalFieldsDropped) {
  // 1700000000 seconds and 2023-11-14T22:13:20Z are the same moment, so rows `sec` and `iso` must
  // both end at 1700000000000 ms.
  ASSERT_EQ(upload("todo", {{"todos",
                             {{{"id", "sec"}, {"updated_at", 1700000000}, {"created_at", "1700000000"}},
                              {{"id", "iso"}, {"updated_at", "2023-11-14T22:13:20Z"}, {"_pending", true}},
                              {{"id", "neg"}, {"updated_at", -5}, {"created_at", "garbage"}},
                              {{"id", 42}, {"updated_at", 0}}}}})
                .status,
            200);
  json by_id;
  const json todos = download("todo")["todos"];
  // The numeric id 42 is filed under its text "42"; the row itself must keep the number.
  for (const auto& row : todos) by_id[row["id"].is_string() ? row["id"].get<std::string>() : row["id"].dump()] = row;
  EXPECT_EQ(by_id["sec"]["updated_at"], 1700000000000);
  EXPECT_EQ(by_id["sec"]["created_at"], 1700000000000);
  EXPECT_EQ(by_id["iso"]["updated_at"], 1700000000000);
  EXPECT_FALSE(by_id["iso"].contains("_pending"));
  EXPECT_EQ(by_id["neg"]["updated_at"], 0);
  EXPECT_EQ(by_id["neg"]["created_at"], 0);
  EXPECT_EQ(by_id["42"]["id"], 42);
}

TEST_F(SyncRoutesTest, LastWriterWinsOnUpdatedAtAndEventFieldsMerge) {
  // These times are in milliseconds already and compare as sent: 1900000000000 loses to
  // 2000000000000, and an equal time replaces the row.
  upload("todo", {{"todos", {{{"id", "t"}, {"title", "new"}, {"updated_at", 2000000000000}}}}});
  const Reply older = upload("todo", {{"todos", {{{"id", "t"}, {"title", "old"}, {"updated_at", 1900000000000}}}}});
  EXPECT_EQ(older.status, 200);
  EXPECT_EQ(older.body, success(json::object()));
  EXPECT_EQ(download("todo")["todos"][0]["title"], "new");
  upload("todo", {{"todos", {{{"id", "t"}, {"title", "same time"}, {"updated_at", 2000000000000}}}}});
  EXPECT_EQ(download("todo")["todos"][0]["title"], "same time");

  // The second upload leaves out sort_order. Event rows are merged field by field, so the name
  // changes and sort_order stays; the times 1 and 2 are read as seconds.
  upload("event", {{"event_items", {{{"id", "e"}, {"name", "read"}, {"sort_order", 3}, {"updated_at", 1}}}}});
  upload("event", {{"event_items", {{{"id", "e"}, {"name", "read more"}, {"updated_at", 2}}}}});
  const json event = download("event")["event_items"][0];
  EXPECT_EQ(event["name"], "read more");
  EXPECT_EQ(event["sort_order"], 3);  // written by another client, kept
  EXPECT_EQ(event["updated_at"], 2000);
}

TEST_F(SyncRoutesTest, DownloadByCursorIncludesDeletedRows) {
  upload("goal", {{"goals", {{{"id", "g1"}, {"updated_at", 1}}}}});
  // The uploads below get stamps above this value even within the same millisecond, because a
  // user's stamps rise by at least one.
  const int64_t cursor = download("goal")["last_sync_timestamp"];
  EXPECT_TRUE(download("goal", "?last_sync_time=" + std::to_string(cursor))["goals"].empty());
  upload("goal", {{"goals", {{{"id", "g1"}, {"status", "permanently_deleted"}, {"updated_at", 2}}}}});
  upload("goal", {{"plans", {{{"id", "p1"}, {"status", "deleted"}, {"updated_at", 2}}}}});
  const json changed = download("goal", "?last_sync_time=" + std::to_string(cursor));
  // The cursor is compared with server stamps, not with updated_at: a row dated two seconds after
  // 1970 still counts as changed.
  ASSERT_EQ(changed["goals"].size(), 1u);
  EXPECT_EQ(changed["goals"][0]["status"], "permanently_deleted");
  ASSERT_EQ(changed["plans"].size(), 1u);
  EXPECT_EQ(changed["plans"][0]["status"], "deleted");
  EXPECT_GT(changed["last_sync_timestamp"].get<int64_t>(), cursor);

  // A cursor in seconds reads as ms; 0 and negative mean everything.
  EXPECT_TRUE(download("goal", "?last_sync_time=" + std::to_string(changed["last_sync_timestamp"].get<int64_t>() / 1000 + 1))["goals"].empty());
  // g1 was uploaded twice but is one row, and its deleted status does not hide it.
  EXPECT_EQ(download("goal", "?last_sync_time=0")["goals"].size(), 1u);
  EXPECT_EQ(download("goal", "?last_sync_time=-3")["goals"].size(), 1u);
  const Reply bad = svc.get("/api/goal/sync-download?last_sync_time=soon", token);
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(bad.body, failure("last_sync_time 格式错误"));
}

TEST_F(SyncRoutesTest, UsersSeeOnlyTheirOwnRows) {
  const std::string other = svc.sign_in("b@kavro.test");
  upload("tag", {{"tags", {{{"id", "mine"}, {"updated_at", 1}}}}});
  const Reply theirs = svc.get("/api/tag/sync-download", other);
  EXPECT_TRUE(theirs.body["data"]["tags"].empty());
}

// A large upload is written in several bounded transactions: across the batch boundaries (by
// row count and by size) every row arrives once, and a resend changes nothing.
TEST_F(SyncRoutesTest, LargeUploadsArriveWholeAcrossTheirBatches) {
  // With 250 rows a batch, 501 rows make three batches of 250, 250 and 1. With 262144 bytes a
  // batch, each padded row takes just over half, so four rows make two batches of two.
  const struct {
    const char* what;
    size_t rows;
    size_t padding;
  } cases[] = {
      {"by rows", 2 * SyncStore::kBatchRows + 1, 0},
      {"by size", 4, SyncStore::kBatchBytes / 2 + 1},
  };
  for (const auto& c : cases) {
    const std::string prefix = std::string(c.what) + "-";
    json rows = json::array();
    for (size_t i = 0; i < c.rows; ++i)
      rows.push_back({{"id", prefix + std::to_string(i)}, {"updated_at", 1700000000000}, {"pad", std::string(c.padding, 'x')}});
    // Taken anew for each case, so the rows of the case before do not come back in the download
    // below.
    const int64_t before = download("task")["last_sync_timestamp"];
    ASSERT_EQ(upload("task", {{"task_lists", rows}}).status, 200) << c.what;
    const json changed = download("task", "?last_sync_time=" + std::to_string(before));
    size_t arrived = 0;
    for (const auto& row : changed["task_lists"]) arrived += row["id"].get<std::string>().starts_with(prefix);
    EXPECT_EQ(arrived, c.rows) << c.what;
    // The same rows give the same stored text, so no row gets a new stamp and a download from the
    // last cursor stays empty.
    ASSERT_EQ(upload("task", {{"task_lists", rows}}).status, 200) << c.what;
    const std::string after = std::to_string(changed["last_sync_timestamp"].get<int64_t>());
    EXPECT_TRUE(download("task", "?last_sync_time=" + after)["task_lists"].empty()) << c.what;
  }
}

}  // namespace
}  // namespace kavro::service::testing
