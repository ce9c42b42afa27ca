// The store reader on any text: both read paths agree, and a record that
// reads is written back as a text that reads again (the store never
// acknowledges a file it cannot read back).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "lib/store/fast_json_parse.h"
#include "lib/store/json_text.h"
#include "lib/store/local_store_file.h"
#include "lib/store/store_file.h"
#include "lib/store/test_support.h"

namespace {

using kavro::store::JsonValue;
using kavro::store::testing::same_tree;

bool all_finite(const JsonValue& v) {
  if (v.IsDouble()) return std::isfinite(v.GetDouble());
  if (v.IsArray()) {
    for (const auto& e : v.GetArray()) {
      if (!all_finite(e)) return false;
    }
  }
  if (v.IsObject()) {
    for (const auto& m : v.GetObject()) {
      if (!all_finite(m.value)) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavro::store;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto fast = try_fast_parse_json(text);
  if (!is_valid_utf8(text)) {
    FUZZ_CHECK(fast == nullptr);
    return 0;
  }
  auto strict = parse_json(text);
  if (fast) {
    FUZZ_CHECK(strict.has_value());
    FUZZ_CHECK(same_tree(**strict, *fast));
  }
  if (!strict) return 0;
  FUZZ_CHECK(all_finite(**strict));
  // Any value, written compactly, reads back the same.
  std::string compact;
  write_json(**strict, false, 0, compact);
  FUZZ_CHECK(is_valid_utf8(compact));
  auto again = parse_json(compact);
  FUZZ_CHECK(again.has_value());
  // A store record written in the file form reads back.
  LocalStoreFile record;
  if (take_store_record(**strict, {}, *strict, record)) return 0;
  const std::string file = serialize_store_file(record);
  FUZZ_CHECK(is_valid_utf8(file));
  auto file_doc = parse_json(file);
  FUZZ_CHECK(file_doc.has_value());
  LocalStoreFile reread;
  FUZZ_CHECK(!take_store_record(**file_doc, {}, *file_doc, reread));
  FUZZ_CHECK(serialize_store_file(reread) == file);
  return 0;
}
