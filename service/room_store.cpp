/*
 * Turns a method name and a JSON argument array into a JSON answer, with rooms, members, leaves
 * and profiles kept in the database. RoomStore::call does the slow password hashing, then takes
 * the lock, opens a transaction and lets a short-lived Rooms object dispatch to a handler. A
 * thrown ApiFailure skips the commit, while an ok=false answer is a normal return, so anything
 * written before it is committed. Handlers share helpers that load rooms, memberships, profiles
 * and focus sessions and withhold focus times a member does not share. Day arithmetic uses
 * Shanghai calendar days, counted as integers.
 */
#include "room_store.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "api_router.h"
#include "clock.h"
#include "crypto.h"
#include "focus_sessions.h"

namespace kavro::service {
namespace {

using nlohmann::json;

constexpr int64_t kDayMs = 86'400'000;
// Added to a UTC timestamp before dividing by kDayMs, so the day turns over at 16:00 UTC, which is
// midnight in Shanghai.
constexpr int64_t kShanghaiOffsetMs = 8 * 3'600'000;
// Limits the avatar text as posted, not the picture inside it. Base64 spends four characters on
// three bytes, so 524,288 characters hold a picture of roughly 393,000 bytes.
constexpr size_t kMaxAvatarBytes = 512 * 1024;
const char* const kBadArgs = "自习室请求参数错误";
const char* const kNoRoom = "自习室不存在";
const char* const kNotMember = "你不是该自习室的成员";
const char* const kOwnerOnly = "只有室长可以进行此操作";
const char* const kTooManyTries = "密码错误次数过多，请一小时后再试";

// Being [[noreturn]] is what lets text_arg end on a call to this without returning a value. The
// throw leaves RoomStore::call before tx.commit(), so it fits only where no earlier write has to
// last.
[[noreturn]] void refuse(int status, const std::string& message) { throw ApiFailure{status, message}; }

json ok(json extra = json::object()) {
  extra["ok"] = true;
  return extra;
}
json not_ok(const std::string& message) { return {{"ok", false}, {"message", message}}; }

// A missing argument reads as JSON null, so the handlers' type checks cover absence too. The
// result refers into args or to a shared static null and must not outlive args.
const json& arg(const json& args, size_t i) {
  static const json kNull;
  return args.is_array() && i < args.size() ? args[i] : kNull;
}

// Ids may come as text or as integers: 12 becomes "12". An empty string, a fraction, a boolean or
// a missing argument gives a 400, so callers never get an empty id.
std::string text_arg(const json& args, size_t i) {
  const json& v = arg(args, i);
  if (v.is_string() && !v.get_ref<const std::string&>().empty()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  refuse(400, kBadArgs);
}

// For handlers that cannot go on without an object. Those that accept a missing one, such as join
// and list_public, use arg and test the type themselves.
const json& object_arg(const json& args, size_t i) {
  const json& v = arg(args, i);
  if (!v.is_object()) refuse(400, kBadArgs);
  return v;
}

// Cuts these four ASCII blanks only; a full-width space stays. The end goes first, so a string of
// blanks is already empty when the front scan starts.
std::string trimmed(std::string s) {
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return s.substr(i);
}

// Counts characters by skipping UTF-8 continuation bytes, which have the form 10xxxxxx. 自习室 takes
// 9 bytes and counts as 3, so the limits in read_fields treat Chinese and Latin text alike.
size_t utf8_length(const std::string& s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Absent, wrongly typed and blank values all read as empty, so callers need one test. Passwords
// pass through here both when set and when tried; the trimming must stay the same on both sides or
// digests stop matching.
std::string text_field(const json& obj, const char* key) {
  const auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? trimmed(it->get<std::string>()) : std::string();
}

bool bool_field(const json& obj, const char* key, bool fallback) {
  const auto it = obj.find(key);
  return it != obj.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// A whole number a client can hold exactly (|v| < 2^53); anything else is absent.
std::optional<int64_t> int_field(const json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_number()) return std::nullopt;
  // Going through double lets 5.0 count as 5, while 5.5 fails the floor test. An integer too large
  // for a double rounds and then fails the limit: 9007199254740993 reads as 9007199254740992, one
  // above kMaxSafe.
  const double d = it->get<double>();
  constexpr double kMaxSafe = 9007199254740991.0;
  if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > kMaxSafe) return std::nullopt;
  return static_cast<int64_t>(d);
}

const json& field(const json& obj, const char* key) {
  static const json kNull;
  const auto it = obj.find(key);
  return it == obj.end() ? kNull : *it;
}

// A text field of posted JSON; another type reads as the fallback.
std::string text_or(const json& obj, const char* key, const std::string& fallback) {
  const auto it = obj.find(key);
  return it != obj.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Room passwords are kept as salted PBKDF2 digests, never as sent.
std::string password_digest(const std::string& password, const std::string& salt) {
  // The 32 bytes become 64 hex digits after the salt and a colon. password_matches splits at the
  // first colon, so a salt must not contain one. The round count and hash are not recorded in the
  // text: changing either here would make existing passwords fail.
  unsigned char out[32];
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), 20000,
                    EVP_sha256(), sizeof out, out);
  static const char* kHex = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : out) {
    hex.push_back(kHex[c >> 4]);
    hex.push_back(kHex[c & 15]);
  }
  return salt + ":" + hex;
}

// Hashes the candidate again with the stored salt and compares the whole text, salt included. Text
// without a colon matches nothing. Each call costs a full PBKDF2 run, so RoomStore::call tries to
// have it done before the lock.
bool password_matches(const std::string& stored, const std::string& password) {
  const auto colon = stored.find(':');
  if (colon == std::string::npos) return false;
  return equal_secret(password_digest(password, stored.substr(0, colon)), stored);
}

// Day keys as days since 1970-01-01 and back (proleptic Gregorian).
int64_t day_number(const std::string& key) {
  // Expects a key that has passed is_day_key: substr and stoi throw on text that is too short or
  // has no digits.
  const int y0 = std::stoi(key.substr(0, 4));
  const unsigned m = static_cast<unsigned>(std::stoi(key.substr(5, 2)));
  const unsigned d = static_cast<unsigned>(std::stoi(key.substr(8, 2)));
  // Years are counted from March, so a leap day falls at the end and one formula covers the month
  // lengths; January and February belong to the year before. For 1970-01-01, y is 1969, era 4, yoe
  // 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
  const int y = y0 - (m <= 2);
  // Integer division rounds toward zero, so a negative year is first shifted by 399 to land in the
  // right 400-year era: -1 gives era -1 and yoe 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int64_t>(era) * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Undoes shanghai_day_number by passing on the instant the day begins in Shanghai: day 1 gives
// 86,400,000 - 28,800,000 = 57,600,000 ms, which is 16:00 UTC on 1 January 1970.
std::string day_key(int64_t days) { return shanghai_day(days * kDayMs - kShanghaiOffsetMs); }

// Takes one off when the remainder is negative, which turns the truncating division into a floor.
// At 57,600,000 ms the shifted time is exactly 86,400,000 and the day is 1; one millisecond
// earlier it is 0. A shifted time of -1 gives 0 - 1 = -1.
int64_t shanghai_day_number(int64_t ms) { return (ms + kShanghaiOffsetMs) / kDayMs - ((ms + kShanghaiOffsetMs) % kDayMs < 0); }

// Checks the form before the text reaches day_number, whose parsing would otherwise end in a
// standard exception instead of a 400.
std::string day_arg(const json& obj, const char* key) {
  const std::string value = text_field(obj, key);
  if (!is_day_key(value)) refuse(400, kBadArgs);
  return value;
}

// Password digests worked out before the database lock: PBKDF2 is slow on purpose, and
// under the lock every other user would wait for it.
struct PasswordWork {
  std::string stored;          // join: the digest the candidate was checked against
  bool matches = false;        // join: whether it matched
  std::string new_digest;      // create/update: the digest of the new password
};

// Uploaded room pictures arrive as data URLs; only raster types are served
// back (a picture is served from the service's own origin, where an SVG's
// scripts would run if someone opened it).
constexpr std::string_view kPictureTypes[] = {"image/png", "image/jpeg", "image/gif", "image/webp"};
constexpr std::string_view kPicturePath = "/api/focus-groups/picture/";

// A plain name or address, a type outside the list, or base64 that is unreadable or empty gives
// nullopt. avatar_address and RoomStore::picture both decide through this function, so a picture
// address is handed out only for data that can be served.
std::optional<RoomStore::Picture> decode_picture(const std::string& avatar) {
  for (const auto type : kPictureTypes) {
    const std::string prefix = "data:" + std::string(type) + ";base64,";
    if (!avatar.starts_with(prefix)) continue;
    auto bytes = base64_decode(std::string_view(avatar).substr(prefix.size()));
    if (!bytes || bytes->empty()) return std::nullopt;
    return RoomStore::Picture{std::string(type), std::move(*bytes)};
  }
  return std::nullopt;
}

// Saved with a new room and also laid under the stored rules by rules_of, so a key added here
// takes effect for rooms saved without it. Keep the values within what update_rules accepts.
json default_rules() {
  return {{"enabled", false},         {"checkType", "day"},      {"time", "22:00"},
          {"weekday", 7},             {"minimumMinutes", 60},    {"minimumDayMinutes", 60},
          {"minimumWeekMinutes", 420}, {"skipWeekend", false},   {"skipHoliday", false},
          {"holidayDates", json::array()}, {"leaveTimes", 0},    {"handling", "public"}};
}

// Handles one call for one user at one instant: now_ is fixed, so freshness, today and time stamps
// agree within a request. The database and user id are held by reference and must outlive the
// object, and the caller must hold the database lock while using it.
class Rooms {
 public:
  Rooms(Database& db, const std::string& user, int64_t now, PasswordWork work = {}, std::string base_url = "")
      : db_(db), user_(user), now_(now), work_(std::move(work)), base_url_(std::move(base_url)) {}

  json call(const std::string& method, const json& args) {
    // Only the names listed here can be reached by a client call. password_to_check is public but
    // not among them, so no request gets a stored digest through it.
    static const std::map<std::string, json (Rooms::*)(const json&)> kMethods = {
        {"listJoined", &Rooms::list_joined},     {"sync", &Rooms::sync},
        {"join", &Rooms::join},                  {"selectGroup", &Rooms::select_group},
        {"listPublic", &Rooms::list_public},     {"findByCode", &Rooms::find_by_code},
        {"getGroup", &Rooms::get_group},         {"getMembers", &Rooms::get_members},
        {"setFocusVisibility", &Rooms::set_focus_visibility},
        {"leave", &Rooms::leave},                {"dissolve", &Rooms::dissolve},
        {"getRules", &Rooms::get_rules},         {"getPublicityUserList", &Rooms::get_publicity},
        {"requestLeave", &Rooms::request_leave}, {"updateRules", &Rooms::update_rules},
        {"getAttendanceRange", &Rooms::get_attendance},
        {"getRanks", &Rooms::get_ranks},         {"getMemberFocus", &Rooms::get_member_focus},
        {"kick", &Rooms::kick},                  {"setFocusImage", &Rooms::set_focus_image},
        {"checkName", &Rooms::check_name},       {"create", &Rooms::create},
        {"update", &Rooms::update}};
    const auto it = kMethods.find(method);
    if (it == kMethods.end()) refuse(400, "未知的自习室方法");
    // The handlers that set a profile column use plain UPDATEs, which change nothing when the row
    // is missing. Creating it first is what makes sync, select_group and set_focus_visibility work
    // for a new user.
    ensure_profile(user_);
    return (this->*(it->second))(args);
  }

 private:
  // ---- storage helpers ----
  void ensure_profile(const std::string& user) {
    // OR IGNORE leaves an existing row as it is, so running this on each request does not reset
    // the user's choices.
    auto st = db_.prepare("INSERT OR IGNORE INTO room_profiles (user_id) VALUES (?)");
    st.bind(1, user);
    st.step();
  }

  // The object is internal: it carries the password digest and the invite code and must not go to
  // a client as it is; group_json picks what may. A NULL password becomes an empty string, which
  // the class reads as no password.
  std::optional<json> room_row(const std::string& id) {
    auto st = db_.prepare(
        "SELECT id, owner_id, name, avatar, introduction, category, capacity, public, password, invite_code, "
        "rules FROM rooms WHERE id = ?");
    st.bind(1, id);
    if (!st.step()) return std::nullopt;
    return json{{"id", st.text_at(0)},          {"owner_id", st.text_at(1)}, {"name", st.text_at(2)},
                {"avatar", st.text_at(3)},      {"introduction", st.text_at(4)},
                {"category", st.int_at(5)},     {"capacity", st.int_at(6)},  {"public", st.int_at(7) != 0},
                {"password", st.is_null(8) ? "" : st.text_at(8)},
                {"invite_code", st.text_at(9)}, {"rules", json::parse(st.text_at(10))}};
  }

  json require_room(const std::string& id) {
    auto room = room_row(id);
    if (!room) refuse(404, kNoRoom);
    return *room;
  }

  bool is_member(const std::string& room, const std::string& user) {
    auto st = db_.prepare("SELECT 1 FROM room_members WHERE room_id = ? AND user_id = ?");
    st.bind(1, room).bind(2, user);
    return st.step();
  }

  // Existence is tested before membership, so an unknown id gives 404 and a room the caller is not
  // in gives 403. Returning the room saves callers who need its rules a second load.
  json require_member_room(const std::string& id) {
    json room = require_room(id);
    if (!is_member(id, user_)) refuse(403, kNotMember);
    return room;
  }

  std::vector<std::string> members_of(const std::string& room) {
    // Join order; rowid breaks ties of one millisecond (user ids are random).
    auto st = db_.prepare("SELECT user_id FROM room_members WHERE room_id = ? ORDER BY joined_at, rowid");
    st.bind(1, room);
    std::vector<std::string> out;
    while (st.step()) out.push_back(st.text_at(0));
    return out;
  }

  // For COUNT queries with one text parameter. These yield a row even when nothing matches, so
  // step() needs no check and the answer is 0.
  int64_t count(const std::string& sql, const std::string& key) {
    auto st = db_.prepare(sql);
    st.bind(1, key);
    st.step();
    return st.int_at(0);
  }

  // Without an '@', find returns npos and substr keeps the whole text. An unknown user gets a
  // generic word, so callers have no missing case to handle.
  std::string display_name(const std::string& user) {
    auto st = db_.prepare("SELECT email FROM users WHERE id = ?");
    st.bind(1, user);
    if (!st.step()) return "成员";
    const std::string email = st.text_at(0);
    return email.substr(0, email.find('@'));
  }

  // The initial values stand for a user without a profile row: focus shared, image type 0 and no
  // presence.
  struct Profile {
    std::string selected;
    bool share_focus = true;
    int64_t focus_image_type = 0;
    json presence;
    int64_t presence_at = 0;
  };

  Profile profile(const std::string& user) {
    auto st = db_.prepare(
        "SELECT selected_room, share_focus, focus_image_type, presence, presence_at FROM room_profiles WHERE "
        "user_id = ?");
    st.bind(1, user);
    Profile p;
    if (!st.step()) return p;
    p.selected = st.is_null(0) ? "" : st.text_at(0);
    p.share_focus = st.int_at(1) != 0;
    p.focus_image_type = st.int_at(2);
    // With exceptions off, unreadable text parses to a discarded value. That is not an object, so
    // live_session treats it as no presence.
    p.presence = st.is_null(3) ? json() : json::parse(st.text_at(3), nullptr, false);
    p.presence_at = st.int_at(4);
    return p;
  }

  // The reported session while it is fresh, else null.
  json live_session(const Profile& p) const {
    // Nothing deletes presence when a client goes away; this age test is what ends it. A beat
    // exactly kPresenceFreshMs old still counts.
    if (now_ - p.presence_at > RoomStore::kPresenceFreshMs || !p.presence.is_object()) return json();
    const auto it = p.presence.find("session");
    return it != p.presence.end() && it->is_object() ? *it : json();
  }

  // Presence is posted by clients: any field may have any type.
  static bool focusing(const json& session) {
    return session.is_object() && text_or(session, "status", "") == "running" && text_or(session, "phase", "") == "focus";
  }

  // Whether `member`'s focus data may be shown to the caller: they share it, or it is their own.
  bool shows_focus(const std::string& member) { return member == user_ || profile(member).share_focus; }

  // Synced rows come from clients as they were sent; unreadable ones are skipped, lengths bounded.
  std::vector<FocusSpan> sessions_of(const std::string& user) {
    auto st = db_.prepare("SELECT body FROM rows WHERE user_id = ? AND collection = 'focus_sessions'");
    st.bind(1, user);
    std::vector<FocusSpan> out;
    while (st.step()) {
      if (auto span = read_focus_session(json::parse(st.text_at(0), nullptr, false))) out.push_back(std::move(*span));
    }
    return out;
  }

  // Both end days are included, and a session belongs wholly to the Shanghai day it started on:
  // one begun at 23:50 that ran 1200 seconds adds all of them to that day and none to the next.
  int64_t seconds_between(const std::vector<FocusSpan>& sessions, int64_t first_day, int64_t last_day) {
    int64_t total = 0;
    for (const auto& s : sessions) {
      const int64_t day = shanghai_day_number(s.start_ms);
      if (day >= first_day && day <= last_day) total += s.seconds;
    }
    return total;
  }

  // Describes the room as the current user may see it. It loads the member list and then a profile
  // for each member, so the cost grows with the room, and list_public pays it for up to 100 rooms.
  json group_json(const json& room) {
    const std::string id = room["id"];
    int64_t focusing_count = 0;
    const auto members = members_of(id);
    for (const auto& m : members)
      if (focusing(live_session(profile(m)))) ++focusing_count;
    const bool joined = std::find(members.begin(), members.end(), user_) != members.end();
    const std::string owner = room["owner_id"];
    return {{"id", id},
            {"name", room["name"]},
            {"avatar", avatar_address(id, room["avatar"])},
            {"introduction", room["introduction"]},
            {"category", room["category"]},
            {"capacity", room["capacity"]},
            {"memberCount", static_cast<int64_t>(members.size())},
            {"focusingCount", focusing_count},
            {"ownerId", owner},
            {"ownerName", display_name(owner)},
            {"ownerAvatar", ""},
            // The invite code is a key to a private room: members only.
            {"inviteCode", joined ? room["invite_code"] : json("")},
            {"joined", joined},
            {"passwordRequired", !room["password"].get<std::string>().empty()},
            {"public", room["public"]}};
  }

  // A stored picture name or address as it is; an uploaded picture by the address it is
  // served at (its digest in the query, so a new picture is a new address); anything
  // else none (the client shows the default picture).
  std::string avatar_address(const std::string& id, const std::string& avatar) {
    if (!avatar.starts_with("data:")) return avatar;
    if (!decode_picture(avatar)) return "";
    return base_url_ + std::string(kPicturePath) + id + "?v=" + sha256_hex(avatar).substr(0, 16);
  }

  // Stored keys win and missing ones take their default: a row holding only leaveTimes 2 reads as
  // the default rules with two leaves.
  json rules_of(const json& room) {
    json rules = default_rules();
    for (const auto& [k, v] : room["rules"].items()) rules[k] = v;
    return rules;
  }

  std::vector<std::string> leaves_of(const std::string& room, const std::string& user) {
    auto st = db_.prepare("SELECT day FROM room_leaves WHERE room_id = ? AND user_id = ? ORDER BY day");
    st.bind(1, room).bind(2, user);
    std::vector<std::string> out;
    while (st.step()) out.push_back(st.text_at(0));
    return out;
  }

  // ---- methods ----
  json list_joined(const json&) {
    auto st = db_.prepare(
        "SELECT room_id FROM room_members WHERE user_id = ? ORDER BY joined_at, rowid");
    st.bind(1, user_);
    std::vector<std::string> ids;
    while (st.step()) ids.push_back(st.text_at(0));
    json groups = json::array();
    // Dereferenced without a check because dissolve deletes memberships together with their room,
    // so a listed id still has its row.
    for (const auto& id : ids) groups.push_back(group_json(*room_row(id)));
    const Profile p = profile(user_);
    // leave and kick do not clear selected_room, so it may name a room the user is no longer in.
    // The answer then falls back to the earliest joined room, or null when there is none, without
    // writing the change.
    const bool selected_ok = std::find(ids.begin(), ids.end(), p.selected) != ids.end();
    return {{"groups", groups},
            {"selectedId", selected_ok ? json(p.selected) : ids.empty() ? json() : json(ids.front())},
            {"currentUserId", user_},
            {"hasFocusSession", !live_session(p).is_null()},
            {"shareFocus", p.share_focus},
            {"limits",
             {{"createdCount", count("SELECT COUNT(*) FROM rooms WHERE owner_id = ?", user_)},
              {"createLimit", RoomStore::kCreateLimit},
              {"joinedCount", static_cast<int64_t>(ids.size())},
              {"joinLimit", RoomStore::kJoinLimit}}},
            {"focusImageType", p.focus_image_type}};
  }

  // Stores the client's current run, stamped with now_ so that live_session can judge its age. A
  // null session is valid and replaces the earlier one, but the key itself must be present.
  json sync(const json& args) {
    const json& presence = object_arg(args, 0);
    const auto session = presence.find("session");
    if (session == presence.end() || !(session->is_null() || session->is_object())) return not_ok(kBadArgs);
    // Only session and syncedThrough are kept; other posted fields are dropped.
    json kept{{"session", *session}};
    if (const auto through = int_field(presence, "syncedThrough")) kept["syncedThrough"] = *through;
    auto st = db_.prepare("UPDATE room_profiles SET presence = ?, presence_at = ? WHERE user_id = ?");
    st.bind(1, kept.dump()).bind(2, now_).bind(3, user_);
    st.step();
    return ok();
  }

  // The order of checks decides the answer: an existing member succeeds at once, without a
  // password or a free place; then come room size, the user's own limit and access. Only a caller
  // who passes them all is added and has the failure count cleared.
  json join(const json& args) {
    const std::string id = text_arg(args, 0);
    const json& access = arg(args, 1);
    const auto room = room_row(id);
    if (!room) return not_ok(kNoRoom);
    if (is_member(id, user_)) return ok();
    const int64_t members = count("SELECT COUNT(*) FROM room_members WHERE room_id = ?", id);
    const int64_t capacity = (*room)["capacity"];
    if (capacity >= RoomStore::kSizeLimit || members >= RoomStore::kSizeLimit || members >= capacity)
      return not_ok("自习室人数已满");
    if (count("SELECT COUNT(*) FROM room_members WHERE user_id = ?", user_) >= RoomStore::kJoinLimit)
      return not_ok("加入的自习室数量已达上限");
    const std::string code = access.is_object() ? text_field(access, "inviteCode") : "";
    // A right invite code stands in for both the public flag and the password. A wrong one is not
    // refused as such: the join goes on as if none were given.
    const bool invited = !code.empty() && equal_secret(code, (*room)["invite_code"].get<std::string>());
    if (!(*room)["public"].get<bool>() && !invited) return not_ok("该自习室需要邀请码才能加入");
    const std::string stored = (*room)["password"];
    if (!stored.empty() && !invited) {
      const std::string password = access.is_object() ? text_field(access, "password") : "";
      if (password.empty()) return not_ok("请输入自习室密码");
      // Tested before the password result is used, so a locked-out caller gets the same answer for
      // a right password as for a wrong one, and no digest is worked out under the lock for them.
      if (password_locked(id)) return not_ok(kTooManyTries);
      // The digest was checked before the lock; a password changed since is checked here.
      const bool matches = work_.stored == stored ? work_.matches : password_matches(stored, password);
      // Must stay an ordinary return: RoomStore::call then commits the count just written, while a
      // throw would skip the commit and the tries would not add up. The miss that uses up the last
      // try already gets the lockout text.
      if (!matches) return not_ok(count_wrong_password(id) ? kTooManyTries : "自习室密码错误");
    }
    forget_password_tries(id);
    add_member(id, user_);
    return ok();
  }

 public:
  // The room's stored digest when the caller would be asked for a password now
  // (empty otherwise: no password, or the caller is locked out for the window).
  std::string password_to_check(const std::string& room) {
    // Run by RoomStore::call under a brief lock before the real call. Membership, capacity and
    // invite code are not looked at, so the digest may prove unneeded; join makes those decisions
    // itself.
    auto st = db_.prepare("SELECT password FROM rooms WHERE id = ?");
    st.bind(1, room);
    if (!st.step() || st.is_null(0) || password_locked(room)) return "";
    return st.text_at(0);
  }

 private:
  // The window opens at the first wrong try and ends kPasswordWindowMs later; tries refused while
  // locked are not counted and do not extend it. An expired row stays until count_wrong_password
  // restarts it or a join deletes it.
  bool password_locked(const std::string& room) {
    auto st = db_.prepare("SELECT window_start, wrong FROM room_password_tries WHERE room_id = ? AND user_id = ?");
    st.bind(1, room).bind(2, user_);
    return st.step() && now_ < st.int_at(0) + RoomStore::kPasswordWindowMs && st.int_at(1) >= RoomStore::kPasswordTries;
  }

  // Counts a wrong password; true when that used up the window's tries.
  bool count_wrong_password(const std::string& room) {
    // Both CASEs read the row as it was before the update, so they agree on whether the window is
    // over. Inside it, wrong goes from 2 to 3 and window_start stays; after it, wrong becomes 1
    // and window_start becomes now, taken from excluded, the row the INSERT tried to add.
    auto st = db_.prepare(
        "INSERT INTO room_password_tries (room_id, user_id, window_start, wrong) VALUES (?, ?, ?, 1) "
        "ON CONFLICT(room_id, user_id) DO UPDATE SET "
        "wrong = CASE WHEN ? < window_start + ? THEN wrong + 1 ELSE 1 END, "
        "window_start = CASE WHEN ? < window_start + ? THEN window_start ELSE excluded.window_start END "
        "RETURNING wrong");
    st.bind(1, room).bind(2, user_).bind(3, now_);
    // The window test stands twice in the SQL, so the time and the window length are bound twice.
    // The two pairs must stay equal or the count and the start could disagree.
    st.bind(4, now_).bind(5, RoomStore::kPasswordWindowMs).bind(6, now_).bind(7, RoomStore::kPasswordWindowMs);
    st.step();
    return st.int_at(0) >= RoomStore::kPasswordTries;
  }

  void forget_password_tries(const std::string& room) {
    auto st = db_.prepare("DELETE FROM room_password_tries WHERE room_id = ? AND user_id = ?");
    st.bind(1, room).bind(2, user_);
    st.step();
  }

  // Joining also selects the room, which relies on the profile row that call has made; both
  // callers pass user_. OR IGNORE keeps the first joined_at of an existing membership, and that
  // time sets the order in members_of and list_joined.
  void add_member(const std::string& room, const std::string& user) {
    auto st = db_.prepare("INSERT OR IGNORE INTO room_members (room_id, user_id, joined_at) VALUES (?, ?, ?)");
    st.bind(1, room).bind(2, user).bind(3, now_);
    st.step();
    auto sel = db_.prepare("UPDATE room_profiles SET selected_room = ? WHERE user_id = ?");
    sel.bind(1, room).bind(2, user);
    sel.step();
  }

  json select_group(const json& args) {
    const std::string id = text_arg(args, 0);
    // Called only for its 404 and 403; without it a user could select a room they are not in.
    require_member_room(id);
    auto st = db_.prepare("UPDATE room_profiles SET selected_room = ? WHERE user_id = ?");
    st.bind(1, id).bind(2, user_);
    st.step();
    return ok();
  }

  json list_public(const json& args) {
    const json& filter = arg(args, 0);
    // -1 stands for no category filter, and the SQL's first test then lets all categories through.
    // Rooms are saved with categories 0 to 4, so it cannot collide with a real one.
    const int64_t category = filter.is_object() ? int_field(filter, "category").value_or(-1) : -1;
    const std::string query = filter.is_object() ? text_field(filter, "query") : "";
    // instr, not LIKE: a query is plain text, never a pattern.
    auto st = db_.prepare(
        "SELECT id FROM rooms WHERE public = 1 AND (? = -1 OR category = ?) AND (? = '' OR instr(name, ?) > 0) "
        "ORDER BY created_at DESC, id LIMIT 100");
    // Each filter is bound twice, once for its not-set test and once for the comparison.
    st.bind(1, category).bind(2, category).bind(3, query).bind(4, query);
    std::vector<std::string> ids;
    while (st.step()) ids.push_back(st.text_at(0));
    json out = json::array();
    for (const auto& id : ids) out.push_back(group_json(*room_row(id)));
    return out;
  }

  // An unknown code is an ordinary null answer, while a missing or blank one is a 400. The public
  // flag is not tested, since the code is also what admits a user to a private room.
  json find_by_code(const json& args) {
    const json& v = arg(args, 0);
    const std::string code = v.is_string() ? trimmed(v.get<std::string>()) : "";
    if (code.empty()) refuse(400, kBadArgs);
    auto st = db_.prepare("SELECT id FROM rooms WHERE invite_code = ?");
    st.bind(1, code);
    if (!st.step()) return json();
    const std::string id = st.text_at(0);
    json group = group_json(*room_row(id));
    group["inviteCode"] = code;  // the caller already holds it
    return group;
  }

  json get_group(const json& args) { return group_json(require_room(text_arg(args, 0))); }

  json get_members(const json& args) {
    const std::string id = text_arg(args, 0);
    require_member_room(id);
    const int64_t today = shanghai_day_number(now_);
    json out = json::array();
    for (const auto& m : members_of(id)) {
      const Profile p = profile(m);
      const json session = live_session(p);
      // Callers see their own times even when they share nothing. For a hidden member the sessions
      // are not read at all: todayDurationSeconds and usageDays are 0, and durationSeconds is
      // null, which tells hidden from idle.
      const bool shown = p.share_focus || m == user_;
      const auto sessions = shown ? sessions_of(m) : std::vector<FocusSpan>();
      std::set<int64_t> days;
      // A set, so several sessions on one day count as one usage day.
      for (const auto& s : sessions) days.insert(shanghai_day_number(s.start_ms));
      const int64_t today_seconds = shown ? seconds_between(sessions, today, today) : 0;
      const bool runs = focusing(session);
      json member{{"id", m},
                  {"name", display_name(m)},
                  {"avatar", ""},
                  {"scene", p.focus_image_type},
                  {"focusing", runs},
                  {"studyMode", false},
                  {"todayDurationSeconds", today_seconds},
                  {"durationSeconds", shown ? json(today_seconds) : json()},
                  {"displaySeconds", json()},
                  {"clockRate", 0},
                  {"clockObservedAt", json()},
                  {"clockExpiresAt", json()},
                  {"usageDays", static_cast<int64_t>(days.size())}};
      if (shown && session.is_object()) {
        // The run's own clock: what it had at the beat, running on while the beats keep coming.
        const double accumulated = finite_number(field(session, "accumulatedMs")).value_or(0);
        // accumulatedMs is client input, so it is clamped before the cast to keep negative or huge
        // numbers out of the conversion. 90,500 ms, if below the cap, becomes 90 seconds; the
        // fraction is dropped.
        member["displaySeconds"] = static_cast<int64_t>(std::clamp(accumulated, 0.0, kMaxSessionSeconds * 1000.0) / 1000);
        member["clockRate"] = runs ? 1 : 0;
        member["clockObservedAt"] = p.presence_at;
        // The same limit live_session applies, so the clock expires when the server would stop
        // reporting the session.
        member["clockExpiresAt"] = p.presence_at + RoomStore::kPresenceFreshMs;
      }
      out.push_back(member);
    }
    return out;
  }

  json set_focus_visibility(const json& args) {
    const json& v = arg(args, 0);
    if (!v.is_boolean()) return not_ok(kBadArgs);
    auto st = db_.prepare("UPDATE room_profiles SET share_focus = ? WHERE user_id = ?");
    st.bind(1, int64_t{v.get<bool>() ? 1 : 0}).bind(2, user_);
    st.step();
    return ok();
  }

  json leave(const json& args) {
    const std::string id = text_arg(args, 0);
    const auto room = room_row(id);
    if (!room) return not_ok(kNoRoom);
    if (!is_member(id, user_)) return not_ok(kNotMember);
    // Together with create, which adds the owner as a member, and kick, which refuses the owner as
    // target, this keeps the owner among the members until the room is dissolved.
    if ((*room)["owner_id"] == user_) return not_ok("室长不能退出自习室，请先解散");
    remove_member(id, user_);
    return ok();
  }

  void remove_member(const std::string& room, const std::string& user) {
    // Leave days go with the membership, so someone who joins again starts with no leaves counted
    // against the allowance.
    for (const char* sql : {"DELETE FROM room_members WHERE room_id = ? AND user_id = ?",
                            "DELETE FROM room_leaves WHERE room_id = ? AND user_id = ?"}) {
      auto st = db_.prepare(sql);
      st.bind(1, room).bind(2, user);
      st.step();
    }
  }

  json dissolve(const json& args) {
    const std::string id = text_arg(args, 0);
    const auto room = room_row(id);
    if (!room) return not_ok(kNoRoom);
    if ((*room)["owner_id"] != user_) return not_ok(kOwnerOnly);
    // The three deletes share the transaction opened by RoomStore::call, so a failure between them
    // does not commit a half-removed room.
    for (const char* sql : {"DELETE FROM room_members WHERE room_id = ?", "DELETE FROM room_leaves WHERE room_id = ?",
                            "DELETE FROM rooms WHERE id = ?"}) {
      auto st = db_.prepare(sql);
      st.bind(1, id);
      st.step();
    }
    return ok();
  }

  json get_rules(const json& args) {
    const std::string id = text_arg(args, 0);
    const json rules = rules_of(require_member_room(id));
    json out = rules;
    // Leaves this week (Monday to Sunday) against the allowance.
    const int64_t today = shanghai_day_number(now_);
    // Day 0 was a Thursday, so (n + 3) % 7 is the number of days since Monday: day 4, a Monday,
    // gives 0 and day 0 gives 3.
    const int64_t monday = today - ((today + 3) % 7);
    int64_t used = 0;
    for (const auto& d : leaves_of(id, user_)) {
      const int64_t n = day_number(d);
      if (n >= monday && n <= monday + 6) ++used;
    }
    // Held at zero because the owner can lower the allowance after leaves were taken: 3 used out
    // of 2 would otherwise give -1.
    const int64_t remaining = std::max<int64_t>(0, rules.value("leaveTimes", int64_t{0}) - used);
    out["leaveRemaining"] = remaining;
    // The days a leave can still be asked for: today to the end of this week.
    const auto taken = leaves_of(id, user_);
    json dates = json::array();
    // On a Thursday monday + 6 is today + 3, so four dates are listed; on a Sunday only today is.
    for (int64_t d = today; d <= monday + 6; ++d) {
      const bool on_leave = std::find(taken.begin(), taken.end(), day_key(d)) != taken.end();
      dates.push_back({{"date", day_key(d)}, {"status", on_leave ? "leave" : "available"}});
    }
    out["leaveCalendar"] = {{"remaining", remaining}, {"dates", dates}};
    return out;
  }

  json get_publicity(const json& args) {
    const std::string id = text_arg(args, 0);
    const json rules = rules_of(require_member_room(id));
    const bool weekly = rules.value("checkType", "day") == "week";
    const int64_t last = shanghai_day_number(now_) - 1;  // the last finished day is the one checked
    // The weekly range is the seven days ending yesterday, not Monday to Sunday: if yesterday is
    // day 20, it covers days 14 to 20.
    const int64_t first = weekly ? last - 6 : last;
    // Rules hold minutes and sessions hold seconds, so 60 minutes become 3600. The test below is
    // strict: a member with exactly 3600 is not listed.
    const int64_t minimum = (weekly ? rules.value("minimumWeekMinutes", int64_t{0})
                                    : rules.value("minimumDayMinutes", int64_t{0})) * 60;
    json members = json::array();
    // With checks switched off the answer keeps its shape: an empty list, status pending and a
    // count of 0.
    if (rules.value("enabled", false)) {
      for (const auto& m : members_of(id)) {
        if (!shows_focus(m)) continue;  // their focus is theirs to show
        const auto leaves = leaves_of(id, m);
        // A leave excuses a member from the daily check only; the weekly check does not look at
        // leaves.
        if (!weekly && std::find(leaves.begin(), leaves.end(), day_key(last)) != leaves.end()) continue;
        const int64_t seconds = seconds_between(sessions_of(m), first, last);
        if (seconds < minimum) members.push_back({{"id", m}, {"name", display_name(m)}, {"avatar", ""}, {"durationSeconds", seconds}});
      }
    }
    return {{"checkType", weekly ? "week" : "day"}, {"weekday", rules.value("weekday", 7)},
            {"time", rules.value("time", "22:00")},  {"date", day_key(last)},
            {"status", rules.value("enabled", false) ? "checked" : "pending"},
            {"members", members},                     {"pendingCount", static_cast<int64_t>(members.size())}};
  }

  json request_leave(const json& args) {
    const std::string id = text_arg(args, 0);
    const auto room = room_row(id);
    if (!room) return not_ok(kNoRoom);
    if (!is_member(id, user_)) return not_ok(kNotMember);
    const json& body = arg(args, 1);
    // contains has to come before the [] lookups, because reading a missing key of a const json
    // object is undefined in nlohmann.
    if (!body.is_object() || !body.contains("dates") || !body["dates"].is_array() || body["dates"].empty())
      return not_ok(kBadArgs);
    std::set<std::string> dates;
    for (const auto& d : body["dates"]) {
      if (!d.is_string() || !is_day_key(d.get<std::string>())) return not_ok("请假日期格式错误");
      dates.insert(d.get<std::string>());
    }
    const int64_t allowance = rules_of(*room).value("leaveTimes", int64_t{0});
    std::map<int64_t, int64_t> per_week;  // Monday day number → leaves
    const auto monday = [](int64_t n) { return n - ((n + 3) % 7); };
    // Counting the union of asked and taken days makes a repeated request free. With an allowance
    // of 1 and Monday already taken, Monday again still counts 1 and passes, while Tuesday of that
    // week makes 2 and is refused.
    std::set<std::string> all(dates);
    for (const auto& d : leaves_of(id, user_)) all.insert(d);
    for (const auto& d : all) per_week[monday(day_number(d))]++;
    for (const auto& [week, n] : per_week)
      if (n > allowance) return not_ok("本周请假次数已用完");
    // Reached only after the week counts pass, so a request is granted whole or not at all. Days
    // already taken are in this set too, which is why the insert ignores duplicates.
    for (const auto& d : dates) {
      auto st = db_.prepare("INSERT OR IGNORE INTO room_leaves (room_id, user_id, day) VALUES (?, ?, ?)");
      st.bind(1, id).bind(2, user_).bind(3, d);
      st.step();
    }
    return ok();
  }

  json update_rules(const json& args) {
    const std::string id = text_arg(args, 0);
    const auto room = room_row(id);
    if (!room) return not_ok(kNoRoom);
    if ((*room)["owner_id"] != user_) return not_ok(kOwnerOnly);
    const json& in = arg(args, 1);
    if (!in.is_object()) return not_ok(kBadArgs);
    // Changes go into a copy of the current rules, so absent keys keep their value. The row is
    // written after the last check, and a refusal halfway leaves the stored rules as they were.
    json rules = rules_of(*room);
    for (const char* key : {"enabled", "skipWeekend", "skipHoliday"})
      if (in.contains(key)) {
        if (!in[key].is_boolean()) return not_ok(kBadArgs);
        rules[key] = in[key];
      }
    // True means nothing to object to, which includes an absent key; false means a wrong type or a
    // value outside the allowed list.
    const auto pick_text = [&](const char* key, std::initializer_list<const char*> allowed) {
      if (!in.contains(key)) return true;
      if (!in[key].is_string()) return false;
      for (const char* a : allowed)
        if (in[key] == a) {
          rules[key] = in[key];
          return true;
        }
      return false;
    };
    if (!pick_text("checkType", {"day", "week"}) || !pick_text("handling", {"kick", "public"})) return not_ok(kBadArgs);
    if (in.contains("time")) {
      // A non-string becomes empty text and fails the length test. That test must come first, as
      // it guards the indexing, and the digit tests in turn guard stoi. "23:59" passes, "24:00"
      // fails on the hour and "9:30" on the length.
      const std::string t = in["time"].is_string() ? in["time"].get<std::string>() : "";
      if (t.size() != 5 || t[2] != ':' || !std::isdigit(static_cast<unsigned char>(t[0])) ||
          !std::isdigit(static_cast<unsigned char>(t[1])) || !std::isdigit(static_cast<unsigned char>(t[3])) ||
          !std::isdigit(static_cast<unsigned char>(t[4])) || std::stoi(t.substr(0, 2)) > 23 ||
          std::stoi(t.substr(3, 2)) > 59)
        return not_ok("检查时间格式错误");
      rules["time"] = t;
    }
    // Both limits are inclusive. The largest minute values are a full day, 24 * 60 = 1440, and a
    // full week, 10080.
    const struct {
      const char* key;
      int64_t low, high;
    } numbers[] = {{"weekday", 1, 7},
                   {"minimumMinutes", 0, 24 * 60 * 7},
                   {"minimumDayMinutes", 0, 24 * 60},
                   {"minimumWeekMinutes", 0, 24 * 60 * 7},
                   {"leaveTimes", 0, 7}};
    for (const auto& n : numbers) {
      if (!in.contains(n.key)) continue;
      const auto v = int_field(in, n.key);
      if (!v || *v < n.low || *v > n.high) return not_ok(kBadArgs);
      rules[n.key] = *v;
    }
    if (in.contains("holidayDates")) {
      if (!in["holidayDates"].is_array()) return not_ok(kBadArgs);
      for (const auto& d : in["holidayDates"])
        if (!d.is_string() || !is_day_key(d.get<std::string>())) return not_ok(kBadArgs);
      rules["holidayDates"] = in["holidayDates"];
    }
    auto st = db_.prepare("UPDATE rooms SET rules = ? WHERE id = ?");
    st.bind(1, rules.dump()).bind(2, id);
    st.step();
    return ok();
  }

  json get_attendance(const json& args) {
    const std::string id = text_arg(args, 0);
    const json rules = rules_of(require_member_room(id));
    const json& range = object_arg(args, 1);
    const int64_t day = day_number(day_arg(range, "date"));
    const std::string period = text_field(range, "period");
    if (period != "week" && period != "day") refuse(400, kBadArgs);
    // Any day of the wanted week may be given: the range moves back to its Monday and runs through
    // Sunday.
    const int64_t first = period == "week" ? day - ((day + 3) % 7) : day;
    const int64_t last = period == "week" ? first + 6 : day;
    const int64_t today = shanghai_day_number(now_);
    const int64_t minimum = rules.value("minimumDayMinutes", int64_t{0}) * 60;
    json dates = json::array();
    for (int64_t d = first; d <= last; ++d) dates.push_back(day_key(d));
    json rows = json::array();
    for (const auto& m : members_of(id)) {
      // A member who hides their focus shows no times and no verdict, only their leaves.
      const bool shown = shows_focus(m);
      const auto sessions = shown ? sessions_of(m) : std::vector<FocusSpan>();
      const auto leaves = leaves_of(id, m);
      json cells = json::array();
      for (int64_t d = first; d <= last; ++d) {
        int64_t seconds = 0;
        json intervals = json::array();
        for (const auto& s : sessions) {
          if (shanghai_day_number(s.start_ms) != d) continue;
          seconds += s.seconds;
          // Minutes since Shanghai midnight. The length is rounded up to whole minutes and the end
          // stops at 24:00: 900 seconds from 23:50 start at 1430 and would end at 1445, so 1440 is
          // given while seconds keeps all 900. A 61-second session spans 2 minutes.
          const int64_t start_minute = ((s.start_ms + kShanghaiOffsetMs) % kDayMs) / 60000;
          intervals.push_back({{"startMinute", start_minute},
                               {"endMinute", std::min<int64_t>(24 * 60, start_minute + (s.seconds + 59) / 60)},
                               {"seconds", s.seconds}});
        }
        std::string status;
        // The first matching case wins, so a leave shows even on a day with enough focus. With
        // checks off, any focus gives ok. With them on, a day below the minimum is unqualified
        // only once it is over; today and later days stay at pass.
        if (std::find(leaves.begin(), leaves.end(), day_key(d)) != leaves.end()) status = "leave";
        else if (!shown) status = "pass";
        else if (!rules.value("enabled", false)) status = seconds > 0 ? "ok" : "pass";
        else if (seconds >= minimum) status = "qualified";
        else status = d >= today ? "pass" : "unqualified";
        cells.push_back({{"date", day_key(d)}, {"status", status}, {"seconds", seconds}, {"intervals", intervals}});
      }
      rows.push_back({{"id", m}, {"name", display_name(m)}, {"avatar", ""}, {"cells", cells}});
    }
    return {{"dates", dates}, {"rows", rows}};
  }

  json get_ranks(const json& args) {
    const std::string id = text_arg(args, 0);
    require_member_room(id);
    const json& range = object_arg(args, 1);
    const int64_t first = day_number(day_arg(range, "start"));
    const int64_t last = day_number(day_arg(range, "end"));
    // Both ends count, so a difference of 366 allows 367 days: 2024-01-01 to 2025-01-01 just fits.
    if (last < first || last - first > 366) refuse(400, kBadArgs);
    std::vector<json> entries;
    for (const auto& m : members_of(id)) {
      if (!shows_focus(m)) continue;  // hidden members are not ranked
      entries.push_back({{"id", m}, {"name", display_name(m)}, {"avatar", ""},
                         {"durationSeconds", seconds_between(sessions_of(m), first, last)}});
    }
    // Longest time first. The stable sort keeps the join order from members_of for equal times, so
    // ties do not swap places between calls.
    std::stable_sort(entries.begin(), entries.end(), [](const json& a, const json& b) {
      return a["durationSeconds"].get<int64_t>() > b["durationSeconds"].get<int64_t>();
    });
    return entries;
  }

  json get_member_focus(const json& args) {
    const std::string id = text_arg(args, 0);
    const std::string member = text_arg(args, 1);
    require_member_room(id);
    // Being in the room is not enough for the caller; the target must be in it too, or focus could
    // be read across rooms. It also means the joined_at row read next exists.
    if (!is_member(id, member)) refuse(404, "该成员不在自习室中");
    auto st = db_.prepare("SELECT joined_at FROM room_members WHERE room_id = ? AND user_id = ?");
    st.bind(1, id).bind(2, member);
    st.step();
    const std::string joined = "加入于 " + shanghai_day(st.int_at(0));
    if (!shows_focus(member))
      return {{"joinedText", joined}, {"private", true}, {"totalSeconds", 0}, {"categories", json::array()}};
    const int64_t today = shanghai_day_number(now_);
    // Summed by item id and named only at the end, so two items with the same name stay apart. The
    // list comes out in id order, not by time.
    std::map<std::string, int64_t> by_item;
    int64_t total = 0;
    for (const auto& s : sessions_of(member)) {
      if (shanghai_day_number(s.start_ms) != today) continue;
      total += s.seconds;
      by_item[s.item] += s.seconds;
    }
    json categories = json::array();
    for (const auto& [item, seconds] : by_item) categories.push_back({{"name", item_name(member, item)}, {"seconds", seconds}});
    return {{"joinedText", joined}, {"private", false}, {"totalSeconds", total}, {"categories", categories}};
  }

  // A session without an item, a missing item row, unreadable JSON and a nameless item all end in
  // the same fallback word, so get_member_focus can list the time in each case.
  std::string item_name(const std::string& user, const std::string& item) {
    if (item.empty()) return "未分类";
    auto st = db_.prepare("SELECT body FROM rows WHERE user_id = ? AND collection = 'focus_items' AND id = ?");
    st.bind(1, user).bind(2, item);
    if (!st.step()) return "未分类";
    const json row = json::parse(st.text_at(0), nullptr, false);
    return row.is_object() && row.contains("name") && row["name"].is_string() ? row["name"].get<std::string>() : "未分类";
  }

  json kick(const json& args) {
    const std::string id = text_arg(args, 0);
    const std::string member = text_arg(args, 1);
    const auto room = room_row(id);
    if (!room) return not_ok(kNoRoom);
    if ((*room)["owner_id"] != user_) return not_ok(kOwnerOnly);
    if (member == user_) return not_ok("室长不能移出自己");
    if (!is_member(id, member)) return not_ok("该成员不在自习室中");
    remove_member(id, member);
    return ok();
  }

  json set_focus_image(const json& args) {
    const json& v = arg(args, 0);
    // The type test comes first so that get is not called on a non-number, which would throw
    // instead of giving the ok=false answer.
    if (!v.is_number_integer() || (v.get<int64_t>() != 0 && v.get<int64_t>() != 1)) return not_ok(kBadArgs);
    auto st = db_.prepare("UPDATE room_profiles SET focus_image_type = ? WHERE user_id = ?");
    st.bind(1, v.get<int64_t>()).bind(2, user_);
    st.step();
    return ok();
  }

  // except is the room being edited, so saving it under its present name is no clash.
  bool name_taken(const std::string& name, const std::string& except) {
    auto st = db_.prepare("SELECT 1 FROM rooms WHERE name = ? AND id != ?");
    st.bind(1, name).bind(2, except);
    return st.step();
  }

  // True means the name is free at this moment. Nothing is reserved and the length is not tested;
  // read_fields checks both again when the room is saved.
  json check_name(const json& args) {
    const json& v = arg(args, 0);
    const std::string name = v.is_string() ? trimmed(v.get<std::string>()) : "";
    if (name.empty()) refuse(400, kBadArgs);
    const json& group = arg(args, 1);
    return !name_taken(name, group.is_string() ? group.get<std::string>() : "");
  }

  // The checked fields of create/update, or the refusal text.
  std::variant<json, std::string> read_fields(const json& in, const std::string& except_id, bool had_password) {
    // The explicit std::string matters: json can be built from text as well, so a bare literal
    // would not say which alternative is meant.
    if (!in.is_object()) return std::string(kBadArgs);
    const std::string name = text_field(in, "name");
    if (name.empty() || utf8_length(name) > 30) return std::string("自习室名称需为 1 到 30 个字");
    if (name_taken(name, except_id)) return std::string("自习室名称已被使用");
    const std::string intro = text_field(in, "introduction");
    if (utf8_length(intro) > 200) return std::string("自习室简介不能超过 200 个字");
    const auto capacity = int_field(in, "capacity");
    if (!capacity || *capacity < 2 || *capacity >= RoomStore::kSizeLimit) return std::string("人数上限需在 2 到 499 之间");
    const auto category = int_field(in, "category");
    if (!category || *category < 0 || *category > 4) return std::string("请选择自习室分类");
    const std::string avatar = text_field(in, "avatar");
    if (avatar.size() > kMaxAvatarBytes) return std::string("自习室头像过大");
    const bool password_on = bool_field(in, "passwordEnabled", false);
    const std::string password = text_field(in, "password");
    // An update may omit the password when the room already has one, and update then keeps the
    // stored digest. A new room, or one without a password, has to send it.
    if (password_on && password.empty() && !had_password) return std::string("请设置自习室密码");
    // Checked whenever a password is sent, even if passwordEnabled is false.
    if (!password.empty() && (utf8_length(password) < 4 || utf8_length(password) > 32))
      return std::string("自习室密码需为 4 到 32 位");
    return json{{"name", name},       {"introduction", intro},       {"capacity", *capacity},
                {"category", *category}, {"public", bool_field(in, "public", true)},
                {"avatar", avatar},    {"password_on", password_on}, {"password", password}};
  }

  // The digest made before the lock (create and update always have one for a new password).
  std::string new_digest(const std::string& password) {
    // Does not test that the prepared digest belongs to this password: RoomStore::call has to read
    // the same argument and field as create and update. The fallback hashes under the lock with a
    // fresh salt.
    return work_.new_digest.empty() ? password_digest(password, random_hex(16)) : work_.new_digest;
  }

  std::string new_invite_code() {
    // Exactly 32 symbols, without the easily confused I, O, 0 and 1.
    static const char* kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (;;) {
      const std::string hex = random_hex(8);
      std::string code;
      // Two hex digits make a byte, and 256 is a multiple of 32, so the remainder favours no
      // symbol. "2a" is 42, 42 % 32 is 10, and index 10 is L.
      for (size_t i = 0; i < 8; ++i) code.push_back(kAlphabet[std::stoi(hex.substr(i * 2, 2), nullptr, 16) % 32]);
      auto st = db_.prepare("SELECT 1 FROM rooms WHERE invite_code = ?");
      st.bind(1, code);
      // A code already in use leads to another round. The database lock held by the caller keeps
      // another request from taking the code before it is stored.
      if (!st.step()) return code;
    }
  }

  json create(const json& args) {
    auto fields = read_fields(arg(args, 0), "", false);
    if (auto* message = std::get_if<std::string>(&fields)) return not_ok(*message);
    const json& f = std::get<json>(fields);
    // The creator also becomes a member, so a new room counts toward both limits and both are
    // checked before the insert.
    if (count("SELECT COUNT(*) FROM rooms WHERE owner_id = ?", user_) >= RoomStore::kCreateLimit)
      return not_ok("创建的自习室数量已达上限");
    if (count("SELECT COUNT(*) FROM room_members WHERE user_id = ?", user_) >= RoomStore::kJoinLimit)
      return not_ok("加入的自习室数量已达上限");
    const std::string id = "room_" + random_hex(8);
    auto st = db_.prepare(
        "INSERT INTO rooms (id, owner_id, name, avatar, introduction, category, capacity, public, password, "
        "invite_code, rules, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, id).bind(2, user_).bind(3, f["name"].get<std::string>()).bind(4, f["avatar"].get<std::string>());
    st.bind(5, f["introduction"].get<std::string>()).bind(6, f["category"].get<int64_t>());
    st.bind(7, f["capacity"].get<int64_t>()).bind(8, int64_t{f["public"].get<bool>() ? 1 : 0});
    // The switch decides, not the text: a password sent with it off is not stored, and NULL marks
    // the open room.
    if (f["password_on"].get<bool>()) st.bind(9, new_digest(f["password"].get<std::string>()));
    else st.bind_null(9);
    // The defaults are saved in full, so a later change to a default value does not alter rooms
    // created before it.
    st.bind(10, new_invite_code()).bind(11, default_rules().dump()).bind(12, now_);
    st.step();
    add_member(id, user_);
    return ok({{"id", id}});
  }

  json update(const json& args) {
    const std::string id = text_arg(args, 0);
    const auto room = room_row(id);
    if (!room) return not_ok(kNoRoom);
    if ((*room)["owner_id"] != user_) return not_ok(kOwnerOnly);
    const std::string stored = (*room)["password"];
    auto fields = read_fields(arg(args, 1), id, !stored.empty());
    if (auto* message = std::get_if<std::string>(&fields)) return not_ok(*message);
    json f = std::get<json>(fields);
    // The editor sends back the picture it was given: for an uploaded one, its address.
    if (f["avatar"] == avatar_address(id, (*room)["avatar"])) f["avatar"] = (*room)["avatar"];
    const int64_t members = count("SELECT COUNT(*) FROM room_members WHERE room_id = ?", id);
    // A capacity equal to the member count is accepted; join then finds the room full.
    if (f["capacity"].get<int64_t>() < members) return not_ok("人数上限不能少于当前成员数");
    auto st = db_.prepare(
        "UPDATE rooms SET name = ?, avatar = ?, introduction = ?, category = ?, capacity = ?, public = ?, "
        "password = ? WHERE id = ?");
    st.bind(1, f["name"].get<std::string>()).bind(2, f["avatar"].get<std::string>());
    st.bind(3, f["introduction"].get<std::string>()).bind(4, f["category"].get<int64_t>());
    st.bind(5, f["capacity"].get<int64_t>()).bind(6, int64_t{f["public"].get<bool>() ? 1 : 0});
    // An empty password keeps the stored one; turning the password off clears it.
    if (!f["password_on"].get<bool>()) st.bind_null(7);
    else if (!f["password"].get<std::string>().empty())
      st.bind(7, new_digest(f["password"].get<std::string>()));
    else st.bind(7, stored);
    st.bind(8, id);
    st.step();
    return ok();
  }

  Database& db_;
  // Refers to the string given to RoomStore::call, which outlives the Rooms temporaries built
  // there.
  const std::string& user_;
  int64_t now_;
  const PasswordWork work_;
  const std::string base_url_;
};

}  // namespace

json RoomStore::call(const std::string& user_id, const std::string& method, const json& args, int64_t now) {
  if (!args.is_array()) throw ApiFailure{400, kBadArgs};
  PasswordWork work;
  if (method == "join") {
    const json& access = arg(args, 1);
    const std::string password = access.is_object() ? text_field(access, "password") : "";
    const json& room = arg(args, 0);
    // An integer room id, which text_arg would accept, is not prepared here; join then works out
    // the digest itself.
    if (!password.empty() && room.is_string()) {
      {
        // Held just long enough to read the digest. The block must end before the hashing, so that
        // others can use the database meanwhile, and before the lock is taken again below.
        auto lock = db_.lock();
        work.stored = Rooms(db_, user_id, now).password_to_check(room.get<std::string>());
      }
      // An empty digest means no such room, no password or a lockout. No hashing is spent on
      // these; join finds out again which one applies.
      if (!work.stored.empty()) work.matches = password_matches(work.stored, password);
    }
  } else if (method == "create" || method == "update") {
    // The settings are the first argument of create but the second of update, after the room id.
    // The password is read and trimmed as in read_fields, since the digest must belong to the text
    // checked there.
    const json& in = arg(args, method == "create" ? 0 : 1);
    const std::string password = in.is_object() ? text_field(in, "password") : "";
    if (!password.empty()) work.new_digest = password_digest(password, random_hex(16));
  }
  auto lock = db_.lock();
  // Declared after the lock and therefore destroyed before it, so a transaction left by an
  // exception ends while the lock is still held.
  Transaction tx(db_);
  json result = Rooms(db_, user_id, now, std::move(work), base_url_).call(method, args);
  tx.commit();
  return result;
}

// Copies the text out under the lock and decodes it after releasing it, as a picture can be large.
// nullopt covers an unknown room, a plain picture name and undecodable data alike.
std::optional<RoomStore::Picture> RoomStore::picture(const std::string& room_id) {
  std::string avatar;
  {
    auto lock = db_.lock();
    auto st = db_.prepare("SELECT avatar FROM rooms WHERE id = ?");
    st.bind(1, room_id);
    if (!st.step()) return std::nullopt;
    avatar = st.text_at(0);
  }
  return decode_picture(avatar);
}

}  // namespace kavro::service
