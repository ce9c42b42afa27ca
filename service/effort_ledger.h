// Effort points of each user: the account (balance, lifetime, unlocks, skins)
// and the points earned per Shanghai day, plus the settlement of uploaded
// focus effort records. Callers hold the database lock (and, for settle, a
// transaction).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

#include "database.h"

namespace kavro::service {

class EffortLedger {
 public:
  static constexpr int64_t kDailyLimit = 100;
  static constexpr int64_t kBalanceLimit = 3000;

  explicit EffortLedger(Database& db) : db_(db) {}

  // The `EffortAccount` object as the client reads it, without settlements.
  nlohmann::json account(const std::string& user_id, int64_t now);
  // Points a record may still credit; credits them. `record` is the uploaded
  // effort row (fields duration_seconds, strict_mode, delta, earned_date).
  int64_t settle(const std::string& user_id, const nlohmann::json& record, int64_t now);

 private:
  void ensure_account(const std::string& user_id);
  Database& db_;
};

// Points a focus run earns before caps: one per full five minutes, two in strict mode.
int64_t earned_effort(double duration_seconds, bool strict);

}  // namespace kavro::service
