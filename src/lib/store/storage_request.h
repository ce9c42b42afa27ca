// The request records under the "input" argument of the storage commands
// (StorageRequest, StorageStateRequest, StorageSaveRequest,
// StorageOutboxRequest), read from the raw arguments text. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "lib/core/error.h"
#include "lib/store/local_store_file.h"
#include "lib/store/parsed_store_record.h"

namespace kavro::store {

enum class RequestKind {
  Plain,   // StorageRequest: userId
  State,   // StorageStateRequest: userId, state, expectedRevision
  Data,    // StorageSaveRequest: userId, data
  Outbox,  // StorageOutboxRequest: userId, item
};

struct StorageRequestRecord {
  std::string user_id;
  LocalStoreFile state;                // State, read into a tree
  std::optional<ParsedStoreRecord> parsed;  // State, read without one (then `state` is empty)
  std::shared_ptr<const void> parse;   // owns `parsed`'s values
  std::uint64_t expected_revision = 0; // State
  JsonValue value;                     // Data: data; Outbox: item
  std::shared_ptr<JsonDocument> arena; // owns `value`
};

// Reads the "input" argument. The error is the whole invalid-argument text
// ("invalid args `input` for command ..."). A save's state in the plain
// form the page sends is read without a tree unless `tree_only`.
Result<StorageRequestRecord> read_storage_request(std::string_view command, RequestKind kind,
                                                  std::string_view args_json, bool tree_only = false);

}  // namespace kavro::store
