/*
 * Drives the focus-room procedures over HTTP and checks both the replies and what other users can
 * read afterwards. A test signs users in, calls a method through POST /api/focus-groups/rpc, and
 * reads the effect back through another method, often with another user's token. Refusals by a
 * room rule come as status 200 with ok false and a message, while bad requests, missing rooms and
 * lacking membership come as error statuses. Focus time enters by two paths, uploaded session rows
 * and the live presence sent with sync. Limits and bounds are taken from RoomStore and
 * kMaxSessionSeconds, and time windows are passed by shifting the service clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "clock.h"
#include "crypto.h"
#include "focus_sessions.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

// Gives each test its own TestService with two signed-in users. By convention owner creates the
// room and guest joins it, so in member lists and attendance rows the owner is at index 0 and the
// guest at index 1.
class RoomRoutesTest : public ::testing::Test {
 protected:
  // Must stay declared before the tokens: members are initialised in declaration order, and both
  // sign_in calls run on svc.
  TestService svc;
  std::string owner = svc.sign_in("owner@kavro.test");
  std::string guest = svc.sign_in("guest@kavro.test");

  // Returns the whole reply, for tests that look at the status, the raw text or an error envelope.
  // The args are positional, so a brace list such as {id, {{"date", d}}} becomes a JSON array of
  // an id and an object.
  Reply rpc(const std::string& token, const std::string& method, json args = json::array()) {
    return svc.post("/api/focus-groups/rpc", {{"method", method}, {"args", args}}, token);
  }
  // Unwraps data.result and expects status 200. A refusal such as {"ok": false, "message": ...}
  // passes through here as well, so callers must still check ok; use rpc where a 4xx status is
  // expected.
  json result(const std::string& token, const std::string& method, json args = json::array()) {
    const Reply r = rpc(token, method, args);
    EXPECT_EQ(r.status, 200) << method << " " << r.raw;
    return r.body["data"]["result"];
  }
  // A complete, acceptable set of room fields, with over replacing single keys. Because the rest
  // is valid, a refused room can be put down to the field the test changed.
  static json fields(const std::string& name, json over = json::object()) {
    json f{{"name", name}, {"introduction", "一起学习"}, {"capacity", 50}, {"category", 1},
           {"public", true}, {"passwordEnabled", false}, {"password", ""}, {"avatar", "/assets/focus-group/avatar1.png"}};
    f.update(over);
    return f;
  }
  // Creates a room and returns its id, or an empty string when the reply has none. The EXPECT does
  // not stop the test, so later calls would then run with an empty id.
  std::string create(const std::string& token, const std::string& name, json over = json::object()) {
    const json r = result(token, "create", {fields(name, over)});
    EXPECT_EQ(r["ok"], true) << r;
    return r.value("id", "");
  }
  // Reads the caller's own id from listJoined, which answers for a user in no room too.
  std::string user_id(const std::string& token) { return result(token, "listJoined")["currentUserId"]; }
  // A minute past today's Shanghai midnight: the same day whenever the test runs.
  static int64_t early_today() {
    // Shifts to Shanghai time (UTC+8), cuts to whole days, then shifts back and adds a minute. For
    // now = 1700000000000, which is 06:13:20 in Shanghai, the day starts at 1699977600000 and the
    // result is 1699977660000, or 00:01 there.
    const int64_t now = now_ms();
    return (now + 8 * 3'600'000) / 86'400'000 * 86'400'000 - 8 * 3'600'000 + 60'000;
  }
  // One session row as a client would upload it. The duration is a json value, and over can
  // replace a field with one of another type, so that tests can send text, null or huge numbers
  // where a number belongs.
  static json session_row(const std::string& sid, json duration, json over = json::object()) {
    json row{{"id", sid}, {"start_time", early_today()}, {"duration", std::move(duration)}, {"status", "normal"},
             {"focus_item_id", "ev1"}, {"updated_at", now_ms()}};
    row.update(over);
    return row;
  }
  // Returns void because ASSERT_EQ needs that. A failed assertion leaves this helper but not the
  // calling test.
  void upload_sessions(const std::string& token, json rows) {
    const Reply r = svc.post("/api/focus/sync-upload", {{"focus_sessions", std::move(rows)}}, token);
    ASSERT_EQ(r.status, 200) << r.raw;
  }
};

// The missing token is tried first and gives 401. The signed-in cases then give 400, for an
// unknown method, no method, args that are not an array, and an args array too short for getGroup.
TEST_F(RoomRoutesTest, TheRouteNeedsATokenAndAKnownMethod) {
  EXPECT_EQ(svc.post("/api/focus-groups/rpc", {{"method", "listJoined"}, {"args", json::array()}}).status, 401);
  const struct {
    json body;
    const char* message;
  } cases[] = {
      {{{"method", "dance"}, {"args", json::array()}}, "未知的自习室方法"},
      {{{"args", json::array()}}, "自习室请求缺少 method"},
      {{{"method", "getGroup"}, {"args", "x"}}, "自习室请求参数错误"},
      {{{"method", "getGroup"}, {"args", json::array()}}, "自习室请求参数错误"},
  };
  for (const auto& c : cases) {
    const Reply r = svc.post("/api/focus-groups/rpc", c.body, owner);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(r.body, failure(c.message)) << c.body;
  }
  // A well-formed id of the wrong room is not a parameter error: it gives 404 with its own
  // message.
  const Reply missing = rpc(owner, "getGroup", {"room_nope"});
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, failure("自习室不存在"));
}

// Follows one room from creation to dissolution, seen by its owner, a stranger, a member and a
// former member. The steps build on each other, so their order matters.
TEST_F(RoomRoutesTest, CreateJoinAndMembership) {
  const json empty = result(owner, "listJoined");
  EXPECT_EQ(empty["groups"], json::array());
  // The counts start at zero and travel with the limits, so a client can tell from one listing
  // whether creating or joining is still possible.
  EXPECT_EQ(empty["limits"], json({{"createdCount", 0}, {"createLimit", 3}, {"joinedCount", 0}, {"joinLimit", 10}}));

  const std::string id = create(owner, "晨读");
  const json mine = result(owner, "listJoined");
  ASSERT_EQ(mine["groups"].size(), 1u);
  EXPECT_EQ(mine["selectedId"], id);
  EXPECT_EQ(mine["groups"][0]["ownerName"], "owner");
  EXPECT_EQ(mine["groups"][0]["memberCount"], 1);
  EXPECT_EQ(mine["groups"][0]["inviteCode"].get<std::string>().size(), 8u);

  // A stranger sees the room in the directory, without its invite code.
  const json listed = result(guest, "listPublic", {{{"category", -1}, {"query", "晨"}}});
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["inviteCode"], "");
  EXPECT_EQ(listed[0]["joined"], false);
  // The room was created with category 1, so filter 4 leaves it out, while -1 above did not filter
  // by category.
  EXPECT_EQ(result(guest, "listPublic", {{{"category", 4}, {"query", ""}}}), json::array());
  EXPECT_EQ(result(guest, "listPublic", {{{"category", -1}, {"query", "%"}}}), json::array());  // text, not a pattern

  // The room is public and visible, yet its member list is closed to the guest until the join on
  // the next line.
  EXPECT_EQ(rpc(guest, "getMembers", {id}).status, 403);
  EXPECT_EQ(result(guest, "join", {id, json::object()}), json({{"ok", true}}));
  EXPECT_EQ(result(guest, "join", {id, json::object()}), json({{"ok", true}}));  // joining twice is harmless
  const json members = result(owner, "getMembers", {id});
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[1]["name"], "guest");

  // An owner has to dissolve the room instead of leaving it, so a room is not left without an
  // owner.
  EXPECT_EQ(result(owner, "leave", {id}), json({{"ok", false}, {"message", "室长不能退出自习室，请先解散"}}));
  EXPECT_EQ(result(guest, "leave", {id}), json({{"ok", true}}));
  EXPECT_EQ(result(guest, "listJoined")["groups"], json::array());
  EXPECT_EQ(result(guest, "dissolve", {id}), json({{"ok", false}, {"message", "只有室长可以进行此操作"}}));
  EXPECT_EQ(result(owner, "dissolve", {id}), json({{"ok", true}}));
  // After dissolving, the id is unknown even to the former owner.
  EXPECT_EQ(rpc(owner, "getGroup", {id}).status, 404);
}

// Tries the two kinds of closed room: one listed but with a password, one not public and entered
// by invite code.
TEST_F(RoomRoutesTest, PrivateRoomsNeedTheInviteCodeAndPasswordsAreChecked) {
  const std::string locked = create(owner, "密室", {{"passwordEnabled", true}, {"password", "s3cret"}});
  const std::string hidden = create(owner, "私密", {{"public", false}});
  // The owner reads the code, since the directory gives a stranger an empty one.
  const std::string code = result(owner, "getGroup", {hidden})["inviteCode"];
  EXPECT_EQ(result(guest, "getGroup", {locked})["passwordRequired"], true);

  const struct {
    std::string room;
    json access;
    json reply;
  } cases[] = {
      {locked, json::object(), {{"ok", false}, {"message", "请输入自习室密码"}}},
      {locked, {{"password", "wrong"}}, {{"ok", false}, {"message", "自习室密码错误"}}},
      {hidden, json::object(), {{"ok", false}, {"message", "该自习室需要邀请码才能加入"}}},
      {hidden, {{"inviteCode", "AAAAAAAA"}}, {{"ok", false}, {"message", "该自习室需要邀请码才能加入"}}},
      {locked, {{"password", " s3cret "}}, {{"ok", true}}},
      {hidden, {{"inviteCode", code}}, {{"ok", true}}},
  };
  // The refused joins of both rooms stand before the accepted ones, because a guest who is already
  // a member would be told ok on joining again. The accepted password has blanks around it, which
  // shows that they are trimmed.
  for (const auto& c : cases) EXPECT_EQ(result(guest, "join", {c.room, c.access}), c.reply) << c.access;
  EXPECT_EQ(result(guest, "findByCode", {" " + code + " "})["id"], hidden);
  // An unknown code is a normal answer, null, and not an error status.
  EXPECT_TRUE(result(guest, "findByCode", {"ZZZZZZZZ"}).is_null());
}

// Covers the limits on members, field values and rooms per owner. The third user's refused
// creations leave no rooms behind, so each case gets the message for its own field and not the one
// for too many rooms.
TEST_F(RoomRoutesTest, RoomsRefuseNewMembersAtTheirLimits) {
  const std::string pair = create(owner, "二人间", {{"capacity", 2}});
  // The owner takes one of the two places, so the guest fills the room and the third user finds it
  // full.
  EXPECT_EQ(result(guest, "join", {pair, json::object()})["ok"], true);
  const std::string third = svc.sign_in("third@kavro.test");
  EXPECT_EQ(result(third, "join", {pair, json::object()}), json({{"ok", false}, {"message", "自习室人数已满"}}));

  const struct {
    json over;
    const char* message;
  } refused[] = {
      {{{"capacity", 500}}, "人数上限需在 2 到 499 之间"},
      {{{"capacity", 1}}, "人数上限需在 2 到 499 之间"},
      {{{"name", "   "}}, "自习室名称需为 1 到 30 个字"},
      {{{"name", "二人间"}}, "自习室名称已被使用"},
      {{{"category", 9}}, "请选择自习室分类"},
      {{{"passwordEnabled", true}}, "请设置自习室密码"},
  };
  for (const auto& c : refused)
    EXPECT_EQ(result(third, "create", {fields("新房间", c.over)}), json({{"ok", false}, {"message", c.message}})) << c.over;
  // False means the name is taken. The blanks around it are trimmed before comparing, so padding
  // cannot make a duplicate look new.
  EXPECT_EQ(result(third, "checkName", {" 二人间 ", nullptr}), false);
  EXPECT_EQ(result(owner, "checkName", {"二人间", pair}), true);  // its own name is free for an edit

  create(owner, "二号");
  create(owner, "三号");
  // The owner already has three rooms here (二人间, 二号 and 三号), which is the createLimit, so a fourth
  // is refused although its fields are valid.
  EXPECT_EQ(result(owner, "create", {fields("四号")}), json({{"ok", false}, {"message", "创建的自习室数量已达上限"}}));
  // A capacity of 1 is below the allowed range and also below the two members already in the room.
  EXPECT_EQ(result(owner, "update", {pair, fields("二人间", {{"capacity", 1}})})["ok"], false);
  EXPECT_EQ(result(guest, "update", {pair, fields("改名")}), json({{"ok", false}, {"message", "只有室长可以进行此操作"}}));
}

// Presence is what a member's client reports with sync about its running timer. It shows at once
// in the room's counts and member list, without an uploaded session.
TEST_F(RoomRoutesTest, PresenceShowsWhoIsFocusingAndTheirClock) {
  const std::string id = create(owner, "自习");
  result(guest, "join", {id, json::object()});
  const json running{{"session",
                      {{"status", "running"}, {"phase", "focus"}, {"studyMode", false}, {"accumulatedMs", 1500000},
                       {"totalFocusMs", 0}, {"segmentStartedAt", now_ms()}, {"durationMs", nullptr}}}};
  // The accumulated 1500000 ms should appear to the owner as 1500 seconds. The current segment
  // starts at this moment, so it adds no whole second.
  EXPECT_EQ(result(guest, "sync", {running}), json({{"ok", true}}));
  EXPECT_EQ(result(guest, "listJoined")["hasFocusSession"], true);
  EXPECT_EQ(result(owner, "getGroup", {id})["focusingCount"], 1);
  const json members = result(owner, "getMembers", {id});
  EXPECT_EQ(members[0]["focusing"], false);
  EXPECT_EQ(members[1]["focusing"], true);
  EXPECT_EQ(members[1]["displaySeconds"], 1500);
  EXPECT_EQ(members[1]["clockRate"], 1);

  // Paused runs are present but not focusing; a hidden member shows no clock.
  json paused = running;
  paused["session"]["status"] = "paused";
  result(guest, "sync", {paused});
  EXPECT_EQ(result(owner, "getGroup", {id})["focusingCount"], 0);
  result(guest, "setFocusVisibility", {false});
  const json hidden = result(owner, "getMembers", {id})[1];
  EXPECT_TRUE(hidden["displaySeconds"].is_null());
  // A null session takes the presence away, and hasFocusSession turns false. A session that is
  // neither null nor an object is refused with ok false, as the last line shows.
  EXPECT_EQ(result(guest, "sync", {{{"session", nullptr}}})["ok"], true);
  EXPECT_EQ(result(guest, "listJoined")["hasFocusSession"], false);
  EXPECT_EQ(result(guest, "sync", {{{"session", "yes"}}})["ok"], false);
}

// Uploads sessions through the ordinary sync route and checks that ranks, member focus and
// attendance agree on the same total.
TEST_F(RoomRoutesTest, RanksAttendanceAndMemberFocusComeFromSyncedSessions) {
  const std::string id = create(owner, "排行");
  result(guest, "join", {id, json::object()});
  const int64_t now = now_ms();
  const std::string today = shanghai_day(now);
  // A minute past today's Shanghai midnight: the same day whenever the test runs.
  const int64_t start = (now + 8 * 3'600'000) / 86'400'000 * 86'400'000 - 8 * 3'600'000 + 60'000;
  const auto session = [&](const std::string& sid, int seconds, const char* status = "normal") {
    return json{{"id", sid}, {"start_time", start}, {"duration", seconds}, {"status", status},
                {"focus_item_id", "ev1"}, {"updated_at", now}};
  };
  // The sessions point to ev1 by focus_item_id, and the name of that event becomes the category
  // name in getMemberFocus below.
  ASSERT_EQ(svc.post("/api/event/sync-upload", {{"event_items", {{{"id", "ev1"}, {"name", "数学"}, {"updated_at", now}}}}}, guest).status, 200);
  ASSERT_EQ(svc.post("/api/focus/sync-upload",
                     {{"focus_sessions", {session("a", 1800), session("b", 600), session("c", 9999, "deleted")}}}, guest)
                .status,
            200);
  // Expected is 1800 + 600 = 2400; the deleted session of 9999 seconds must not count. The guest
  // comes first by duration although the owner joined earlier, and the owner is still listed with
  // 0.
  const json ranks = result(owner, "getRanks", {id, {{"start", today}, {"end", today}}});
  ASSERT_EQ(ranks.size(), 2u);
  EXPECT_EQ(ranks[0]["name"], "guest");
  EXPECT_EQ(ranks[0]["durationSeconds"], 2400);
  EXPECT_EQ(ranks[1]["durationSeconds"], 0);

  const json focus = result(owner, "getMemberFocus", {id, ranks[0]["id"]});
  EXPECT_EQ(focus["totalSeconds"], 2400);
  EXPECT_EQ(focus["categories"], json::array({{{"name", "数学"}, {"seconds", 2400}}}));

  const json week = result(owner, "getAttendanceRange", {id, {{"date", today}, {"period", "week"}}});
  EXPECT_EQ(week["dates"].size(), 7u);
  ASSERT_EQ(week["rows"].size(), 2u);
  // Starts at -1 so that a week without a cell for today fails, instead of looking like a day with
  // no focus.
  int64_t today_seconds = -1;
  for (const auto& cell : week["rows"][1]["cells"])
    if (cell["date"] == today) today_seconds = cell["seconds"];
  EXPECT_EQ(today_seconds, 2400);
  // Month 13 has the right shape but is no date, so the request gets status 400 and not an empty
  // ranking.
  EXPECT_EQ(rpc(owner, "getRanks", {id, {{"start", "2026-13-01"}, {"end", today}}}).status, 400);
}

// Goes through the room rules, leave requests, removal of a member and the focus image. The weekly
// leave allowance is set to one, so that a second leave in a week is already too many.
TEST_F(RoomRoutesTest, RulesAndLeaves) {
  const std::string id = create(owner, "规矩");
  result(guest, "join", {id, json::object()});
  EXPECT_EQ(result(guest, "updateRules", {id, {{"enabled", true}}})["ok"], false);
  // A bad time refuses the update with a message at status 200.
  EXPECT_EQ(result(owner, "updateRules", {id, {{"time", "25:00"}}}), json({{"ok", false}, {"message", "检查时间格式错误"}}));
  EXPECT_EQ(result(owner, "updateRules", {id, {{"enabled", true}, {"leaveTimes", 1}, {"minimumDayMinutes", 30}}})["ok"], true);
  const json rules = result(guest, "getRules", {id});
  EXPECT_EQ(rules["enabled"], true);
  EXPECT_EQ(rules["leaveRemaining"], 1);
  EXPECT_EQ(rules["checkType"], "day");
  // The leave calendar: today to Sunday, all free before any leave.
  const json& calendar = rules["leaveCalendar"];
  EXPECT_EQ(calendar["remaining"], 1);
  ASSERT_FALSE(calendar["dates"].empty());
  EXPECT_LE(calendar["dates"].size(), 7u);
  EXPECT_EQ(calendar["dates"][0]["date"], shanghai_day(now_ms()));
  // How many dates there are depends on the weekday the test runs, from seven on a Monday to one
  // on a Sunday, so the loop checks whatever is there.
  for (const auto& d : calendar["dates"]) EXPECT_EQ(d["status"], "available");
  EXPECT_EQ(result(guest, "requestLeave", {id, {{"dates", {shanghai_day(now_ms())}}}})["ok"], true);
  const json taken = result(guest, "getRules", {id})["leaveCalendar"];
  EXPECT_EQ(taken["remaining"], 0);
  EXPECT_EQ(taken["dates"][0]["status"], "leave");

  // Two leaves in one week against an allowance of one.
  EXPECT_EQ(result(guest, "requestLeave", {id, {{"dates", {"2030-01-07", "2030-01-08"}}}}),
            json({{"ok", false}, {"message", "本周请假次数已用完"}}));
  // This day was part of the request refused just before. Its success shows that a refused request
  // stores none of its dates; one stored leave would have used up the allowance of one. The week
  // runs from Monday 2030-01-07 to Sunday 2030-01-13, and 2030-01-14 starts a new allowance.
  EXPECT_EQ(result(guest, "requestLeave", {id, {{"dates", {"2030-01-07"}}}})["ok"], true);
  EXPECT_EQ(result(guest, "requestLeave", {id, {{"dates", {"2030-01-13"}}}})["ok"], false);  // same week, Sunday
  EXPECT_EQ(result(guest, "requestLeave", {id, {{"dates", {"2030-01-14"}}}})["ok"], true);   // next Monday
  const json day = result(owner, "getAttendanceRange", {id, {{"date", "2030-01-07"}, {"period", "day"}}});
  EXPECT_EQ(day["rows"][1]["cells"][0]["status"], "leave");

  const std::string owner_id = result(owner, "listJoined")["currentUserId"];
  EXPECT_EQ(result(owner, "kick", {id, owner_id}), json({{"ok", false}, {"message", "室长不能移出自己"}}));
  const std::string guest_id = result(guest, "listJoined")["currentUserId"];
  EXPECT_EQ(result(owner, "kick", {id, guest_id})["ok"], true);
  // After the kick the guest is a stranger again and gets 403. The focus image below can still be
  // set, as it belongs to the user and not to a room, and the refused value 2 leaves the stored 1
  // in place.
  EXPECT_EQ(rpc(guest, "getRules", {id}).status, 403);
  EXPECT_EQ(result(guest, "setFocusImage", {1})["ok"], true);
  EXPECT_EQ(result(guest, "setFocusImage", {2})["ok"], false);
  EXPECT_EQ(result(guest, "listJoined")["focusImageType"], 1);
}

// The directory names uploaded pictures by address: twelve rooms with large pictures make a
// small reply, and each picture is served, as it was uploaded, at its address.
TEST_F(RoomRoutesTest, RoomPicturesTravelByAddress) {
  // A 1x1 PNG, padded to a picture of about 300 KiB (image decoders ignore trailing bytes).
  std::string png = *base64_decode(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
  // Pads to 307200 bytes, or 409600 characters in base64. Twelve such pictures inside the listing
  // would take about 4.9 MB, so the 20,000-byte bound below can hold only if the listing carries
  // addresses.
  png += std::string(300 * 1024 - png.size(), '\0');
  const std::string data_url = "data:image/png;base64," + base64(png);
  std::vector<std::string> ids;
  // Four users make three rooms each because three is the limit per user. The number u * 3 + r
  // runs from 0 to 11 and keeps the room names distinct.
  for (int u = 0; u < 4; ++u) {
    const std::string token = svc.sign_in("maker" + std::to_string(u) + "@kavro.test");
    for (int r = 0; r < 3; ++r) ids.push_back(create(token, "房" + std::to_string(u * 3 + r), {{"avatar", data_url}}));
  }
  const std::string builtin = create(owner, "内置", {{"avatar", "/assets/focus-group/avatar3.png"}});
  const std::string svg = create(owner, "矢量", {{"avatar", "data:image/svg+xml;base64," + base64("<svg/>")}});

  // Uses rpc and not result, since the size of the raw reply is what is measured.
  const Reply listed = rpc(guest, "listPublic", {{{"category", -1}, {"query", ""}}});
  ASSERT_EQ(listed.status, 200);
  EXPECT_LT(listed.raw.size(), 20'000u);
  const std::string base = "http://127.0.0.1:" + std::to_string(svc.app().port());
  std::map<std::string, std::string> avatars;
  for (const auto& g : listed.body["data"]["result"]) avatars[g["id"]] = g["avatar"];
  EXPECT_EQ(avatars[builtin], "/assets/focus-group/avatar3.png");
  EXPECT_EQ(avatars[svg], "");  // not served: the client shows its default picture
  for (const auto& id : ids) {
    // The address carries a v parameter after the room id. Pictures are served as immutable for a
    // year, so a changed picture needs a changed address or clients would keep showing the old
    // one.
    ASSERT_TRUE(avatars[id].starts_with(base + "/api/focus-groups/picture/" + id + "?v=")) << avatars[id];
    // Cuts off scheme, host and port because svc.get takes a path, and sends no token, as an image
    // element would.
    const Reply picture = svc.get(avatars[id].substr(base.size()));
    ASSERT_EQ(picture.status, 200);
    EXPECT_EQ(picture.raw, png);
    EXPECT_EQ(picture.headers.find("Content-Type")->second, "image/png");
    EXPECT_EQ(picture.headers.find("X-Content-Type-Options")->second, "nosniff");
  }
  EXPECT_EQ(svc.get("/api/focus-groups/picture/" + svg).status, 404);
  // The id has the form the route's pattern accepts, room_ and 16 hex digits, so the request
  // reaches the handler and gets its own message.
  EXPECT_EQ(svc.get("/api/focus-groups/picture/room_0000000000000000").body, failure("自习室头像不存在"));

  // The editor sends back the address it was given: the picture stays; a new one gets a new address.
  const std::string mine = create(owner, "改图", {{"avatar", data_url}});
  const std::string address = result(owner, "getGroup", {mine})["avatar"];
  // The avatar sent here is an address and not a data URL. It must be understood as "unchanged":
  // the address stays the same and the full picture is still served from it.
  ASSERT_EQ(result(owner, "update", {mine, fields("改图", {{"avatar", address}})})["ok"], true);
  EXPECT_EQ(result(owner, "getGroup", {mine})["avatar"], address);
  EXPECT_EQ(svc.get(address.substr(base.size())).raw, png);
  const std::string other = "data:image/png;base64," + base64(png.substr(0, 100));
  ASSERT_EQ(result(owner, "update", {mine, fields("改图", {{"avatar", other}})})["ok"], true);
  const std::string changed = result(owner, "getGroup", {mine})["avatar"];
  EXPECT_NE(changed, address);
  EXPECT_EQ(svc.get(changed.substr(base.size())).raw, png.substr(0, 100));
}

// Guessing is limited per user and room: after five wrong passwords even the right one waits
// out the hour, while other users and other rooms are untouched and a success clears the count.
TEST_F(RoomRoutesTest, WrongRoomPasswordsAreLimitedPerUserAndRoom) {
  const json password{{"passwordEnabled", true}, {"password", "s3cret"}};
  const std::string locked = create(owner, "密室", password);
  const std::string other = create(owner, "二号密室", password);
  const json wrong{{"ok", false}, {"message", "自习室密码错误"}};
  const json too_many{{"ok", false}, {"message", "密码错误次数过多，请一小时后再试"}};
  // Joins with a password and returns the method's result, so that whole replies can be compared
  // with wrong and too_many.
  const auto join = [&](const std::string& token, const std::string& room, const char* pw) {
    return result(token, "join", {room, {{"password", pw}}});
  };
  // The loop makes one try fewer than the limit. With five tries, four answer "wrong", and the
  // fifth, on the next line, already gets the lockout message.
  for (int i = 1; i < RoomStore::kPasswordTries; ++i) EXPECT_EQ(join(guest, locked, "guess"), wrong) << i;
  EXPECT_EQ(join(guest, locked, "guess"), too_many);
  EXPECT_EQ(join(guest, locked, "s3cret"), too_many);
  EXPECT_EQ(join(svc.sign_in("third@kavro.test"), locked, "s3cret"), json({{"ok", true}}));

  // A success clears that room's count.
  for (int i = 1; i < RoomStore::kPasswordTries; ++i) join(guest, other, "guess");
  // One wrong try before the limit, the right password still works, even though the same guest is
  // locked out of the other room. After leaving, a wrong guess answers "wrong" again; had the old
  // count been kept, it would have been the fifth and given too_many.
  EXPECT_EQ(join(guest, other, "s3cret"), json({{"ok", true}}));
  EXPECT_EQ(result(guest, "leave", {other})["ok"], true);
  EXPECT_EQ(join(guest, other, "guess"), wrong);

  // Moves the service clock by the whole window, since the route hands ctx.clock.now() to the room
  // store. The lockout then ends without waiting.
  svc.app().context().clock.set_offset(RoomStore::kPasswordWindowMs);
  EXPECT_EQ(join(guest, locked, "s3cret"), json({{"ok", true}}));
}

// One member's writes, whatever their types, never break the room for anyone else: after each
// one, every room read by another member and by a user outside the room answers 200.
TEST_F(RoomRoutesTest, WrongTypesFromOneMemberBreakNoRoomRead) {
  const std::string id = create(owner, "坚固");
  const std::string outsider = svc.sign_in("outsider@kavro.test");
  ASSERT_EQ(result(guest, "join", {id, json::object()})["ok"], true);
  const std::string guest_id = user_id(guest);
  const std::string code = result(owner, "getGroup", {id})["inviteCode"];
  const std::string today = shanghai_day(now_ms());
  // Switches the daily check on, so that the rule, attendance and publicity reads have to evaluate
  // the guest's data.
  ASSERT_EQ(result(owner, "updateRules", {id, {{"enabled", true}, {"minimumDayMinutes", 30}}})["ok"], true);

  // Builds a write to be run later from the table. It captures over by value, because the argument
  // is gone by then, and takes the segment start when it runs.
  const auto presence = [&](json over) {
    return [this, over] {
      json session{{"status", "running"}, {"phase", "focus"}, {"studyMode", false}, {"accumulatedMs", 60000},
                   {"totalFocusMs", 0}, {"segmentStartedAt", now_ms()}, {"durationMs", nullptr}};
      session.update(over);
      return rpc(guest, "sync", {{{"session", session}}});
    };
  };
  // Numbers the uploaded rows so that each gets a new id. Bad rows add up instead of replacing one
  // another, and later reads face the earlier ones too.
  int row = 0;
  // Values such as 1e300 do not fit in int64_t, and converting a double like that directly is
  // undefined behaviour in C++, so the service has to bound numbers before it converts them.
  const auto synced = [&](json over) {
    return [this, over, &row] {
      return svc.post("/api/focus/sync-upload",
                      {{"focus_sessions", {session_row("hostile-" + std::to_string(++row), 1800, over)}}}, guest);
    };
  };
  const struct {
    const char* what;
    std::function<Reply()> write;
  } writes[] = {
      {"presence status a number", presence({{"status", 1}})},
      {"presence status null", presence({{"status", nullptr}})},
      {"presence phase an array", presence({{"phase", json::array()}})},
      {"presence phase an object", presence({{"phase", json::object()}})},
      {"presence accumulatedMs text", presence({{"accumulatedMs", "lots"}})},
      {"presence accumulatedMs 1e300", presence({{"accumulatedMs", 1e300}})},
      {"presence accumulatedMs negative", presence({{"accumulatedMs", -5e18}})},
      {"presence accumulatedMs true", presence({{"accumulatedMs", true}})},
      {"presence syncedThrough 1e300",
       [this] { return rpc(guest, "sync", {{{"session", nullptr}, {"syncedThrough", 1e300}}}); }},
      {"session status null", synced({{"status", nullptr}})},
      {"session status a number", synced({{"status", 5}})},
      {"session status an array", synced({{"status", json::array()}})},
      {"session start_time text", synced({{"start_time", "soon"}})},
      {"session start_time 1e300", synced({{"start_time", 1e300}})},
      {"session start_time negative", synced({{"start_time", -1e300}})},
      {"session start_time null", synced({{"start_time", nullptr}})},
      {"session duration 1e300", synced({{"duration", 1e300}})},
      {"session duration text", synced({{"duration", "long"}})},
      {"session duration negative", synced({{"duration", -1800}})},
      {"session duration an object", synced({{"duration", json::object()}})},
      {"session focus_item_id a number", synced({{"focus_item_id", 7}})},
      {"session focus_item_id an object", synced({{"focus_item_id", json::object()}})},
      {"session end_time text", synced({{"end_time", "later"}})},
      {"event name a number",
       [this] {
         return svc.post("/api/event/sync-upload",
                         {{"event_items", {{{"id", "ev1"}, {"name", 5}, {"updated_at", now_ms()}}}}}, guest);
       }},
  };
  const struct {
    const std::string* token;
    const char* method;
    json args;
  } reads[] = {
      {&owner, "listJoined", json::array()},
      {&owner, "getGroup", {id}},
      {&owner, "getMembers", {id}},
      {&owner, "getRules", {id}},
      {&owner, "getPublicityUserList", {id, json::object()}},
      {&owner, "getAttendanceRange", {id, {{"date", today}, {"period", "week"}}}},
      {&owner, "getRanks", {id, {{"start", today}, {"end", today}}}},
      {&owner, "getMemberFocus", {id, guest_id}},
      {&owner, "findByCode", {code}},
      {&guest, "getMembers", {id}},
      {&guest, "listJoined", json::array()},
      {&outsider, "listPublic", {{{"category", -1}, {"query", ""}}}},
      {&outsider, "getGroup", {id}},
      {&outsider, "listJoined", json::array()},
  };
  // Repeats the full list of reads after each write, so a failure names the write that brought it
  // on and the method that broke.
  for (const auto& w : writes) {
    const Reply written = w.write();
    EXPECT_EQ(written.status, 200) << w.what << " " << written.raw;
    for (const auto& r : reads) {
      const Reply read = rpc(*r.token, r.method, r.args);
      EXPECT_EQ(read.status, 200) << w.what << " then " << r.method << ": " << read.raw;
    }
  }
}

// Totals come from clients' numbers: each session counts at most a day, so a huge claim can
// neither wrap a rank negative nor overflow a sum.
TEST_F(RoomRoutesTest, RoomTotalsAreBoundedAtTheInput) {
  const std::string id = create(owner, "有界");
  result(guest, "join", {id, json::object()});
  const std::string guest_id = user_id(guest);
  const std::string today = shanghai_day(now_ms());
  // The four sessions are an absurd 1e300, 1e20 (also beyond int64_t), a plain number and a number
  // sent as text, which counts as 600.
  upload_sessions(guest, {session_row("huge", 1e300), session_row("big", 1e20), session_row("plain", 1800),
                          session_row("text", "600")});
  // The two huge claims are cut to a day each. With 86400 seconds in a day the sum is 172800 +
  // 1800 + 600 = 175200, and the ranking, member focus, attendance and member list must all give
  // it.
  const int64_t expected = 2 * kMaxSessionSeconds + 1800 + 600;
  const json ranks = result(owner, "getRanks", {id, {{"start", today}, {"end", today}}});
  ASSERT_EQ(ranks.size(), 2u);
  EXPECT_EQ(ranks[0]["id"], guest_id);
  EXPECT_EQ(ranks[0]["durationSeconds"], expected);
  EXPECT_EQ(result(owner, "getMemberFocus", {id, guest_id})["totalSeconds"], expected);
  const json day = result(owner, "getAttendanceRange", {id, {{"date", today}, {"period", "day"}}});
  EXPECT_EQ(day["rows"][1]["cells"][0]["seconds"], expected);
  EXPECT_EQ(result(owner, "getMembers", {id})[1]["todayDurationSeconds"], expected);

  // A presence clock claims at most a day too.
  const json clock{{"status", "running"}, {"phase", "focus"}, {"accumulatedMs", 1e300}};
  EXPECT_EQ(result(guest, "sync", {{{"session", clock}}}), json({{"ok", true}}));
  EXPECT_EQ(result(owner, "getMembers", {id})[1]["displaySeconds"], kMaxSessionSeconds);
}

// Hiding one's focus data hides it everywhere another member could read it.
TEST_F(RoomRoutesTest, AMemberWhoHidesTheirFocusIsHiddenEverywhere) {
  const std::string id = create(owner, "隐身");
  result(guest, "join", {id, json::object()});
  const std::string guest_id = user_id(guest);
  const std::string today = shanghai_day(now_ms());
  ASSERT_EQ(result(owner, "updateRules", {id, {{"enabled", true}, {"minimumDayMinutes", 30}}})["ok"], true);
  // 2400 seconds are 40 minutes, above the 30-minute minimum set just before, which makes today
  // count as qualified.
  upload_sessions(guest, {session_row("a", 2400)});
  // Finds the guest's row by id, not by position, and returns null when there is none. The checks
  // below use that null as proof of absence.
  const auto guest_row = [&](const json& rows) {
    for (const auto& r : rows)
      if (r["id"] == guest_id) return r;
    return json();
  };
  // The deduced return type is a json value, so the cell is copied out before the temporary row is
  // destroyed.
  const auto attendance_cell = [&] {
    return guest_row(result(owner, "getAttendanceRange", {id, {{"date", today}, {"period", "day"}}})["rows"])["cells"][0];
  };
  const auto violators = [&] { return result(owner, "getPublicityUserList", {id, json::object()})["members"]; };

  // Shared: every view shows it (yesterday had no focus, so the daily check lists the guest).
  EXPECT_EQ(attendance_cell()["seconds"], 2400);
  EXPECT_EQ(attendance_cell()["status"], "qualified");
  EXPECT_EQ(guest_row(result(owner, "getMembers", {id}))["usageDays"], 1);
  EXPECT_FALSE(guest_row(violators()).is_null());
  EXPECT_EQ(result(owner, "getRanks", {id, {{"start", today}, {"end", today}}}).size(), 2u);

  ASSERT_EQ(result(guest, "setFocusVisibility", {false})["ok"], true);
  // The attendance row stays, but its cell becomes a neutral pass with no seconds or intervals.
  // Ranks and the publicity list drop the guest entirely, as the counts of one below show.
  EXPECT_EQ(attendance_cell(), json({{"date", today}, {"status", "pass"}, {"seconds", 0}, {"intervals", json::array()}}));
  const json member = guest_row(result(owner, "getMembers", {id}));
  EXPECT_EQ(member["usageDays"], 0);
  EXPECT_EQ(member["todayDurationSeconds"], 0);
  EXPECT_TRUE(guest_row(violators()).is_null());
  EXPECT_EQ(violators().size(), 1u);  // the owner still is one
  EXPECT_EQ(result(owner, "getRanks", {id, {{"start", today}, {"end", today}}}).size(), 1u);
  EXPECT_EQ(result(owner, "getMemberFocus", {id, guest_id})["private"], true);
  // Their own view still shows everything.
  EXPECT_EQ(guest_row(result(guest, "getMembers", {id}))["usageDays"], 1);
  EXPECT_EQ(guest_row(result(guest, "getAttendanceRange", {id, {{"date", today}, {"period", "day"}}})["rows"])["cells"][0]["seconds"],
            2400);
}

// Members who join within one millisecond keep the order they joined in (user ids are random).
TEST_F(RoomRoutesTest, MembersJoiningInOneMillisecondKeepTheirOrder) {
  const std::string id = create(owner, "同刻");
  RoomStore& rooms = svc.app().context().rooms;
  // One fixed time for all eight joins, a second ahead, so that it is later than the owner's entry
  // made at creation.
  const int64_t at = now_ms() + 1000;
  std::vector<json> expected{user_id(owner)};
  for (int i = 0; i < 8; ++i) {
    const std::string uid = user_id(svc.sign_in("m" + std::to_string(i) + "@kavro.test"));
    // Calls the store directly, because over HTTP the route would stamp each join with the current
    // clock. The value compared is the bare method result, without the reply envelope.
    ASSERT_EQ(rooms.call(uid, "join", {id, json::object()}, at), json({{"ok", true}}));
    expected.push_back(uid);
  }
  std::vector<json> members, attendance;
  for (const auto& m : result(owner, "getMembers", {id})) members.push_back(m["id"]);
  const std::string today = shanghai_day(now_ms());
  // Attendance is checked beside the member list, so both views have to keep the same order.
  const json day = result(owner, "getAttendanceRange", {id, {{"date", today}, {"period", "day"}}});
  for (const auto& r : day["rows"]) attendance.push_back(r["id"]);
  EXPECT_EQ(members, expected);
  EXPECT_EQ(attendance, expected);
}

}  // namespace
}  // namespace kavro::service::testing
