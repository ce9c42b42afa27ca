// Effort points of each user: the account (balance, lifetime, unlocks, skins)
// and the points earned per Shanghai day, plus the settlement of uploaded
// focus effort records from the focus sessions the account holds (never from
// the amounts a record claims). Callers hold the database lock (and, for
// settle, a transaction).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "database.h"
#include "lib/core/error.h"

namespace kavro::service {

// What one effort record settled to.
struct Settlement {
  int64_t delta = 0;
  std::string day;           // the effort day: the Shanghai day the session ended ("" when none)
  int64_t seconds = 0;       // the session's time that earned, after overlaps
  bool strict = false;
};

class EffortLedger {
 public:
  static constexpr int64_t kDailyLimit = 100;
  static constexpr int64_t kBalanceLimit = 3000;
  // Shorter sessions earn nothing (the client does not record them either).
  static constexpr int64_t kMinSessionSeconds = 60;
  // A session may end this far after the service's clock (another device's clock runs ahead).
  static constexpr int64_t kClockSkewMs = 5 * 60'000;

  explicit EffortLedger(Database& db) : db_(db) {}

  // The `EffortAccount` object as the client reads it, without settlements.
  nlohmann::json account(const std::string& user_id, int64_t now);
  // Settles the effort record `id` from the account's focus session of the same
  // id (already stored) and credits it: its length less what overlaps sessions
  // that earned before, on the Shanghai day it ended; 0 for a missing,
  // deleted, short or future session, or one that ended before yesterday.
  Settlement settle(const std::string& user_id, const std::string& id, int64_t now);
  // Buys a skin once per `event_uuid`; an owned skin costs nothing. The
  // error text is answered with 400 (unknown skin, balance too low).
  Result<void> redeem(const std::string& user_id, const std::string& event_uuid, const std::string& skin_type,
                      const std::string& skin_id);
  // Equips an owned skin.
  Result<void> equip(const std::string& user_id, const std::string& skin_type, const std::string& skin_id);

 private:
  void ensure_account(const std::string& user_id);
  // Price of a known skin, or nullopt; whether the user owns it.
  std::optional<int64_t> price_of(const std::string& skin_type, const std::string& skin_id);
  bool owns(const std::string& user_id, const std::string& skin_type, const std::string& skin_id);
  Database& db_;
};

// Points a focus run earns before caps: one per full five minutes, two in strict mode.
int64_t earned_effort(double duration_seconds, bool strict);

}  // namespace kavro::service
