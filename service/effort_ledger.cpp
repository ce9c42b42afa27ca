/*
 * Turns stored focus sessions into effort points and lets users spend them on skins, keeping the
 * results in SQLite. Settling reads the session row, takes out wall time that other credited runs
 * already used, applies the caps, then updates the balance, the day total and the credited span.
 * Redeeming and equipping share the same price and ownership checks, and the price tables they use
 * also go out with the account summary. Each public ledger call first makes sure the account row
 * exists, because the later reads and updates rely on it.
 */
#include "effort_ledger.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "clock.h"
#include "focus_sessions.h"

namespace kavro::service {
namespace {

using nlohmann::json;

constexpr int64_t kDayMs = 86'400'000;

// Built once on first use; the nested pairs become one JSON object keyed by skin id. A price of 0
// marks a skin that every user owns without an unlock entry.
const json& fruit_prices() {
  static const json kPrices = {{"default", 0},     {"pearl", 660},     {"galaxy", 2660},   {"lava", 2660},
                               {"frost", 660},     {"emerald", 660},   {"sunset", 1660},   {"clockwork", 2660},
                               {"celadon", 1660},  {"hologram", 1660}, {"moonstone", 1660}};
  return kPrices;
}

const json& jar_prices() {
  static const json kPrices = {{"GRAY", 0},
                               {"DEFAULT", 0},
                               {"GREEN", 0},
                               {"CHERRY_PEARL_PINK", 2660},
                               {"IRIDESCENT_AURORA_PURPLE", 1660},
                               {"FOREST_AMBER_GREEN", 660},
                               {"STARLIGHT_BLUE", 2660}};
  return kPrices;
}

int64_t earned_on(Database& db, const std::string& user_id, const std::string& day) {
  auto st = db.prepare("SELECT earned FROM effort_days WHERE user_id = ? AND day = ?");
  st.bind(1, user_id).bind(2, day);
  return st.step() ? st.int_at(0) : 0;
}

}  // namespace

int64_t earned_effort(double duration_seconds, bool strict) {
  // Casting NaN or infinity to an integer is undefined, and a negative length would floor to
  // negative points, so both count as 0. Only full blocks of 300 seconds pay: 1499 seconds give 4
  // points, or 8 in strict mode.
  if (!std::isfinite(duration_seconds) || duration_seconds < 0) duration_seconds = 0;
  return static_cast<int64_t>(std::floor(duration_seconds / 300)) * (strict ? 2 : 1);
}

void EffortLedger::ensure_account(const std::string& user_id) {
  // An existing row stays untouched, so repeated calls do not reset a balance; a new row takes the
  // schema's defaults for its other columns.
  auto st = db_.prepare("INSERT OR IGNORE INTO effort_accounts (user_id) VALUES (?)");
  st.bind(1, user_id);
  st.step();
}

json EffortLedger::account(const std::string& user_id, int64_t now) {
  ensure_account(user_id);
  auto st = db_.prepare(
      "SELECT balance, lifetime_earned, fruit_unlocks, jar_unlocks, selected_fruit_skin, selected_jar_skin "
      "FROM effort_accounts WHERE user_id = ?");
  st.bind(1, user_id);
  st.step();
  const std::string today = shanghai_day(now);
  return json{{"balance", st.int_at(0)},
              {"lifetime_earned", st.int_at(1)},
              {"today_earned", earned_on(db_, user_id, today)},
              {"today_date", today},
              {"daily_limit", kDailyLimit},
              {"balance_limit", kBalanceLimit},
              {"fruit_unlocks", json::parse(st.text_at(2))},
              {"jar_unlocks", json::parse(st.text_at(3))},
              {"fruit_prices", fruit_prices()},
              {"jar_prices", jar_prices()},
              {"selected_fruit_skin", st.text_at(4)},
              {"selected_jar_skin", st.text_at(5)}};
}

Settlement EffortLedger::settle(const std::string& user_id, const std::string& id, int64_t now) {
  ensure_account(user_id);
  Settlement out;
  auto find = db_.prepare("SELECT body FROM rows WHERE user_id = ? AND collection = 'focus_sessions' AND id = ?");
  find.bind(1, user_id).bind(2, id);
  // With exceptions off, a malformed body parses to a discarded value, which read_focus_session
  // turns into nullopt, the same as a deleted session.
  const auto span = find.step() ? read_focus_session(json::parse(find.text_at(0), nullptr, false)) : std::nullopt;
  if (!span || span->end_ms <= span->start_ms || span->end_ms > now + kClockSkewMs) return out;
  out.strict = span->strict;
  out.day = shanghai_day(span->end_ms);
  // A late upload of an old run earns nothing: only yesterday's and today's runs do.
  if (out.day < shanghai_day(now - kDayMs)) return out;

  // Wall time that already earned (another session's) earns no second time.
  auto others = db_.prepare(
      "SELECT start_ms, end_ms FROM effort_spans WHERE user_id = ? AND id != ? AND end_ms > ? AND start_ms < ? "
      "ORDER BY start_ms");
  others.bind(1, user_id).bind(2, id).bind(3, span->start_ms).bind(4, span->end_ms);
  // Sweeps the other spans in start order; `reach` is the point up to which time is already
  // counted, so spans that overlap each other count once. For a run over minutes 0 to 60 and
  // others at 10 to 30 and 20 to 40, the first adds 20, the second only 10, so 30 are covered.
  // Without the ORDER BY, a later span could move `reach` past time not yet counted.
  int64_t covered = 0, reach = span->start_ms;
  while (others.step()) {
    const int64_t from = std::max(reach, others.int_at(0));
    const int64_t to = std::min(span->end_ms, others.int_at(1));
    if (to > from) covered += to - from;
    reach = std::max(reach, to);
  }
  const int64_t wall_seconds = (span->end_ms - span->start_ms - covered) / 1000;
  // A run with pauses spans more wall time than it focused: the smaller counts.
  if (std::min(span->seconds, (span->end_ms - span->start_ms) / 1000) < kMinSessionSeconds) return out;
  out.seconds = std::max<int64_t>(0, std::min(span->seconds, wall_seconds));
  const int64_t earned = earned_effort(static_cast<double>(out.seconds), out.strict);

  auto st = db_.prepare("SELECT balance FROM effort_accounts WHERE user_id = ?");
  st.bind(1, user_id);
  st.step();
  const int64_t balance = st.int_at(0);
  // The tightest of three limits wins: 40,000 seconds earn 133 points, but an empty day allows
  // 100, and a balance of 2,950 would allow 50. The outer max keeps a full day or balance from
  // giving a negative credit.
  out.delta = std::max<int64_t>(0, std::min({earned, kDailyLimit - earned_on(db_, user_id, out.day), kBalanceLimit - balance}));
  // The span is stored only when points were credited, so a run that earned nothing does not use
  // up its wall time for other sessions.
  if (out.delta > 0) {
    auto up = db_.prepare(
        "UPDATE effort_accounts SET balance = balance + ?, lifetime_earned = lifetime_earned + ? WHERE user_id = ?");
    up.bind(1, out.delta).bind(2, out.delta).bind(3, user_id);
    up.step();
    auto days = db_.prepare(
        "INSERT INTO effort_days (user_id, day, earned) VALUES (?, ?, ?) "
        "ON CONFLICT(user_id, day) DO UPDATE SET earned = earned + excluded.earned");
    days.bind(1, user_id).bind(2, out.day).bind(3, out.delta);
    days.step();
    auto spans = db_.prepare("INSERT OR REPLACE INTO effort_spans (user_id, id, start_ms, end_ms) VALUES (?, ?, ?, ?)");
    spans.bind(1, user_id).bind(2, id).bind(3, span->start_ms).bind(4, span->end_ms);
    spans.step();
  }
  return out;
}

std::optional<int64_t> EffortLedger::price_of(const std::string& skin_type, const std::string& skin_id) {
  // Any type but "jar" looks in the fruit table here, and the check below then rejects unknown
  // types. Callers must tell nullopt (no such skin) from 0 (free).
  const json& prices = skin_type == "jar" ? jar_prices() : fruit_prices();
  const auto it = prices.find(skin_id);
  if ((skin_type != "jar" && skin_type != "fruit") || it == prices.end()) return std::nullopt;
  return it->get<int64_t>();
}

bool EffortLedger::owns(const std::string& user_id, const std::string& skin_type, const std::string& skin_id) {
  const auto price = price_of(skin_type, skin_id);
  if (!price) return false;
  if (*price == 0) return true;
  // A column name cannot be bound as a parameter, so it is picked from two fixed names; the user
  // id is bound.
  auto st = db_.prepare(std::string("SELECT ") + (skin_type == "jar" ? "jar_unlocks" : "fruit_unlocks") +
                        " FROM effort_accounts WHERE user_id = ?");
  st.bind(1, user_id);
  if (!st.step()) return false;
  const json unlocks = json::parse(st.text_at(0));
  return std::find(unlocks.begin(), unlocks.end(), json(skin_id)) != unlocks.end();
}

Result<void> EffortLedger::redeem(const std::string& user_id, const std::string& event_uuid,
                                  const std::string& skin_type, const std::string& skin_id) {
  ensure_account(user_id);
  const auto price = price_of(skin_type, skin_id);
  if (!price) return fail("皮肤不存在");
  // Opens its own transaction, so the caller must not have one open: SQLite refuses a nested
  // BEGIN. Each return before the commit rolls back.
  Transaction tx(db_);
  auto seen = db_.prepare("SELECT 1 FROM effort_redemptions WHERE user_id = ? AND event_uuid = ?");
  seen.bind(1, user_id).bind(2, event_uuid);
  if (seen.step()) return {};  // a retried redeem: already done
  if (!owns(user_id, skin_type, skin_id)) {
    auto st = db_.prepare("SELECT balance FROM effort_accounts WHERE user_id = ?");
    st.bind(1, user_id);
    st.step();
    // Nothing is logged on this path, so the same event_uuid can succeed later once the balance is
    // high enough.
    if (st.int_at(0) < *price) return fail("努力值不足，无法兑换");
    const char* column = skin_type == "jar" ? "jar_unlocks" : "fruit_unlocks";
    // The path '$[#]' appends to the end of the JSON array, and one UPDATE takes the price and
    // adds the skin together.
    auto up = db_.prepare(std::string("UPDATE effort_accounts SET balance = balance - ?, ") + column +
                          " = json_insert(" + column + ", '$[#]', ?) WHERE user_id = ?");
    up.bind(1, *price).bind(2, skin_id).bind(3, user_id);
    up.step();
  }
  // Logged for owned skins too, with the list price although the balance did not change, so a
  // retry with this event_uuid stops at the lookup above.
  auto log = db_.prepare(
      "INSERT INTO effort_redemptions (user_id, event_uuid, skin_type, skin_id, price) VALUES (?, ?, ?, ?, ?)");
  log.bind(1, user_id).bind(2, event_uuid).bind(3, skin_type).bind(4, skin_id).bind(5, *price);
  log.step();
  tx.commit();
  return {};
}

Result<void> EffortLedger::equip(const std::string& user_id, const std::string& skin_type,
                                 const std::string& skin_id) {
  ensure_account(user_id);
  if (!price_of(skin_type, skin_id)) return fail("皮肤不存在");
  if (!owns(user_id, skin_type, skin_id)) return fail("请先兑换该皮肤");
  auto up = db_.prepare(std::string("UPDATE effort_accounts SET ") +
                        (skin_type == "jar" ? "selected_jar_skin" : "selected_fruit_skin") + " = ? WHERE user_id = ?");
  up.bind(1, skin_id).bind(2, user_id);
  up.step();
  return {};
}

}  // namespace kavro::service
