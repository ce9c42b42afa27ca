/*
 * Keeps settings and reminders in two tables, both written by an upsert that lets the newer
 * timestamp win. Writers then read the row back under the same lock, so the caller learns what is
 * stored, whether or not its own write took effect.
 */
#include "settings_store.h"

#include <nlohmann/json.hpp>

#include "crypto.h"

namespace kavro::service {

using nlohmann::json;

json SettingsStore::list(const std::string& user_id) {
  auto lock = db_.lock();
  auto st = db_.prepare("SELECT key, value, updated_at FROM settings WHERE user_id = ? ORDER BY key");
  st.bind(1, user_id);
  json out = json::array();
  while (st.step()) out.push_back({{"key", st.text_at(0)}, {"value", st.text_at(1)}, {"updatedAt", st.int_at(2)}});
  return out;
}

// With 200 stored, an update stamped 150 matches the conflict but fails the WHERE, so the row
// stays and the reply carries the stored value and 200. An update stamped 200 replaces the value,
// so a repeated request is harmless.
json SettingsStore::apply(const std::string& user_id, const std::string& key, const std::string& value,
                          int64_t updated_at) {
  auto lock = db_.lock();
  auto put = db_.prepare(
      "INSERT INTO settings (user_id, key, value, updated_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT(user_id, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at "
      "WHERE excluded.updated_at >= settings.updated_at");
  put.bind(1, user_id).bind(2, key).bind(3, value).bind(4, updated_at);
  put.step();
  // This row exists in either case: the statement above inserted it, updated it or left a newer
  // one.
  auto st = db_.prepare("SELECT value, updated_at FROM settings WHERE user_id = ? AND key = ?");
  st.bind(1, user_id).bind(2, key);
  st.step();
  return {{"key", key}, {"value", st.text_at(0)}, {"updatedAt", st.int_at(1)}};
}

json SettingsStore::reminders(const std::string& user_id, const std::string& target_type) {
  auto lock = db_.lock();
  auto st = db_.prepare(
      "SELECT id, target_type, target_id, title, config, updated_at FROM reminders WHERE user_id = ? "
      "AND (? = '' OR target_type = ?) ORDER BY updated_at, id");
  // The type is bound twice: an empty one makes the first test true and returns reminders of every
  // type.
  st.bind(1, user_id).bind(2, target_type).bind(3, target_type);
  json items = json::array();
  while (st.step()) {
    items.push_back({{"id", st.text_at(0)},
                     {"target_type", st.text_at(1)},
                     {"target_id", st.text_at(2)},
                     {"title", st.text_at(3)},
                     {"schedule_config", json::parse(st.text_at(4))},
                     {"updated_at", st.int_at(5)}});
  }
  return items;
}

json SettingsStore::rebuild_reminder(const std::string& user_id, const std::string& target_type,
                                     const std::string& target_id, const std::string& title, const json& config,
                                     int64_t updated_at) {
  auto lock = db_.lock();
  auto put = db_.prepare(
      "INSERT INTO reminders (user_id, target_type, target_id, id, title, config, updated_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(user_id, target_type, target_id) DO UPDATE SET "
      "title = excluded.title, config = excluded.config, updated_at = excluded.updated_at "
      "WHERE excluded.updated_at >= reminders.updated_at");
  // The random id counts only for a new row. On a conflict the update leaves the id column alone,
  // so a target keeps its first id through later rebuilds. The configuration is stored as JSON
  // text, which `reminders` parses again.
  put.bind(1, user_id).bind(2, target_type).bind(3, target_id).bind(4, "r" + random_hex(8)).bind(5, title)
      .bind(6, config.dump()).bind(7, updated_at);
  put.step();
  // Reads the id back because the one generated above is dropped when the target already had a
  // row.
  auto st = db_.prepare("SELECT id FROM reminders WHERE user_id = ? AND target_type = ? AND target_id = ?");
  st.bind(1, user_id).bind(2, target_type).bind(3, target_id);
  st.step();
  return {{"id", st.text_at(0)}};
}

}  // namespace kavro::service
