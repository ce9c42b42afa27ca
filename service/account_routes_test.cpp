#include <gtest/gtest.h>

#include "clock.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

class AccountRoutesTest : public ::testing::Test {
 protected:
  TestService svc;
  std::string token = svc.sign_in("a@kavro.test");
};

TEST_F(AccountRoutesTest, SettingsApplyLastWriterWinsWithTies) {
  EXPECT_EQ(svc.get("/api/settings", token).body, success(json::array()));
  const struct {
    json value;
    int64_t updated_at;
    const char* stored;
  } steps[] = {
      {"true", 2000000000000, "true"},
      {"false", 1999999999999, "true"},   // older: ignored
      {"false", 2000000000000, "false"},  // equal: taken
  };
  for (const auto& s : steps) {
    const Reply r = svc.post("/api/settings/sync", {{"key", "pomodoroCountUp"}, {"value", s.value}, {"updatedAt", s.updated_at}}, token);
    ASSERT_EQ(r.status, 200) << r.raw;
  }
  EXPECT_EQ(svc.get("/api/settings", token).body,
            success(json::array({{{"key", "pomodoroCountUp"}, {"value", "false"}, {"updatedAt", 2000000000000}}})));
}

TEST_F(AccountRoutesTest, BrokenSettingsAreRefused) {
  const struct {
    json body;
    const char* message;
  } cases[] = {
      {{{"value", "x"}, {"updatedAt", 1}}, "设置缺少 key"},
      {{{"key", "k"}, {"value", 3}, {"updatedAt", 1}}, "设置值必须是文本"},
      {{{"key", "k"}, {"value", "x"}}, "设置缺少 updatedAt"},
      {{{"key", "k"}, {"value", "x"}, {"updatedAt", "later"}}, "设置 updatedAt 格式错误"},
  };
  for (const auto& c : cases) {
    const Reply r = svc.post("/api/settings/sync", c.body, token);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(r.body, failure(c.message)) << c.body;
  }
  EXPECT_EQ(svc.post("/api/settings/sync", {{"key", "k"}, {"value", "x"}, {"updatedAt", 1}}).status, 401);
}

TEST_F(AccountRoutesTest, QuotesRemindersAndTheEffortAccount) {
  EXPECT_EQ(svc.get("/api/quotes", token).body, success(json::array()));
  EXPECT_EQ(svc.get("/api/push/reminders", token).body, success({{"items", json::array()}}));

  const std::string form =
      "action=rebuild&target_type=event&target_id=ev-1&title=%E5%96%9D%E6%B0%B4"
      "&reminder_config=%7B%22enabled%22%3Atrue%2C%22times%22%3A%5B%2209%3A00%22%5D%7D&updated_at=1700000000000";
  const Reply rebuilt = svc.post_raw("/api/push/reminder", form, "application/x-www-form-urlencoded", token);
  ASSERT_EQ(rebuilt.status, 200) << rebuilt.raw;
  const json items = svc.get("/api/push/reminders?target_type=event", token).body["data"]["items"];
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["target_id"], "ev-1");
  EXPECT_EQ(items[0]["title"], "喝水");
  EXPECT_EQ(items[0]["schedule_config"], json::parse(R"({"enabled":true,"times":["09:00"]})"));
  EXPECT_EQ(items[0]["id"], rebuilt.body["data"]["id"]);

  const Reply bad = svc.post_raw("/api/push/reminder",
                                 "action=rebuild&target_type=event&target_id=ev-1&reminder_config=nope&updated_at=1",
                                 "application/x-www-form-urlencoded", token);
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(bad.body, failure("提醒配置格式错误"));

  const json account = svc.get("/api/effort-assets/summary", token).body["data"];
  EXPECT_EQ(account["balance"], 0);
  EXPECT_EQ(account["daily_limit"], 100);
  EXPECT_EQ(account["balance_limit"], 3000);
  EXPECT_EQ(account["today_date"], shanghai_day(now_ms()));
  EXPECT_EQ(account["selected_fruit_skin"], "default");
  EXPECT_EQ(account["selected_jar_skin"], "GRAY");
  EXPECT_EQ(account["jar_prices"]["STARLIGHT_BLUE"], 2660);
  EXPECT_TRUE(account["fruit_unlocks"].is_array());
  EXPECT_FALSE(account.contains("focus_settlements"));
}

TEST_F(AccountRoutesTest, SkinsAreBoughtOncePerEventUuidAndEquippedWhenOwned) {
  json records = json::array();
  for (int day = 1; day <= 7; ++day)
    records.push_back({{"id", "e" + std::to_string(day)}, {"duration_seconds", 30000}, {"strict_mode", false},
                       {"delta", 100}, {"earned_date", "2026-03-0" + std::to_string(day)}});
  ASSERT_EQ(svc.post("/api/focus/sync-upload", {{"effort_records", records}}, token).status, 200);

  const auto form = [&](const std::string& path, const std::string& body) {
    return svc.post_raw(path, body, "application/x-www-form-urlencoded", token);
  };
  for (int attempt = 0; attempt < 2; ++attempt) {  // a retry with the same uuid buys nothing more
    const Reply r = form("/api/effort-assets/redeem", "event_uuid=u-1&skin_type=fruit&skin_id=pearl");
    ASSERT_EQ(r.status, 200) << r.raw;
    EXPECT_EQ(r.body["data"]["account"]["balance"], 40);
    EXPECT_EQ(r.body["data"]["account"]["fruit_unlocks"], json::array({"pearl"}));
  }
  // Owned already: a new uuid costs nothing.
  EXPECT_EQ(form("/api/effort-assets/redeem", "event_uuid=u-2&skin_type=fruit&skin_id=pearl").body["data"]["account"]["balance"], 40);

  const struct {
    const char* path;
    const char* body;
    const char* message;
  } refused[] = {
      {"/api/effort-assets/redeem", "event_uuid=u-3&skin_type=fruit&skin_id=galaxy", "努力值不足，无法兑换"},
      {"/api/effort-assets/redeem", "event_uuid=u-4&skin_type=fruit&skin_id=gold", "皮肤不存在"},
      {"/api/effort-assets/redeem", "skin_type=jar&skin_id=GREEN", "兑换缺少 event_uuid"},
      {"/api/effort-assets/equip", "skin_type=fruit&skin_id=galaxy", "请先兑换该皮肤"},
      {"/api/effort-assets/equip", "skin_type=hat&skin_id=GREEN", "皮肤不存在"},
  };
  for (const auto& c : refused) {
    const Reply r = form(c.path, c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(r.body, failure(c.message)) << c.body;
  }

  const Reply fruit = form("/api/effort-assets/equip", "skin_type=fruit&skin_id=pearl");
  EXPECT_EQ(fruit.body["data"]["selected_fruit_skin"], "pearl");
  const Reply jar = form("/api/effort-assets/equip", "skin_type=jar&skin_id=GREEN");  // free skins are owned
  EXPECT_EQ(jar.body["data"]["selected_jar_skin"], "GREEN");
  EXPECT_EQ(jar.body["data"]["balance"], 40);
}

TEST_F(AccountRoutesTest, PublicRoutesNeedNoToken) {
  EXPECT_EQ(svc.get("/api/app-update/check?client=desktop&current_version_name=1.20.2&platform=linux&arch=x86_64"
                    "&channel=official")
                .body,
            success({{"has_update", false}}));
  const Reply catalog = svc.get("/api/craft-catalog");
  ASSERT_EQ(catalog.status, 200);
  const json& recipes = catalog.body["data"]["recipes"];
  ASSERT_FALSE(recipes.empty());
  for (const auto& r : recipes) {
    EXPECT_TRUE(r["id"].is_string() && r["is_active"].is_boolean()) << r;
    EXPECT_FALSE(r["ingredients"].empty()) << r;
    for (const auto& [fruit, count] : r["ingredients"].items())
      EXPECT_TRUE(count.is_number_integer() && count.get<int>() >= 1) << r["id"] << " " << fruit;
  }
}

TEST_F(AccountRoutesTest, FruitUsesItsOwnCursorAndListsOnlyBrokenRows) {
  const Reply up = svc.post("/api/fruit/upload",
                            {{"fruit_collection_records",
                              {{{"id", "f1"}, {"fruit_id", "APPLE"}, {"status", "active"}, {"updated_at", 1700000000000}},
                               {{"id", "f2"}}}},
                             {"fruit_recipe_cards", {{{"id", "c1"}, {"recipe_id", "R1"}, {"updated_at", 1700000000000}}}}},
                            token);
  ASSERT_EQ(up.status, 200);
  EXPECT_EQ(up.body["data"]["errors"], json::array({"fruit_collection_records 记录缺少 id 或 fruit_id"}));

  const json all = svc.get("/api/fruit/download", token).body["data"];
  ASSERT_EQ(all["fruit_collection_records"].size(), 1u);
  EXPECT_EQ(all["fruit_recipe_cards"][0]["recipe_id"], "R1");
  const int64_t cursor = all["last_sync_timestamp"];

  svc.post("/api/fruit/upload",
           {{"fruit_collection_records",
             {{{"id", "f1"}, {"fruit_id", "APPLE"}, {"status", "consumed"}, {"updated_at", 1700000000001}}}}},
           token);
  const json changed = svc.get("/api/fruit/download?last_sync_time=" + std::to_string(cursor), token).body["data"];
  ASSERT_EQ(changed["fruit_collection_records"].size(), 1u);
  EXPECT_EQ(changed["fruit_collection_records"][0]["status"], "consumed");
  EXPECT_TRUE(changed["fruit_recipe_cards"].empty());

  const Reply broken = svc.post("/api/fruit/upload", {{"fruit_collection_records", "x"}}, token);
  EXPECT_EQ(broken.status, 400);
  EXPECT_EQ(broken.body, failure("水果数据格式错误：fruit_collection_records 必须是数组"));
}

}  // namespace
}  // namespace kavro::service::testing
