/*
 * Turns a parsed JSON value into a store record and writes a record back as JSON text. Reading
 * goes through take_store_record, which accepts an object or a positional array, passes the known
 * values to take_field and replaces the caller's record only once the whole input has passed.
 * Large values are swapped out of the parsed tree rather than copied, so the record also holds the
 * arena they live in. Writing ends in the overload that fixes the key order and calls back for the
 * three large values.
 */
#include "lib/store/local_store_file.h"

#include <array>
#include <limits>

namespace kavro::store {
namespace {

std::string type_reason(std::string_view field, std::string_view expected, const JsonValue& found) {
  std::string r = "invalid type for `";
  r.append(field).append("`: expected ").append(expected).append(", found ").append(json_type_name(found));
  return r;
}

JsonPath child(const JsonPath& path, size_t index) {
  JsonPath p = path;
  p.push_back(index);
  return p;
}

// Checks one field's value and moves it into the record. Empty reason: fine.
std::string take_field(size_t key, JsonValue& v, LocalStoreFile& out) {
  std::string reason;
  switch (key) {
    case 0:
      // read_unsigned sets `reason` only on failure, so the shared return below serves both
      // outcomes. The limit keeps the narrowing cast lossless: 4294967296 is refused.
      if (auto n = read_unsigned(v, "version", std::numeric_limits<std::uint32_t>::max(), "an unsigned 32-bit integer", reason)) {
        out.version = static_cast<std::uint32_t>(*n);
      }
      break;
    case 1: out.data.Swap(v); break;
    case 2:
      if (!v.IsArray()) return type_reason("outbox", "an array", v);
      out.outbox.Swap(v);
      break;
    case 3:
      if (!v.IsNumber() || v.IsDouble()) return type_reason("updatedAt", "a signed 64-bit integer", v);
      // 9223372036854775808 ends here, being an integer that fits only the unsigned type; 5.0 is a
      // double and was already refused as a wrong type.
      if (!v.IsInt64()) return "invalid value for `updatedAt`: out of range for a signed 64-bit integer";
      out.updated_at = v.GetInt64();
      break;
    case 4:
      if (auto n = read_unsigned(v, "revision", std::numeric_limits<std::uint64_t>::max(), "an unsigned 64-bit integer", reason)) {
        out.revision = *n;
      }
      break;
    case 5: {
      if (!v.IsObject()) return type_reason("cursors", "an object", v);
      // Collected aside, so a bad entry leaves the record's cursors as they were. Even an entry
      // that a repeat would replace must be valid: {"x":1,"x":2} gives 2, {"x":-1,"x":2} fails.
      std::map<std::string, std::uint64_t> cursors;
      for (auto& m : v.GetObject()) {
        std::string name(as_view(m.name));
        auto n = read_unsigned(m.value, "cursors." + name, std::numeric_limits<std::uint64_t>::max(),
                               "an unsigned 64-bit integer", reason);
        if (!n) return reason;
        cursors[name] = *n;  // the last of a repeated key wins
      }
      out.cursors = std::move(cursors);
      break;
    }
    case 6:
      if (!v.IsObject()) return type_reason("auxiliary", "an object", v);
      out.auxiliary.Swap(v);
      break;
  }
  return reason;
}

}  // namespace

LocalStoreFile::LocalStoreFile() { arenas.push_back(std::make_shared<JsonDocument>()); }

LocalStoreFile new_store_record(std::int64_t updated_at) {
  LocalStoreFile r;
  r.updated_at = updated_at;
  return r;
}

std::optional<std::uint64_t> read_unsigned(const JsonValue& v, std::string_view field, std::uint64_t max,
                                           std::string_view width, std::string& reason) {
  if (!v.IsNumber() || v.IsDouble()) {
    reason = type_reason(field, width, v);
    return std::nullopt;
  }
  if (!v.IsUint64() || v.GetUint64() > max) {
    reason = "invalid value for `";
    reason.append(field).append("`: out of range for ").append(width);
    return std::nullopt;
  }
  return v.GetUint64();
}

std::optional<JsonFault> take_store_record(JsonValue& value, const JsonPath& path,
                                           const std::shared_ptr<JsonDocument>& arena, LocalStoreFile& out) {
  // A fault returns before `out` is assigned, so the caller's record stays whole, but `value` may
  // already have lost the fields swapped out of it.
  LocalStoreFile record;
  record.arenas.insert(record.arenas.begin(), arena);
  if (value.IsArray()) {
    const size_t n = value.Size();
    for (size_t i = 0; i < n && i < kStoreRecordKeys.size(); ++i) {
      // Position i is the key number take_field switches on. A bad element is reported before a
      // bad length; elements past the last key are counted but not examined.
      std::string reason = take_field(i, value[static_cast<rapidjson::SizeType>(i)], record);
      if (!reason.empty()) return JsonFault{reason, child(path, i)};
    }
    if (n < kRequiredStoreRecordKeys || n > kStoreRecordKeys.size()) {
      return JsonFault{"invalid length " + std::to_string(n) + ", expected 3 to 7 values for LocalStoreFile", path, true};
    }
  } else if (value.IsObject()) {
    std::array<bool, kStoreRecordKeys.size()> seen{};
    size_t index = 0;
    for (auto& m : value.GetObject()) {
      const std::string_view name = as_view(m.name);
      for (size_t k = 0; k < kStoreRecordKeys.size(); ++k) {
        if (name != kStoreRecordKeys[k]) continue;
        if (seen[k]) return JsonFault{"duplicate field `" + std::string(name) + "`", child(path, index)};
        seen[k] = true;
        std::string reason = take_field(k, m.value, record);
        if (!reason.empty()) return JsonFault{reason, child(path, index)};
      }
      // Unknown keys raise no fault but still count, because the path needs the member's position:
      // in {"x":0,"version":-1} the fault has index 1.
      ++index;
    }
    // The required keys must stay first in kStoreRecordKeys; later ones may be absent and keep a
    // fresh record's value.
    for (size_t k = 0; k < kRequiredStoreRecordKeys; ++k) {
      if (!seen[k]) return JsonFault{"missing field `" + std::string(kStoreRecordKeys[k]) + "`", path, true};
    }
  } else {
    return JsonFault{"invalid type: expected a LocalStoreFile object, found " + std::string(json_type_name(value)), path};
  }
  out = std::move(record);
  return std::nullopt;
}

std::string serialize_store_record(const LocalStoreFile& record, bool pretty) {
  std::string out;
  serialize_store_record(record, pretty, out);
  return out;
}

void serialize_store_record(const LocalStoreFile& record, bool pretty, std::string& out) {
  JsonWriter writer(out);
  serialize_store_record(record, pretty, writer);
}

void serialize_store_record(const LocalStoreFile& r, bool pretty, JsonWriter& out) {
  const StoreRecordHead head{r.version, r.updated_at, r.revision, r.cursors};
  serialize_store_record(head, pretty, out, [&](RecordValue which) {
    switch (which) {
      case RecordValue::Data: out.value(r.data, pretty, 1); break;
      case RecordValue::Outbox: out.value(r.outbox, pretty, 1); break;
      case RecordValue::Auxiliary: out.value(r.auxiliary, pretty, 1); break;
    }
  });
}

// `value` must write exactly one JSON value through `out` on each call, since its key is already
// written and a separator or brace follows.
void serialize_store_record(const StoreRecordHead& r, bool pretty, JsonWriter& out,
                            const std::function<void(RecordValue)>& value) {
  const std::string_view sep = pretty ? ",\n  " : ",";
  auto key = [&](std::string_view name, bool first) {
    out.raw(first ? (pretty ? "{\n  " : "{") : sep);
    out.raw("\"");
    // Written without escaping, which suits only fixed names; cursor names come from data and go
    // through string().
    out.raw(name);
    out.raw(pretty ? "\": " : "\":");
  };
  key("version", true);
  // The widening picks the unsigned overload; a 32-bit argument would be ambiguous between the
  // two.
  out.integer(std::uint64_t{r.version});
  key("data", false);
  value(RecordValue::Data);
  key("outbox", false);
  value(RecordValue::Outbox);
  key("updatedAt", false);
  out.integer(r.updated_at);
  key("revision", false);
  out.integer(r.revision);
  key("cursors", false);
  if (r.cursors.empty()) {
    out.raw("{}");
  } else {
    out.raw("{");
    bool first = true;
    for (const auto& [name, value] : r.cursors) {
      // Entries sit two levels deep, hence four spaces; compact output has a comma alone, as in
      // {"x":1,"y":2}.
      out.raw(first ? (pretty ? "\n    " : "") : (pretty ? ",\n    " : ","));
      first = false;
      out.string(name);
      out.raw(pretty ? ": " : ":");
      out.integer(value);
    }
    out.raw(pretty ? "\n  }" : "}");
  }
  key("auxiliary", false);
  value(RecordValue::Auxiliary);
  out.raw(pretty ? "\n}" : "}");
}

}  // namespace kavro::store
