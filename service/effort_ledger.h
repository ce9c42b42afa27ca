// Effort points of each user: the account (balance, lifetime, unlocks, skins)
// and the points earned per Shanghai day, plus the settlement of uploaded
// focus effort records. Callers hold the database lock (and, for settle, a
// transaction).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "database.h"
#include "lib/core/error.h"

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
