/*
 * Answers the viewer's two commands by turning file listings and file texts into JSON replies. The
 * list is built as text, entry by entry; a read checks its arguments first, then hands both to
 * read_storage. Any failure on the way ends the command with that step's message.
 */
#include "debug_storage/debug_storage_commands.h"

#include <nlohmann/json.hpp>

#include "debug_storage/storage_listing.h"

namespace kavro::debug_storage {

namespace {

using nlohmann::json;

constexpr std::string_view kRead = "debug_storage_read";

// Words a wrong value for the error text: 3 becomes "integer `3`", while arrays and objects are
// named without their content.
std::string type_of(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "boolean `" + value.dump() + "`";
    case json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case json::value_t::array: return "sequence";
    case json::value_t::object: return "map";
    default: return "value";
  }
}

// A missing key and a value that is not a string get different messages; null counts as the
// second.
Result<std::string> text_argument(const json& args, std::string_view key) {
  const auto it = args.find(key);
  if (it == args.end()) return fail(invalid_args(kRead, key, missing_key_reason(kRead, key)));
  if (!it->is_string()) return fail(invalid_args(kRead, key, "invalid type: " + type_of(*it) + ", expected a string"));
  return it->get<std::string>();
}

}  // namespace

CommandReply debug_storage_list(const AppPaths& paths) {
  auto entries = list_storage(paths);
  if (!entries) return CommandReply::failure(entries.error().message);
  std::string out = "[";
  for (const StorageEntry& e : *entries) {
    // A size above 1 means an entry already follows the opening bracket.
    if (out.size() > 1) out.push_back(',');
    out += "{\"source\":" + json_quote(e.source) + ",\"key\":" + json_quote(e.key) +
           ",\"size\":" + std::to_string(e.size) + "}";
  }
  out.push_back(']');
  return CommandReply::value(std::move(out));
}

CommandReply debug_storage_read(const AppPaths& paths, std::string_view args_json) {
  json args;
  try {
    // Empty input counts as an object without keys, so it fails below as a missing source.
    args = json::parse(args_json.empty() ? std::string_view("{}") : args_json);
  } catch (const json::exception& e) {
    // Text that does not parse is reported under source, the first argument read.
    return CommandReply::failure(invalid_args(kRead, "source", e.what()));
  }
  // Valid JSON of another type, such as [], is treated as an empty object too.
  if (!args.is_object()) args = json::object();
  auto source = text_argument(args, "source");
  if (!source) return CommandReply::failure(source.error().message);
  auto key = text_argument(args, "key");
  if (!key) return CommandReply::failure(key.error().message);
  auto text = read_storage(paths, *source, *key);
  if (!text) return CommandReply::failure(text.error().message);
  return CommandReply::value(json_quote(*text));
}

}  // namespace kavro::debug_storage
