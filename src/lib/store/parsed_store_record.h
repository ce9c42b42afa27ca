// A storage_save_state record read straight from simdjson's parse of the
// arguments and written in file form without building a tree first: a save
// of the whole state is parsed and written again on every change, and the
// tree costs as much as the parse. Only the plain form the page sends is
// read this way; anything else is left to the tree, which decides and
// names the fault.
#pragma once

#include <simdjson.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lib/core/error.h"
#include "lib/store/file_system.h"
#include "lib/store/json_text.h"
#include "lib/store/store_file.h"

namespace kavro::store {

struct ParsedStoreRecord {
  std::uint32_t version = 2;
  simdjson::dom::element data;
  simdjson::dom::element outbox;
  std::optional<simdjson::dom::element> auxiliary;  // none: {}
  std::int64_t updated_at = 0;
  std::uint64_t revision = 0;
  std::map<std::string, std::uint64_t> cursors;
};

// An unsigned integer of at most `max` as read_unsigned reads it; nullopt
// for anything else.
std::optional<std::uint64_t> parsed_unsigned(simdjson::dom::element v, std::uint64_t max);

// The record in `value` as take_store_record reads it, when `value` is an
// object naming each key once and every field is as LocalStoreFile wants
// it; nullopt otherwise.
std::optional<ParsedStoreRecord> read_parsed_store_record(simdjson::dom::element value);

// A parsed record's file form, prepared while the stored file is read:
// `data` in parts on other threads, the rest when asked if it is ready.
// The record must outlive this.
class ParsedRecordWrite {
 public:
  explicit ParsedRecordWrite(const ParsedStoreRecord& record);
  ParsedRecordWrite(const ParsedRecordWrite&) = delete;
  ParsedRecordWrite& operator=(const ParsedRecordWrite&) = delete;

  // Waits until every value is written. False when they hold a negative
  // zero double, which only parse_json reads right (see ZeroDoubles).
  bool ready();
  // Replaces the file as write_store_file does, with the record's
  // revision and time replaced by the given ones, taking the parts of
  // `data` as they are done. False, with the stored file untouched, where
  // ready() would be false. Once only.
  Result<bool> write(FileSystem& fs, const std::filesystem::path& path, std::uint64_t revision,
                     std::int64_t updated_at, RevisionCache* cache);

 private:
  const ParsedStoreRecord& record_;
  ZeroDoubles zeros_;
  JsonPrewrite data_ahead_;
};

}  // namespace kavro::store
