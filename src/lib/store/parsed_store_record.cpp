/*
 * Checks a simdjson-parsed record field by field and writes it in file form without building a
 * tree. read_parsed_store_record hands each member to take_parsed_field and gives up at the first
 * refusal. The record it returns holds simdjson elements, which point into the parse, so the parse
 * must stay alive until the write is done. ParsedRecordWrite starts on `data` when constructed;
 * ready() or write() then covers the other values, and zeros_ gathers what all of them hold, so
 * its verdict counts only after the last one.
 */
#include "lib/store/parsed_store_record.h"

#include <array>
#include <limits>

#include "lib/store/fast_json_parse.h"

namespace kavro::store {
namespace {

// Each field as take_store_record wants it; false for anything it refuses.
bool take_parsed_field(std::string_view key, simdjson::dom::element v, ParsedStoreRecord& out) {
  using simdjson::dom::element_type;
  if (key == "version") {
    // The bound makes the cast lossless: 4294967295 is taken, 4294967296 comes back empty and the
    // record is refused.
    auto n = parsed_unsigned(v, std::numeric_limits<std::uint32_t>::max());
    if (n) out.version = static_cast<std::uint32_t>(*n);
    return n.has_value();
  }
  if (key == "data") {
    out.data = v;
    return true;
  }
  if (key == "outbox") {
    // Stored before the type is known; a false return makes the caller drop `out` whole.
    out.outbox = v;
    return v.is_array();
  }
  if (key == "updatedAt") {
    // Above the signed range simdjson says UINT64; the tree refuses those.
    if (v.type() != element_type::INT64) return false;
    out.updated_at = v.get_int64().value_unsafe();
    return true;
  }
  if (key == "revision") {
    auto n = parsed_unsigned(v, std::numeric_limits<std::uint64_t>::max());
    if (n) out.revision = *n;
    return n.has_value();
  }
  if (key == "cursors") {
    if (!v.is_object()) return false;
    const simdjson::dom::object cursors = v.get_object().value_unsafe();
    // Names may repeat here, unlike the record's own keys, so this assigns rather than inserts.
    for (simdjson::dom::key_value_pair m : cursors) {
      auto n = parsed_unsigned(m.value, std::numeric_limits<std::uint64_t>::max());
      if (!n) return false;
      out.cursors[std::string(m.key)] = *n;  // the last of a repeated key wins
    }
    return true;
  }
  if (key == "auxiliary") {
    out.auxiliary = v;
    return v.is_object();
  }
  return true;  // other keys are not part of the record
}

}  // namespace

std::optional<std::uint64_t> parsed_unsigned(simdjson::dom::element v, std::uint64_t max) {
  using simdjson::dom::element_type;
  std::uint64_t n = 0;
  // simdjson gives INT64 to integers that fit the signed range and UINT64 to larger ones, so both
  // are read; 2.0 is a double and is refused.
  if (v.type() == element_type::INT64) {
    const std::int64_t i = v.get_int64().value_unsafe();
    if (i < 0) return std::nullopt;
    n = static_cast<std::uint64_t>(i);
  } else if (v.type() == element_type::UINT64) {
    n = v.get_uint64().value_unsafe();
  } else {
    return std::nullopt;
  }
  if (n > max) return std::nullopt;
  return n;
}

std::optional<ParsedStoreRecord> read_parsed_store_record(simdjson::dom::element value) {
  if (!value.is_object()) return std::nullopt;
  std::array<bool, kStoreRecordKeys.size()> seen{};
  ParsedStoreRecord out;
  const simdjson::dom::object object = value.get_object().value_unsafe();
  for (simdjson::dom::key_value_pair m : object) {
    for (size_t k = 0; k < kStoreRecordKeys.size(); ++k) {
      if (m.key != kStoreRecordKeys[k]) continue;
      if (seen[k]) return std::nullopt;
      seen[k] = true;
    }
    if (!take_parsed_field(m.key, m.value, out)) return std::nullopt;
  }
  for (size_t k = 0; k < kRequiredStoreRecordKeys; ++k) {
    if (!seen[k]) return std::nullopt;
  }
  return out;
}

// Members are built in declaration order, so zeros_ exists before data_ahead_ is given it, and is
// destroyed after it.
ParsedRecordWrite::ParsedRecordWrite(const ParsedStoreRecord& record)
    : record_(record), data_ahead_(record.data, true, 1, zeros_) {}

bool ParsedRecordWrite::ready() {
  // The values' text is thrown away: only the zeros they hold count here.
  std::string scratch;
  JsonWriter out(scratch);
  // Without parts written ahead, `data` is written here, or its zeros would be missed.
  if (!data_ahead_.wait()) out.value(record_.data, true, 1, zeros_);
  out.value(record_.outbox, true, 1, zeros_);
  if (record_.auxiliary) out.value(*record_.auxiliary, true, 1, zeros_);
  return !zeros_.negative;
}

Result<bool> ParsedRecordWrite::write(FileSystem& fs, const std::filesystem::path& path, std::uint64_t revision,
                                      std::int64_t updated_at, RevisionCache* cache) {
  return write_file_form(fs, path, revision, cache, [&](JsonWriter& out) {
    out.use(data_ahead_);
    const StoreRecordHead head{record_.version, updated_at, revision, record_.cursors};
    serialize_store_record(head, true, out, [&](RecordValue which) {
      switch (which) {
        case RecordValue::Data: out.value(record_.data, true, 1, zeros_); break;
        case RecordValue::Outbox: out.value(record_.outbox, true, 1, zeros_); break;
        case RecordValue::Auxiliary:
          if (record_.auxiliary) {
            out.value(*record_.auxiliary, true, 1, zeros_);
          } else {
            out.raw("{}");
          }
          break;
      }
    });
    // Asked last, since a negative zero may sit in the value written last.
    return !zeros_.negative;
  });
}

}  // namespace kavro::store
