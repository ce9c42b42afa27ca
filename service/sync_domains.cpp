/*
 * Ties each sync domain to its storage collections and to the body keys they travel under, and
 * finds a domain by name. Uploads and downloads both walk a domain's collections in the order of
 * this table, so moving an entry changes the order in which rows are checked, written and sent.
 */
#include "sync_domains.h"

namespace kavro::service {

const std::vector<SyncDomain>& sync_domains() {
  // Built once, on the first call, and not changed afterwards, so pointers into it stay valid. The
  // two names can differ: rows sent as event_items are stored under focus_items.
  static const std::vector<SyncDomain> kDomains = {
      {"task", {{"task_lists", "task_lists"}, {"task_items", "task_items"}}},
      {"tag", {{"tags", "tags"}}},
      {"event", {{"focus_items", "event_items"}, {"event_records", "event_records"}}},
      {"todo", {{"todos", "todos"}, {"todo_groups", "todo_groups"}, {"todo_execution_records", "todo_execution_records"}}},
      {"focus", {{"focus_sessions", "focus_sessions"}, {"focus_point_records", "focus_point_records"}, {"effort_records", "effort_records"}}},
      {"goal", {{"goals", "goals"}, {"plan_groups", "plan_groups"}, {"plans", "plans"}, {"plan_completion_records", "plan_completion_records"}}},
      {"water", {{"water_goals", "water_goals"}, {"water_records", "water_records"}}},
      {"weight", {{"weight_goals", "weight_goals"}, {"weight_records", "weight_records"}}},
      {"sleep", {{"sleep_goals", "sleep_goals"}, {"sleep_records", "sleep_records"}, {"sleep_naps", "sleep_naps"}}},
      {"countdown", {{"countdowns", "countdowns"}}},
      {"rewards", {{"reward_items", "reward_items"}, {"reward_redemptions", "reward_redemptions"}}},
      {"ledger", {{"ledger_books", "books"}, {"ledger_categories", "categories"}, {"ledger_records", "records"}, {"ledger_attachments", "attachments"}}},
      {"note", {{"note_groups", "groups"}, {"notes", "notes"}, {"note_images", "images"}, {"journal_reviews", "reviews"}}},
      {"period", {{"period_settings", "settings"}, {"period_records", "records"}}},
  };
  return kDomains;
}

// Returns a pointer into the static table, so callers do not own it.
const SyncDomain* find_sync_domain(std::string_view name) {
  for (const auto& d : sync_domains())
    if (d.name == name) return &d;
  return nullptr;
}

}  // namespace kavro::service
