// LocalStoreFile: the per-user store record, the same in the file, in
// storage_load_state's answer and in storage_save_state's `state`. The
// store never looks inside `data`, `outbox` items or `auxiliary` values.
// A record owns the parsed documents its values live in; one thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/store/json_text.h"

namespace kavro::store {

// The record's keys in record order (positional arrays use the same order);
// the first kRequiredStoreRecordKeys must be present.
inline constexpr std::array<std::string_view, 7> kStoreRecordKeys = {"version", "data", "outbox", "updatedAt",
                                                                    "revision", "cursors", "auxiliary"};
inline constexpr size_t kRequiredStoreRecordKeys = 3;

struct LocalStoreFile {
  std::uint32_t version = 2;
  JsonValue data;                     // any value, null included
  JsonValue outbox{rapidjson::kArrayType};
  std::int64_t updated_at = 0;        // "updatedAt", ms since the epoch
  std::uint64_t revision = 0;
  std::map<std::string, std::uint64_t> cursors;
  JsonValue auxiliary{rapidjson::kObjectType};

  // The documents that hold the values above; the first one also serves
  // as the allocator for growing `outbox`.
  std::vector<std::shared_ptr<JsonDocument>> arenas;

  LocalStoreFile();
  LocalStoreFile(LocalStoreFile&&) = default;
  LocalStoreFile& operator=(LocalStoreFile&&) = default;

  JsonDocument::AllocatorType& allocator() { return arenas.front()->GetAllocator(); }
};

// A record that has never been written: version 2, data null, revision 0,
// empty outbox, cursors and auxiliary, updatedAt as given.
LocalStoreFile new_store_record(std::int64_t updated_at);

// Reads a record from `value` (an object, or an array in key order),
// taking its values out of `value`. `path` locates `value` in its text for
// the fault's position. `arena` owns `value`.
std::optional<JsonFault> take_store_record(JsonValue& value, const JsonPath& path,
                                           const std::shared_ptr<JsonDocument>& arena, LocalStoreFile& out);

// The file form (two-space indent, no final newline) or the compact IPC form.
std::string serialize_store_record(const LocalStoreFile& record, bool pretty);
void serialize_store_record(const LocalStoreFile& record, bool pretty, std::string& out);
void serialize_store_record(const LocalStoreFile& record, bool pretty, JsonWriter& out);

// The record's form with the three free values written by `value`, for
// records whose values do not live in a tree (see parsed_store_record.h).
struct StoreRecordHead {
  std::uint32_t version;
  std::int64_t updated_at;
  std::uint64_t revision;
  const std::map<std::string, std::uint64_t>& cursors;
};
enum class RecordValue { Data, Outbox, Auxiliary };
void serialize_store_record(const StoreRecordHead& head, bool pretty, JsonWriter& out,
                            const std::function<void(RecordValue)>& value);

// Readers of the integer fields shared with the request records: an
// unsigned integer of at most `max`; nullopt with `reason` set otherwise.
std::optional<std::uint64_t> read_unsigned(const JsonValue& v, std::string_view field, std::uint64_t max,
                                           std::string_view width, std::string& reason);

}  // namespace kavro::store
