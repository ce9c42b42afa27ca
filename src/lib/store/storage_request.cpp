/*
 * Turns the raw arguments text of a storage command into a StorageRequestRecord. A State request
 * is first tried through a simdjson parse; whatever that path declines falls through to the tree
 * path, which also words the errors. There shape_of gives the ordered field list, take_request
 * matches an object or an array against it, and take_field checks and moves each value. The record
 * carries the owner of the parsed memory along with the values, so it can outlive the call.
 */
#include "lib/store/storage_request.h"

#include <array>
#include <limits>
#include <vector>

#include "lib/core/command.h"
#include "lib/store/fast_json_parse.h"

namespace kavro::store {
namespace {

enum class FieldKind { Text, Record, Revision, Any };

struct Field {
  std::string_view name;
  FieldKind kind;
};

// The order of fields matters: in the array form element i is read as fields[i], and missing
// fields are reported in this order.
struct RequestShape {
  std::string_view type_name;
  std::vector<Field> fields;
};

RequestShape shape_of(RequestKind kind) {
  switch (kind) {
    case RequestKind::Plain: return {"StorageRequest", {{"userId", FieldKind::Text}}};
    case RequestKind::State:
      return {"StorageStateRequest",
              {{"userId", FieldKind::Text}, {"state", FieldKind::Record}, {"expectedRevision", FieldKind::Revision}}};
    case RequestKind::Data: return {"StorageSaveRequest", {{"userId", FieldKind::Text}, {"data", FieldKind::Any}}};
    case RequestKind::Outbox: return {"StorageOutboxRequest", {{"userId", FieldKind::Text}, {"item", FieldKind::Any}}};
  }
  return {};
}

// Works on a copy, so the caller can go on using its own path for faults about the whole request.
JsonPath child(const JsonPath& path, size_t index) {
  JsonPath p = path;
  p.push_back(index);
  return p;
}

// Checks one field and moves it into `out`; a fault on failure.
std::optional<JsonFault> take_field(const Field& field, JsonValue& v, const JsonPath& path,
                                    StorageRequestRecord& out) {
  switch (field.kind) {
    case FieldKind::Text:
      if (!v.IsString()) {
        return JsonFault{"invalid type for `" + std::string(field.name) + "`: expected a string, found " +
                             std::string(json_type_name(v)),
                         path};
      }
      out.user_id.assign(as_view(v));
      return std::nullopt;
    case FieldKind::Record: return take_store_record(v, path, out.arena, out.state);
    case FieldKind::Revision: {
      std::string reason;
      auto n = read_unsigned(v, field.name, std::numeric_limits<std::uint64_t>::max(), "an unsigned 64-bit integer",
                             reason);
      if (!n) return JsonFault{reason, path};
      out.expected_revision = *n;
      return std::nullopt;
    }
    // Swap takes the value without copying it. Its contents stay in the document's memory, which
    // is why out.arena has to be set.
    case FieldKind::Any: out.value.Swap(v); return std::nullopt;
  }
  return std::nullopt;
}

std::optional<JsonFault> take_request(const RequestShape& shape, JsonValue& v, const JsonPath& path,
                                      StorageRequestRecord& out) {
  const size_t count = shape.fields.size();
  // Elements are checked before the length, so a wrong type wins over a wrong count. For State,
  // [1] faults on `userId`, while ["u"] passes that check and gives "invalid length 1, expected 3
  // values".
  if (v.IsArray()) {
    const size_t n = v.Size();
    for (size_t i = 0; i < n && i < count; ++i) {
      if (auto fault = take_field(shape.fields[i], v[static_cast<rapidjson::SizeType>(i)], child(path, i), out)) {
        return fault;
      }
    }
    if (n != count) {
      return JsonFault{"invalid length " + std::to_string(n) + ", expected " + std::to_string(count) +
                           " values for " + std::string(shape.type_name),
                       path, true};
    }
    return std::nullopt;
  }
  if (!v.IsObject()) {
    return JsonFault{"invalid type: expected " + std::string(shape.type_name) + ", found " +
                         std::string(json_type_name(v)),
                     path};
  }
  // Indexed by position in the shape, not in the object; it catches repeats in the loop and gaps
  // after it.
  std::vector<bool> seen(count, false);
  size_t index = 0;
  for (auto& m : v.GetObject()) {
    for (size_t k = 0; k < count; ++k) {
      // A member that matches no field is skipped without a fault, but it still advances index, so
      // the path of a later fault counts it.
      if (as_view(m.name) != shape.fields[k].name) continue;
      // Tested before the value is looked at: a second `userId` is a fault even when it equals the
      // first.
      if (seen[k]) return JsonFault{"duplicate field `" + std::string(shape.fields[k].name) + "`", child(path, index)};
      seen[k] = true;
      if (auto fault = take_field(shape.fields[k], m.value, child(path, index), out)) return fault;
    }
    ++index;
  }
  for (size_t k = 0; k < count; ++k) {
    if (!seen[k]) return JsonFault{"missing field `" + std::string(shape.fields[k].name) + "`", path, true};
  }
  return std::nullopt;
}

// {"input":{"userId":…,"state":…,"expectedRevision":…}} with every key
// once and every value as the tree would take it; nullopt otherwise.
std::optional<StorageRequestRecord> read_parsed_state_request(std::string_view args_json) {
  std::optional<FastParse> parse = try_fast_parse_dom(args_json);
  if (!parse || !parse->root.is_object()) return std::nullopt;
  simdjson::dom::element input;
  int inputs = 0;
  // value_unsafe does no error check of its own; the is_object test above is what makes it valid.
  const simdjson::dom::object root = parse->root.get_object().value_unsafe();
  for (simdjson::dom::key_value_pair m : root) {
    if (m.key == "input") {
      input = m.value;
      ++inputs;
    }
  }
  // The count is tested first, since input is set only when a key matched. Two "input" keys are
  // left to the tree path, where the last one wins.
  if (inputs != 1 || !input.is_object()) return std::nullopt;
  StorageRequestRecord out;
  bool user = false, state = false, revision = false;
  const simdjson::dom::object fields = input.get_object().value_unsafe();
  for (simdjson::dom::key_value_pair m : fields) {
    if (m.key == "userId") {
      // A repeated or mistyped field gives nullopt rather than a message, so the tree path reads
      // the text again and names the fault.
      if (user || !m.value.is_string()) return std::nullopt;
      out.user_id.assign(m.value.get_string().value_unsafe());
      user = true;
    } else if (m.key == "state") {
      if (state) return std::nullopt;
      out.parsed = read_parsed_store_record(m.value);
      if (!out.parsed) return std::nullopt;
      state = true;
    } else if (m.key == "expectedRevision") {
      auto n = parsed_unsigned(m.value, std::numeric_limits<std::uint64_t>::max());
      if (revision || !n) return std::nullopt;
      out.expected_revision = *n;
      revision = true;
    }
  }
  if (!user || !state || !revision) return std::nullopt;
  // The parsed state refers to memory owned by the parse, so that owner has to travel with the
  // record.
  out.parse = std::move(parse->keep);
  return out;
}

}  // namespace

Result<StorageRequestRecord> read_storage_request(std::string_view command, RequestKind kind,
                                                  std::string_view args_json, bool tree_only) {
  // A nullopt here is no error, only a request for the slower path.
  if (kind == RequestKind::State && !tree_only) {
    if (auto parsed = read_parsed_state_request(args_json)) return std::move(*parsed);
  }
  auto bad = [&](std::string reason) { return fail(invalid_args(command, "input", reason)); };
  Result<std::shared_ptr<JsonDocument>> doc = try_fast_parse_json(args_json);
  if (!*doc) {
    // The strict reader decides and names the fault.
    size_t bad_byte = 0;
    // Checked before the strict parse, so that bad bytes are reported as such, with their
    // position.
    if (!is_valid_utf8(args_json, &bad_byte)) {
      return bad("invalid UTF-8" + position_text(args_json, bad_byte));
    }
    doc = parse_json(args_json);
    if (!doc) return bad(doc.error().message);
  }
  JsonValue& root = **doc;
  if (!root.IsObject()) return bad("invalid type: expected an arguments object, found " + std::string(json_type_name(root)));
  // Of a repeated key the last one counts, as in any JSON object read here.
  JsonValue* input = nullptr;
  // Counts all members, not only matching ones: in {"a":1,"input":{}} it becomes 1, and fault
  // paths start from there so they can be located in the whole arguments text.
  size_t input_index = 0;
  size_t index = 0;
  for (auto& m : root.GetObject()) {
    if (as_view(m.name) == "input") {
      input = &m.value;
      input_index = index;
    }
    ++index;
  }
  if (!input) return fail(invalid_args(command, "input", missing_key_reason(command, "input")));
  StorageRequestRecord out;
  // Set before take_request, because take_field passes out.arena on to take_store_record.
  out.arena = *doc;
  if (auto fault = take_request(shape_of(kind), *input, {input_index}, out)) {
    return bad(describe_fault(args_json, *fault));
  }
  return out;
}

}  // namespace kavro::store
