// Synced rows of every user: last-writer-wins upserts stamped with per-user
// change stamps (ms), downloads by cursor, effort settlement for the focus
// domain, and the fruit collections that use the same pattern. Rows are
// checked and serialised before the database lock is taken; an upload is
// then written in transactions of bounded size, the lock released between
// them so other users' requests go on. Any thread.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database.h"
#include "effort_ledger.h"
#include "lib/core/error.h"
#include "sync_domains.h"

namespace kavro::service {

class SyncStore {
 public:
  // One transaction of an upload holds at most this many rows or bytes.
  static constexpr size_t kBatchRows = 250;
  static constexpr size_t kBatchBytes = 256 << 10;

  explicit SyncStore(Database& db) : db_(db), effort_(db) {}

  // Reply data of a domain upload; an error (answered 400) leaves nothing written.
  // A service that stops part-way keeps the batches written so far; the client,
  // without a reply, sends the same rows again, which the >= rule makes harmless.
  Result<nlohmann::json> upload(const std::string& user_id, const SyncDomain& domain,
                                const nlohmann::json& body, int64_t now);
  // Reply data of a domain download, as JSON text: rows stamped after `cursor`
  // (all without one), spliced from their stored text.
  std::string download(const std::string& user_id, const SyncDomain& domain,
                          std::optional<int64_t> cursor, int64_t now);

  // Fruit records and cards: broken rows are listed in `errors`, the rest stored.
  Result<nlohmann::json> upload_fruit(const std::string& user_id, const nlohmann::json& body, int64_t now);
  nlohmann::json download_fruit(const std::string& user_id, std::optional<int64_t> cursor, int64_t now);

  nlohmann::json effort_account(const std::string& user_id, int64_t now);
  Result<nlohmann::json> redeem_skin(const std::string& user_id, const std::string& event_uuid,
                                     const std::string& skin_type, const std::string& skin_id, int64_t now);
  Result<nlohmann::json> equip_skin(const std::string& user_id, const std::string& skin_type,
                                    const std::string& skin_id, int64_t now);

 private:
  // A normalised row ready to write: its text is made before the lock.
  struct PendingRow {
    std::string_view collection;
    std::string id;
    int64_t updated_at = 0;
    std::string text;
    bool merge_fields = false;  // laid over the stored row instead of replacing it
  };
  static PendingRow pending_row(std::string_view collection, nlohmann::json row, bool merge_fields);
  // Writes the rows in bounded transactions; `last` runs in the final one (after every row).
  void write_in_batches(const std::string& user_id, const std::vector<PendingRow>& rows, int64_t now,
                        const std::function<void(int64_t stamp)>& last = nullptr);

  int64_t next_stamp(const std::string& user_id, int64_t now);
  int64_t high_water(const std::string& user_id, int64_t now);
  // Upserts one row; false when the stored row stays.
  bool store_row(const std::string& user_id, const PendingRow& row, int64_t stamp);
  // Rows of `collection` stamped after `cursor` (all without one), as a JSON
  // array appended to `out`; stored bodies are JSON this store wrote.
  void append_rows_since(std::string& out, const std::string& user_id, std::string_view collection,
                         std::optional<int64_t> cursor);
  // The same rows parsed (small replies that are built as trees).
  nlohmann::json rows_since(const std::string& user_id, std::string_view collection, std::optional<int64_t> cursor);
  nlohmann::json settle_efforts(const std::string& user_id, const nlohmann::json& records, int64_t stamp,
                                int64_t now);

  Database& db_;
  EffortLedger effort_;
};

// The text key of a row's `id` (a non-empty text or a number), or nullopt.
std::optional<std::string> row_id(const nlohmann::json& row);
// Drops local-only fields and rewrites `updated_at`/`created_at` as ms
// (seconds and date texts converted; unreadable or negative values become 0).
void normalise_row(nlohmann::json& row);

}  // namespace kavro::service
