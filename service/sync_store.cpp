/*
 * Checks and writes uploaded rows and reads them back for downloads. A domain upload is checked
 * whole, turned into pending rows without the lock, and then written batch by batch, each batch
 * under a new stamp from the user's last_stamp. Downloads pick rows by that stamp and not by
 * updated_at, which decides whether an incoming row may replace the stored one. Focus uploads end
 * with the effort records, settled inside the final batch. Apart from write_in_batches, the
 * private helpers that touch the database take no lock, so their callers must hold it.
 */
#include "sync_store.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "clock.h"
#include "json_input.h"

namespace kavro::service {

using nlohmann::json;

namespace {

int64_t updated_ms(const json& row) {
  const auto it = row.find("updated_at");
  return it != row.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

constexpr std::string_view kEffortCollection = "effort_records";
constexpr std::string_view kEventCollection = "focus_items";

// Rows of one wire key, or an error naming what is wrong.
Result<const json*> rows_of(const json& body, std::string_view wire_key) {
  const auto it = body.find(wire_key);
  // Null and absent both give a null pointer, which upload skips; an empty array gives a pointer
  // to it. For effort records that difference decides whether focus_settlements appears in the
  // reply.
  if (it == body.end() || it->is_null()) return nullptr;
  if (!it->is_array()) return fail("同步数据格式错误：" + std::string(wire_key) + " 必须是数组");
  for (const auto& row : *it) {
    if (!row.is_object()) return fail("同步数据格式错误：" + std::string(wire_key) + " 中有不是对象的记录");
    if (!row_id(row)) return fail("同步数据格式错误：" + std::string(wire_key) + " 中有缺少 id 的记录");
    // What is stored here every client must be able to download and keep.
    if (json_depth(row, kMaxRowDepth) > kMaxRowDepth)
      return fail("同步数据格式错误：" + std::string(wire_key) + " 中有嵌套过深的记录");
  }
  return &*it;
}

}  // namespace

// Text ids are returned as sent, surrounding spaces included; blank ones count as missing.
// Integers become their digits, so the number 42 and the text "42" name the same row. Fractions,
// booleans and null give nullopt.
std::optional<std::string> row_id(const json& row) {
  const auto it = row.find("id");
  if (it == row.end()) return std::nullopt;
  if (it->is_string()) {
    const auto& s = it->get_ref<const std::string&>();
    if (s.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    return s;
  }
  // Clients hold numbers as doubles: an integer id must read back exactly.
  constexpr uint64_t kMaxSafe = (uint64_t{1} << 53) - 1;
  // Must come before the next test, which is true for unsigned values too and reads them as
  // int64_t, where a huge one would wrap. The limit is 9007199254740991, so 9007199254740992 is
  // refused.
  if (it->is_number_unsigned()) return it->get<uint64_t>() <= kMaxSafe ? std::optional(it->dump()) : std::nullopt;
  if (it->is_number_integer()) {
    const int64_t id = it->get<int64_t>();
    return id >= -static_cast<int64_t>(kMaxSafe) && id <= static_cast<int64_t>(kMaxSafe) ? std::optional(it->dump()) : std::nullopt;
  }
  return std::nullopt;
}

void normalise_row(json& row) {
  row.erase("_pending");
  row.erase("_received_at");
  for (const char* field : {"updated_at", "created_at"}) {
    const auto it = row.find(field);
    if (it == row.end()) continue;
    std::optional<int64_t> ms;
    // A double holds integers exactly up to 2^53, far above present-day times in milliseconds.
    if (it->is_number()) ms = millis_from_number(it->get<double>());
    else if (it->is_string()) ms = millis_from_text(it->get<std::string>());
    *it = ms && *ms > 0 ? *ms : 0;
  }
}

// Takes the clock or one past the last stamp, whichever is larger, so a user's stamps rise even
// when the clock stands still or goes back: with last_stamp 1005, now 1000 gives 1006 and now 2000
// gives 2000.
int64_t SyncStore::next_stamp(const std::string& user_id, int64_t now) {
  auto st = db_.prepare("UPDATE users SET last_stamp = max(?, last_stamp + 1) WHERE id = ? RETURNING last_stamp");
  st.bind(1, now).bind(2, user_id);
  if (!st.step()) throw DatabaseError("unknown user");
  return st.int_at(0);
}

// Unlike next_stamp it may return the same value twice. It also stores the value: with last_stamp
// 1005 and now 2000 it leaves 2000, so a write in the same millisecond gets 2001 and is not
// missed.
int64_t SyncStore::high_water(const std::string& user_id, int64_t now) {
  auto st = db_.prepare("UPDATE users SET last_stamp = max(?, last_stamp) WHERE id = ? RETURNING last_stamp");
  st.bind(1, now).bind(2, user_id);
  if (!st.step()) throw DatabaseError("unknown user");
  return st.int_at(0);
}

// Callers must have checked the id with row_id, since the result is dereferenced here unchecked.
// Normalising comes first so that the time and the text are taken from the cleaned row.
// `collection` is kept as a view, so its characters must outlive the pending row.
SyncStore::PendingRow SyncStore::pending_row(std::string_view collection, json row, bool merge_fields) {
  normalise_row(row);
  PendingRow pending;
  pending.collection = collection;
  pending.id = *row_id(row);
  pending.updated_at = updated_ms(row);
  // nlohmann::json sorts object keys, so a resend with its fields in another order gives the same
  // text and store_row can tell that nothing changed.
  pending.text = row.dump();
  pending.merge_fields = merge_fields;
  return pending;
}

void SyncStore::write_in_batches(const std::string& user_id, const std::vector<PendingRow>& rows, int64_t now,
                                 const std::function<void(int64_t)>& last) {
  size_t next = 0;
  // Runs at least once: a focus upload without rows still needs `last` to build its account.
  do {
    // Each batch its own transaction, the lock released between: one large
    // upload never holds up everyone else for its whole length.
    auto lock = db_.lock();
    Transaction tx(db_);
    const int64_t stamp = next_stamp(user_id, now);
    size_t bytes = 0;
    const size_t first = next;
    // Size is tested before a row is added, so the row that crosses kBatchBytes still joins the
    // batch and a single huge row cannot stall the loop.
    while (next < rows.size() && next - first < kBatchRows && bytes < kBatchBytes) {
      bytes += rows[next].text.size();
      store_row(user_id, rows[next++], stamp);
    }
    // Called before the commit, so what `last` writes belongs to the same transaction as the final
    // batch.
    if (next == rows.size() && last) last(stamp);
    tx.commit();
  } while (next < rows.size());
}

bool SyncStore::store_row(const std::string& user_id, const PendingRow& row, int64_t stamp) {
  auto find = db_.prepare("SELECT updated_at, body FROM rows WHERE user_id = ? AND collection = ? AND id = ?");
  find.bind(1, user_id).bind(2, row.collection).bind(3, row.id);
  std::string text = row.text;
  if (find.step()) {
    if (row.updated_at < find.int_at(0)) return false;  // older write: the stored row stays
    const std::string stored_text = find.text_at(1);
    if (row.merge_fields) {
      // Only some event fields travel; the others written by other clients stay.
      json merged = json::parse(stored_text);
      // Merges top-level keys: a nested object is replaced whole, and a key sent as null
      // overwrites the stored value.
      merged.update(json::parse(row.text));
      text = merged.dump();
    }
    // Keeping the old stamp also means that clients past it do not download the row again.
    if (text == stored_text) return false;  // a retry changes nothing
  }
  auto put = db_.prepare(
      "INSERT INTO rows (user_id, collection, id, updated_at, server_ms, body) VALUES (?, ?, ?, ?, ?, ?) "
      "ON CONFLICT(user_id, collection, id) DO UPDATE SET updated_at = excluded.updated_at, "
      "server_ms = excluded.server_ms, body = excluded.body");
  put.bind(1, user_id).bind(2, row.collection).bind(3, row.id).bind(4, row.updated_at).bind(5, stamp).bind(6, text);
  put.step();
  return true;
}

// Expects the lock and an open transaction. Rows are stored as they settle, so an id that appears
// twice in one upload finds its first entry and gets the same delta.
json SyncStore::settle_efforts(const std::string& user_id, const json& records, int64_t stamp, int64_t now) {
  json settlements = json::array();
  for (auto row : records) {
    normalise_row(row);
    const std::string id = *row_id(row);
    auto find = db_.prepare("SELECT body FROM rows WHERE user_id = ? AND collection = ? AND id = ?");
    find.bind(1, user_id).bind(2, kEffortCollection).bind(3, id);
    int64_t delta;
    if (find.step()) {
      // Settled before: the same answer again, never a second credit.
      const json stored = json::parse(find.text_at(0));
      delta = stored.value("delta", json(0)).is_number_integer() ? stored["delta"].get<int64_t>() : 0;
    } else {
      // The record's own amounts are claims: what it settles to comes from the session.
      const Settlement settled = effort_.settle(user_id, id, now);
      delta = settled.delta;
      row["delta"] = delta;
      row["duration_seconds"] = settled.seconds;
      row["strict_mode"] = settled.strict;
      if (!settled.day.empty()) row["earned_date"] = settled.day;
      auto put = db_.prepare(
          "INSERT INTO rows (user_id, collection, id, updated_at, server_ms, body) VALUES (?, ?, ?, ?, ?, ?)");
      put.bind(1, user_id).bind(2, kEffortCollection).bind(3, id).bind(4, updated_ms(row)).bind(5, stamp)
          .bind(6, row.dump());
      put.step();
    }
    settlements.push_back({{"id", id}, {"delta", delta}});
  }
  return settlements;
}

Result<json> SyncStore::upload(const std::string& user_id, const SyncDomain& domain, const json& body,
                               int64_t now) {
  if (!body.is_object()) return fail("同步数据格式错误：请求体必须是对象");
  std::vector<std::pair<const SyncCollection*, const json*>> parts;
  for (const auto& c : domain.collections) {
    auto rows = rows_of(body, c.wire_key);
    if (!rows) return std::unexpected(rows.error());
    if (*rows) parts.emplace_back(&c, *rows);
  }

  // Everything but the SQL happens before the lock.
  std::vector<PendingRow> pending;
  const json* efforts = nullptr;
  for (const auto& [c, rows] : parts) {
    if (c->collection == kEffortCollection) {
      efforts = rows;  // settled last, against the sessions written before
      continue;
    }
    for (const auto& row : *rows) pending.push_back(pending_row(c->collection, row, c->collection == kEventCollection));
  }
  json reply = json::object();
  write_in_batches(user_id, pending, now, [&](int64_t stamp) {
    if (domain.name != "focus") return;
    // Settling comes before reading the account, so the account in the reply is taken after this
    // upload's settlements.
    json settlements = efforts ? settle_efforts(user_id, *efforts, stamp, now) : json::array();
    json account = effort_.account(user_id, now);
    if (efforts) account["focus_settlements"] = std::move(settlements);
    reply["effort_account"] = std::move(account);
  });
  return reply;
}

void SyncStore::append_rows_since(std::string& out, const std::string& user_id, std::string_view collection,
                                  std::optional<int64_t> cursor) {
  // Strictly greater, because rows stamped at the cursor were already there for the download that
  // handed it out.
  auto st = db_.prepare(
      "SELECT body FROM rows WHERE user_id = ? AND collection = ? AND server_ms > ? ORDER BY server_ms, id");
  st.bind(1, user_id).bind(2, collection).bind(3, cursor.value_or(0));
  out.push_back('[');
  bool first = true;
  while (st.step()) {
    if (!first) out.push_back(',');
    first = false;
    out.append(st.text_at(0));
  }
  out.push_back(']');
}

json SyncStore::rows_since(const std::string& user_id, std::string_view collection, std::optional<int64_t> cursor) {
  std::string text;
  append_rows_since(text, user_id, collection, cursor);
  return json::parse(text);
}

std::string SyncStore::download(const std::string& user_id, const SyncDomain& domain,
                                std::optional<int64_t> cursor, int64_t now) {
  auto lock = db_.lock();
  // The rows and the high-water stamp are read under one lock, so no write can slip between them
  // and be skipped by the next download.
  Transaction tx(db_);
  std::string reply = "{";
  for (const auto& c : domain.collections) {
    reply.append(json(std::string(c.wire_key)).dump()).push_back(':');
    append_rows_since(reply, user_id, c.collection, cursor);
    // A comma after each collection is right because last_sync_timestamp follows the loop.
    reply.push_back(',');
  }
  // Every later write gets a stamp above this, so the next download sees it.
  reply.append(R"("last_sync_timestamp":)").append(std::to_string(high_water(user_id, now)));
  reply.append(R"(,"sync_time":)").append(json(iso_utc(now)).dump());
  if (domain.name == "focus") reply.append(R"(,"effort_account":)").append(effort_.account(user_id, now).dump());
  reply.push_back('}');
  tx.commit();
  return reply;
}

json SyncStore::effort_account(const std::string& user_id, int64_t now) {
  auto lock = db_.lock();
  return effort_.account(user_id, now);
}

Result<json> SyncStore::redeem_skin(const std::string& user_id, const std::string& event_uuid,
                                    const std::string& skin_type, const std::string& skin_id, int64_t now) {
  // Held until the account is read, so no other caller's change under this lock comes between the
  // redemption and the reply.
  auto lock = db_.lock();
  if (auto r = effort_.redeem(user_id, event_uuid, skin_type, skin_id); !r) return std::unexpected(r.error());
  return json{{"account", effort_.account(user_id, now)}};
}

Result<json> SyncStore::equip_skin(const std::string& user_id, const std::string& skin_type,
                                   const std::string& skin_id, int64_t now) {
  auto lock = db_.lock();
  if (auto r = effort_.equip(user_id, skin_type, skin_id); !r) return std::unexpected(r.error());
  // The account itself, where redeem_skin wraps it under `account`.
  return effort_.account(user_id, now);
}

// A list of the wrong type refuses the whole upload before any write, but a broken row costs only
// itself: with two good rows and one bad, two go on to be stored and `errors` has one entry.
Result<json> SyncStore::upload_fruit(const std::string& user_id, const json& body, int64_t now) {
  if (!body.is_object()) return fail("水果数据格式错误：请求体必须是对象");
  static const std::pair<const char*, const char*> kParts[] = {
      {"fruit_collection_records", "fruit_id"}, {"fruit_recipe_cards", "recipe_id"}};
  for (const auto& [key, _] : kParts) {
    const auto it = body.find(key);
    if (it != body.end() && !it->is_null() && !it->is_array())
      return fail(std::string("水果数据格式错误：") + key + " 必须是数组");
  }
  json errors = json::array();
  std::vector<PendingRow> pending;
  for (const auto& [key, required] : kParts) {
    const auto it = body.find(key);
    if (it == body.end() || it->is_null()) continue;
    for (const auto& row : *it) {
      const auto id = row.is_object() ? row_id(row) : std::nullopt;
      const auto ref = row.is_object() ? row.find(required) : row.end();
      // `id` is tested first: for a row that is no object it is empty, so the later tests, which
      // need an object, are not reached.
      if (!id || ref == row.end() || !ref->is_string() || ref->get_ref<const std::string&>().empty() ||
          json_depth(row, kMaxRowDepth) > kMaxRowDepth) {
        errors.push_back(std::string(key) + " 记录缺少 id 或 " + required);
        continue;
      }
      pending.push_back(pending_row(key, row, false));
    }
  }
  write_in_batches(user_id, pending, now);
  return json{{"errors", errors}};
}

json SyncStore::download_fruit(const std::string& user_id, std::optional<int64_t> cursor, int64_t now) {
  auto lock = db_.lock();
  Transaction tx(db_);
  json reply{{"fruit_collection_records", rows_since(user_id, "fruit_collection_records", cursor)},
             {"fruit_recipe_cards", rows_since(user_id, "fruit_recipe_cards", cursor)}};
  reply["last_sync_timestamp"] = high_water(user_id, now);
  tx.commit();
  return reply;
}

}  // namespace kavro::service
