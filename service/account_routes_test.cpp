/*
 * Sends requests to the account, update check, craft catalogue and fruit routes through a
 * TestService and compares status and body with the expected envelope, built by `success` or
 * `failure`. GoogleTest makes a new fixture for each test, so each starts with its own service and
 * one signed-in account. Within a test the requests build on each other: what an earlier one
 * stored decides what a later one must answer, so their order matters. Refusals are mostly listed
 * in tables, with the exact message the client gets.
 */
#include <gtest/gtest.h>

#include "clock.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

class AccountRoutesTest : public ::testing::Test {
 protected:
  // Must stay above `token`: members are initialised in order of declaration, and signing in needs
  // the service.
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
    // The older write must answer 200 as well: losing to a newer value is no error for the client.
    ASSERT_EQ(r.status, 200) << r.raw;
  }
  // The value must be that of the third step, whose time equals the stored one. If only strictly
  // newer writes were taken, "true" would still stand here.
  EXPECT_EQ(svc.get("/api/settings", token).body,
            success(json::array({{{"key", "pomodoroCountUp"}, {"value", "false"}, {"updatedAt", 2000000000000}}})));
}

TEST_F(AccountRoutesTest, BrokenSettingsAreRefused) {
  // Each body breaks one rule and is otherwise complete, so the message shows which check refused
  // it. "later" has an allowed type, text, but can't be read as a time.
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
  // This body is valid, which leaves the missing token as the only reason for a refusal.
  EXPECT_EQ(svc.post("/api/settings/sync", {{"key", "k"}, {"value", "x"}, {"updatedAt", 1}}).status, 401);
}

TEST_F(AccountRoutesTest, WechatRemindersAreNotOpenHereAndNeedASignIn) {
  EXPECT_EQ(svc.get("/api/wechat-mp/status", token).body,
            success({{"available", false}, {"bound", false}, {"subscribed", false}, {"enabled", false}}));
  EXPECT_EQ(svc.get("/api/wechat-mp/status").status, 401);
}

TEST_F(AccountRoutesTest, QuotesRemindersAndTheEffortAccount) {
  EXPECT_EQ(svc.get("/api/quotes", token).body, success(json::array()));
  EXPECT_EQ(svc.get("/api/push/reminders", token).body, success({{"items", json::array()}}));

  // The URL-encoded form: the title decodes to the two characters expected below, the schedule to
  // the JSON text expected below, and updated_at arrives as text instead of a number.
  const std::string form =
      "action=rebuild&target_type=event&target_id=ev-1&title=%E5%96%9D%E6%B0%B4"
      "&reminder_config=%7B%22mode%22%3A%22FIXED%22%2C%22times%22%3A%5B%7B%22hour%22%3A9%2C%22minute%22%3A0%7D%5D%7D"
      "&updated_at=1700000000000";
  const Reply rebuilt = svc.post_raw("/api/push/reminder", form, "application/x-www-form-urlencoded", token);
  ASSERT_EQ(rebuilt.status, 200) << rebuilt.raw;
  const json items = svc.get("/api/push/reminders?target_type=event", token).body["data"]["items"];
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["target_id"], "ev-1");
  EXPECT_EQ(items[0]["title"], "喝水");
  // The schedule was sent as text but must come back as a JSON object, not as a quoted string.
  EXPECT_EQ(items[0]["schedule_config"], json::parse(R"({"mode":"FIXED","times":[{"hour":9,"minute":0}]})"));
  // The id answered by the rebuild is the one in the list, so a client can match the two.
  EXPECT_EQ(items[0]["id"], rebuilt.body["data"]["id"]);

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

// `config` may be an object or a string holding JSON; both go into the body unchanged, which lets
// the tests send either form or a broken one.
json reminder_body(const std::string& target, const json& config, int64_t updated_at) {
  return {{"action", "rebuild"}, {"target_type", "event"}, {"target_id", target}, {"title", "喝水"}, {"reminder_config", config},
          {"updated_at", updated_at}};
}

// Gives null for a target that isn't listed, so a comparison with an expected schedule fails with
// a readable message.
json schedule_of(TestService& svc, const std::string& token, const std::string& target) {
  const json items = svc.get("/api/push/reminders?target_type=event", token).body["data"]["items"];
  for (const auto& item : items)
    if (item["target_id"] == target) return item["schedule_config"];
  return nullptr;
}

TEST_F(AccountRoutesTest, ReminderSchedulesAreKeptPerAccountAndEventAsObjectOrText) {
  // "extra" is a key of no known meaning to the schedule. The whole-object comparisons below
  // demand that it is stored and returned with the rest.
  const json weekly = json::parse(R"({"cycleType":"WEEKLY","weekDays":[1,3],"monthDays":[],"hour":7,"minute":30,
    "times":[{"hour":7,"minute":30,"enabled":true}],"vibrationEnabled":false,"ringtone":"无","mode":"FIXED",
    "intervalValue":1,"intervalUnit":"MONTH","extra":{"kept":true}})");
  ASSERT_EQ(svc.post("/api/push/reminder", reminder_body("ev-1", weekly, 2000000000000), token).status, 200);
  // dump() turns the same schedule into text; the result must equal the one sent as an object.
  ASSERT_EQ(svc.post("/api/push/reminder", reminder_body("ev-2", weekly.dump(), 2000000000000), token).status, 200);
  EXPECT_EQ(schedule_of(svc, token, "ev-1"), weekly);
  EXPECT_EQ(schedule_of(svc, token, "ev-2"), weekly);

  // An older write does not replace a newer one; a switched-off schedule (no times) is a newer write.
  json off = weekly;
  off["times"] = json::array();
  off["weekDays"] = json::array();
  // One millisecond older than the stored write: answered with 200, yet the weekly schedule stays.
  // The next post is one millisecond newer than the stored one and replaces it.
  ASSERT_EQ(svc.post("/api/push/reminder", reminder_body("ev-1", off, 1999999999999), token).status, 200);
  EXPECT_EQ(schedule_of(svc, token, "ev-1"), weekly);
  ASSERT_EQ(svc.post("/api/push/reminder", reminder_body("ev-1", off, 2000000000001), token).status, 200);
  EXPECT_EQ(schedule_of(svc, token, "ev-1"), off);
  // Three accepted posts for ev-1 and one for ev-2 leave two items, since a target has one
  // schedule that is replaced, not added to.
  EXPECT_EQ(svc.get("/api/push/reminders?target_type=event", token).body["data"]["items"].size(), 2u);

  // Another account sees none of them, and nothing of them travels with the event's sync data.
  const std::string other = svc.sign_in("b@kavro.test");
  EXPECT_EQ(svc.get("/api/push/reminders?target_type=event", other).body["data"]["items"], json::array());
  // Searching the raw text finds the key at any depth of the answer.
  EXPECT_EQ(svc.get("/api/event/sync-download", token).raw.find("schedule_config"), std::string::npos);
}

TEST_F(AccountRoutesTest, ReminderSchedulesWithWrongTypesAreRefused) {
  // The first three configs are no object: text that isn't JSON, JSON text of an array, and a
  // number. The others break one field each, mostly just past a limit: hour 24, six times, week
  // day 0, a repeated week day, month day 32, intervals 0 and 1001. Names are case-sensitive, as
  // "fixed" is refused where "FIXED" passes. The last config has valid fields that don't fit
  // together, so its message states the rule instead of a field name.
  const struct {
    json config;
    const char* message;
  } cases[] = {
      {"nope", "提醒配置格式错误"},
      {"[1,2]", "提醒配置格式错误"},
      {42, "提醒配置格式错误"},
      {json::parse(R"({"times":["09:00"]})"), "提醒配置格式错误：times"},
      {json::parse(R"({"times":[{"hour":24,"minute":0}]})"), "提醒配置格式错误：times"},
      {json::parse(R"({"times":[{"hour":9,"minute":0,"enabled":"yes"}]})"), "提醒配置格式错误：times"},
      {json::parse(R"({"times":[{"hour":1,"minute":0},{"hour":2,"minute":0},{"hour":3,"minute":0},{"hour":4,"minute":0},
        {"hour":5,"minute":0},{"hour":6,"minute":0}]})"), "提醒配置格式错误：times"},
      {json::parse(R"({"weekDays":[0,1]})"), "提醒配置格式错误：weekDays"},
      {json::parse(R"({"weekDays":[1,1]})"), "提醒配置格式错误：weekDays"},
      {json::parse(R"({"monthDays":[32]})"), "提醒配置格式错误：monthDays"},
      {json::parse(R"({"hour":9.5})"), "提醒配置格式错误：hour"},
      {json::parse(R"({"cycleType":"DAILY"})"), "提醒配置格式错误：cycleType"},
      {json::parse(R"({"mode":"fixed"})"), "提醒配置格式错误：mode"},
      {json::parse(R"({"intervalValue":0})"), "提醒配置格式错误：intervalValue"},
      {json::parse(R"({"intervalValue":1001})"), "提醒配置格式错误：intervalValue"},
      {json::parse(R"({"intervalUnit":"HOUR"})"), "提醒配置格式错误：intervalUnit"},
      {json::parse(R"({"vibrationEnabled":"false"})"), "提醒配置格式错误：vibrationEnabled"},
      {json::parse(R"({"mode":"INTERVAL","times":[{"hour":1,"minute":0},{"hour":2,"minute":0}]})"),
       "提醒配置格式错误：间隔提醒只能有一个时间"},
  };
  for (const auto& c : cases) {
    const Reply r = svc.post("/api/push/reminder", reminder_body("ev-1", c.config, 2000000000000), token);
    EXPECT_EQ(r.status, 400) << c.config;
    EXPECT_EQ(r.body, failure(c.message)) << c.config;
  }
  // A whole number written as a double is still whole.
  EXPECT_EQ(svc.post("/api/push/reminder", reminder_body("ev-1", json::parse(R"({"hour":9.0,"intervalValue":3.0})"), 1), token).status, 200);

  json body = reminder_body("ev-1", json::object(), 1);
  // Only a JSON body can carry a title that isn't text; a form value always arrives as a string.
  body["title"] = 5;
  EXPECT_EQ(svc.post("/api/push/reminder", body, token).body, failure("提醒字段 title 必须是文本"));
  body = reminder_body("", json::object(), 1);
  EXPECT_EQ(svc.post("/api/push/reminder", body, token).body, failure("提醒缺少目标"));
  // -5 is a readable number, so this reaches the check for negative times.
  EXPECT_EQ(svc.post("/api/push/reminder", reminder_body("ev-1", json::object(), -5), token).body, failure("提醒 updated_at 格式错误"));
  // The accepted post for ev-1 is the only one listed; the one with an empty target left nothing
  // behind.
  EXPECT_EQ(svc.get("/api/push/reminders?target_type=event", token).body["data"]["items"].size(), 1u);
}

TEST_F(AccountRoutesTest, SkinsAreBoughtOncePerEventUuidAndEquippedWhenOwned) {
  // The balances below rest on this 7: after buying pearl, 40 must be left. Changing it means
  // changing them, and the refusal for galaxy needs a balance below its price.
  earn_effort(svc, token, 7);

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

  // Each request fails for a different reason: galaxy exists but costs more than the 40 left, gold
  // is no fruit skin, the third lacks its uuid and is refused by the route itself, galaxy isn't
  // owned, and hat is no skin type although GREEN is a jar skin. The uuids are new, so no refusal
  // can come from a repeated purchase.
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
  // Fruit and jar skins are selected separately, each in its own field of the account.
  EXPECT_EQ(fruit.body["data"]["selected_fruit_skin"], "pearl");
  const Reply jar = form("/api/effort-assets/equip", "skin_type=jar&skin_id=GREEN");  // free skins are owned
  EXPECT_EQ(jar.body["data"]["selected_jar_skin"], "GREEN");
  // Still 40: neither the refused requests nor equipping took anything from the balance.
  EXPECT_EQ(jar.body["data"]["balance"], 40);
}

TEST_F(AccountRoutesTest, PublicRoutesNeedNoToken) {
  // No token is passed to either request; a route that needs one would answer 401, as the tests
  // above show.
  EXPECT_EQ(svc.get("/api/app-update/check?client=desktop&current_version_name=1.20.2&platform=linux&arch=x86_64"
                    "&channel=official")
                .body,
            success({{"has_update", false}}));
  const Reply catalog = svc.get("/api/craft-catalog");
  ASSERT_EQ(catalog.status, 200);
  // A reference into `catalog`, which must stay alive while the recipes are read.
  const json& recipes = catalog.body["data"]["recipes"];
  // Stops the test on an empty list, which would let the loop below pass without checking
  // anything.
  ASSERT_FALSE(recipes.empty());
  for (const auto& r : recipes) {
    EXPECT_TRUE(r["id"].is_string() && r["is_active"].is_boolean()) << r;
    EXPECT_FALSE(r["ingredients"].empty()) << r;
    for (const auto& [fruit, count] : r["ingredients"].items())
      EXPECT_TRUE(count.is_number_integer() && count.get<int>() >= 1) << r["id"] << " " << fruit;
  }
}

TEST_F(AccountRoutesTest, FruitUsesItsOwnCursorAndListsOnlyBrokenRows) {
  // The second record has no fruit_id, while the first and the card are complete. The extra braces
  // around the card make a list holding one object; with one pair fewer, the JSON library would
  // build a plain object.
  const Reply up = svc.post("/api/fruit/upload",
                            {{"fruit_collection_records",
                              {{{"id", "f1"}, {"fruit_id", "APPLE"}, {"status", "active"}, {"updated_at", 1700000000000}},
                               {{"id", "f2"}}}},
                             {"fruit_recipe_cards", {{{"id", "c1"}, {"recipe_id", "R1"}, {"updated_at", 1700000000000}}}}},
                            token);
  ASSERT_EQ(up.status, 200);
  // One broken row doesn't fail the upload: it is reported here, the status stays 200 and the good
  // rows are stored.
  EXPECT_EQ(up.body["data"]["errors"], json::array({"fruit_collection_records 记录缺少 id 或 fruit_id"}));

  const json all = svc.get("/api/fruit/download", token).body["data"];
  ASSERT_EQ(all["fruit_collection_records"].size(), 1u);
  EXPECT_EQ(all["fruit_recipe_cards"][0]["recipe_id"], "R1");
  // The client hands this value back as last_sync_time to get only what changed since.
  const int64_t cursor = all["last_sync_timestamp"];

  // The same id with a time one millisecond later, so the record changes its status instead of
  // becoming a second one.
  svc.post("/api/fruit/upload",
           {{"fruit_collection_records",
             {{{"id", "f1"}, {"fruit_id", "APPLE"}, {"status", "consumed"}, {"updated_at", 1700000000001}}}}},
           token);
  const json changed = svc.get("/api/fruit/download?last_sync_time=" + std::to_string(cursor), token).body["data"];
  ASSERT_EQ(changed["fruit_collection_records"].size(), 1u);
  EXPECT_EQ(changed["fruit_collection_records"][0]["status"], "consumed");
  // The card wasn't uploaded again, so the cursor must keep it out of this answer.
  EXPECT_TRUE(changed["fruit_recipe_cards"].empty());

  // Unlike a broken row, a collection that is no array refuses the whole upload.
  const Reply broken = svc.post("/api/fruit/upload", {{"fruit_collection_records", "x"}}, token);
  EXPECT_EQ(broken.status, 400);
  EXPECT_EQ(broken.body, failure("水果数据格式错误：fruit_collection_records 必须是数组"));
}

}  // namespace
}  // namespace kavro::service::testing
