// Per-user synced settings (key, text value, updatedAt) with last-writer-wins,
// and the push reminders that events register. Each call takes the database lock.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

#include "database.h"

namespace kavro::service {

class SettingsStore {
 public:
  explicit SettingsStore(Database& db) : db_(db) {}

  nlohmann::json list(const std::string& user_id);
  // Applies the value when `updated_at` is at least the stored one; returns the stored entry.
  nlohmann::json apply(const std::string& user_id, const std::string& key, const std::string& value,
                       int64_t updated_at);

  nlohmann::json reminders(const std::string& user_id, const std::string& target_type);
  // Stores the parsed reminder configuration of one target (newer or equal `updated_at` wins).
  nlohmann::json rebuild_reminder(const std::string& user_id, const std::string& target_type,
                                  const std::string& target_id, const std::string& title,
                                  const nlohmann::json& config, int64_t updated_at);

 private:
  Database& db_;
};

}  // namespace kavro::service
