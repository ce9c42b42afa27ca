/*
 * Holds the parsed route to the tree route: the same bytes for what it accepts, a refusal for what
 * the tree must decide, and a declined write for negative zeros. tree_file_form gives the expected
 * text in memory, tree_file and parsed_file write real files, and all three use the same fixed
 * revision and time so that their results can be compared byte for byte. The large texts are built
 * in code to reach the writing in parts.
 */
#include "lib/store/parsed_store_record.h"

#include <gtest/gtest.h>

#include <string>

#include "lib/store/fast_json_parse.h"
#include "lib/store/json_text.h"
#include "lib/store/local_store_file.h"
#include "lib/store/store_file.h"
#include "lib/store/test_support.h"

namespace kavro::store {
namespace {

using testing::read_bytes;
using testing::TempDir;

// Both routes replace the record's own values with these: the case that carries revision 3 and
// updatedAt 5 must still be stored with 7 and 11.
constexpr std::uint64_t kRevision = 7;
constexpr std::int64_t kUpdatedAt = 11;

// The file form the tree writes, all on this thread.
std::string tree_file_form(std::string_view text) {
  auto doc = parse_json(text);
  EXPECT_TRUE(doc) << doc.error().message;
  if (!doc) return {};
  LocalStoreFile record;
  // A returned fault means failure, so false is the good answer here. The record takes its values
  // out of the document and shares its ownership through the second *doc.
  EXPECT_FALSE(take_store_record(**doc, {}, *doc, record));
  record.revision = kRevision;
  record.updated_at = kUpdatedAt;
  return serialize_store_file(record);
}

// The file the tree route writes, large values in parts written ahead.
std::string tree_file(std::string_view text, const std::filesystem::path& path) {
  auto doc = parse_json(text);
  EXPECT_TRUE(doc);
  if (!doc) return {};
  LocalStoreFile record;
  EXPECT_FALSE(take_store_record(**doc, {}, *doc, record));
  record.revision = kRevision;
  record.updated_at = kUpdatedAt;
  auto ahead = prewrite_store_data(record);
  EXPECT_TRUE(write_store_file(posix_file_system(), path, record, nullptr, ahead.get()));
  return read_bytes(path);
}

// What the parsed route answers for the write, and the file's bytes after it.
std::pair<bool, std::string> parsed_file(std::string_view text, const std::filesystem::path& path) {
  auto parse = try_fast_parse_dom(text);
  EXPECT_TRUE(parse) << text.substr(0, 80);
  if (!parse) return {false, {}};
  // The record points into `parse`, and the write below refers to the record, so both must live
  // until the write has finished.
  auto record = read_parsed_store_record(parse->root);
  EXPECT_TRUE(record) << text.substr(0, 80);
  if (!record) return {false, {}};
  ParsedRecordWrite write(*record);
  auto done = write.write(posix_file_system(), path, kRevision, kUpdatedAt, nullptr);
  EXPECT_TRUE(done) << done.error().message;
  // The flag is false both for an error and for a write declined because of a negative zero; the
  // expectation above tells the two apart.
  return {done && *done, read_bytes(path)};
}

// Collections of records with their keys out of order, a keyed collection
// and scalars beside them: enough items to be written in many parts.
std::string large_state() {
  std::string data = R"({"todos":[)";
  for (int i = 0; i < 3000; ++i) {
    if (i) data += ',';
    // For i = 1 this gives title "任务 1 \"q\"", id "t1", done true and sort 1.5, with the keys
    // unsorted and escaped quotes in the text.
    data += R"({"title":"任务 )" + std::to_string(i) + R"( \"q\"","id":"t)" + std::to_string(i) +
            R"(","done":)" + (i % 2 ? "true" : "false") + R"(,"sort":)" + std::to_string(i) + R"(.5,"tags":["b","a"],"repeat":{"w":[1,3],"a":null}})";
  }
  data += R"(],"empty":[],"schema":4,"notes":{)";
  for (int i = 0; i < 2500; ++i) {
    if (i) data += ',';
    // The names count down, from n2500 at i = 0 to n1 at i = 2499, so they do not arrive in sorted
    // order.
    data += R"("n)" + std::to_string(2500 - i) + R"(":{"z":)" + std::to_string(i) + R"(,"a":"x"})";
  }
  data += R"(},"events":[)";
  for (int i = 0; i < 1500; ++i) {
    if (i) data += ',';
    // Items that are arrays rather than objects, each with a repeated key inside.
    data += R"([)" + std::to_string(i) + R"(,{"k":"v","k":"w"}])";
  }
  data += "]}";
  return R"({"outbox":[{"op":"put","at":1}],"version":2,"auxiliary":{"b":[1],"a":{}},"data":)" + data +
         R"(,"cursors":{"todo@2":4,"a":1}})";
}

// Two collections whose items split into parts exactly where the first ends.
std::string aligned_state() {
  std::string data = "{";
  for (const char* name : {"a", "b"}) {
    // `data` starts as the single character "{", so the size test puts a comma before "b" but not
    // before "a".
    data += std::string(data.size() > 1 ? "," : "") + "\"" + name + "\":[";
    for (int i = 0; i < 2048; ++i) data += std::string(i ? "," : "") + R"({"y":1,"x":")" + std::to_string(i) + "\"}";
    data += "]";
  }
  return R"({"version":2,"outbox":[],"data":)" + data + "}}";
}

TEST(ParsedStoreRecord, WritesTheSameFileAsTheTree) {
  // The bare -0 among the numbers is an integer, not a negative zero double, so it must not stop
  // the write. 1e-400 is too small for a double and becomes a positive zero, which is fine too.
  const std::string cases[] = {
      R"({"version":2,"data":null,"outbox":[]})",
      // Keys out of order at every level, repeated keys (the last one counts).
      R"({"version":3,"data":{"b":1,"a":{"y":[1,2,{"q":true,"p":null}],"x":"s"},"b":2},"outbox":[{"z":1,"a":2}],)"
      R"("updatedAt":5,"revision":3,"cursors":{"t@2":4,"a":1,"t@2":9},"auxiliary":{"k":[],"j":{}}})",
      R"({"data":{"s":"q\"b\\n\n\t\u0001\u001f 中文 😀 \u00e9 \/ \u007f"},"outbox":[],"version":2})",
      // Integers of every width, doubles (zeros among them) and their shortest texts.
      R"({"version":2,"outbox":[],"data":[0,-0,1.5,-2.25e-7,1e21,123456789012345678,18446744073709551615,)"
      R"(-9223372036854775808,5e-324,1e-400,0.0,0e5,2.0,1E2,0.1]})",
      R"({"version":2,"outbox":[],"data":{"":{"":[[[[{}]]]]}},"unknown":[1]})",
      large_state(),
      aligned_state(),
  };
  TempDir tmp;
  for (const auto& text : cases) {
    const std::string expected = tree_file_form(text);
    // The two routes write to separate files, so neither can pass on bytes the other left. The
    // messages are cut to 80 characters because the built states are very long.
    EXPECT_EQ(tree_file(text, tmp.path() / "tree.json"), expected) << text.substr(0, 80);
    auto [written, bytes] = parsed_file(text, tmp.path() / "parsed.json");
    // parsed.json is reused from case to case, so a declined write would leave the previous case's
    // bytes there.
    EXPECT_TRUE(written) << text.substr(0, 80);
    EXPECT_EQ(bytes, expected) << text.substr(0, 80);
  }
}

TEST(ParsedStoreRecord, LeavesAnythingUnusualToTheTree) {
  // All of these are valid JSON, so the refusal must come from the record reader and not the
  // parser. Two sit one past a limit: 4294967296 for version and 9223372036854775808 for
  // updatedAt. Version 2.0 is refused for being a double, though its value is whole.
  const std::string refused[] = {
      R"([2,null,[]])",
      R"({"version":2,"version":2,"data":null,"outbox":[]})",
      R"({"version":2.0,"data":null,"outbox":[]})",
      R"({"version":-1,"data":null,"outbox":[]})",
      R"({"version":4294967296,"data":null,"outbox":[]})",
      R"({"version":2,"outbox":[]})",
      R"({"version":2,"data":null})",
      R"({"version":2,"data":null,"outbox":{}})",
      R"({"version":2,"data":null,"outbox":[],"updatedAt":9223372036854775808})",
      R"({"version":2,"data":null,"outbox":[],"updatedAt":1.5})",
      R"({"version":2,"data":null,"outbox":[],"revision":-1})",
      R"({"version":2,"data":null,"outbox":[],"cursors":{"a":-1}})",
      R"({"version":2,"data":null,"outbox":[],"cursors":[]})",
      R"({"version":2,"data":null,"outbox":[],"auxiliary":[]})",
  };
  for (const auto& text : refused) {
    auto parse = try_fast_parse_dom(text);
    ASSERT_TRUE(parse) << text;
    EXPECT_FALSE(read_parsed_store_record(parse->root)) << text;
  }
  // The other side of those limits: the largest version and revision are taken, and updatedAt,
  // being signed, may be negative.
  auto plain = try_fast_parse_dom(R"({"version":4294967295,"data":null,"outbox":[],"updatedAt":-5,"revision":18446744073709551615})");
  ASSERT_TRUE(plain);
  auto record = read_parsed_store_record(plain->root);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->version, 4294967295u);
  EXPECT_EQ(record->updated_at, -5);
  EXPECT_EQ(record->revision, 18446744073709551615u);
}

// A negative zero double is left to the strict reader; the parsed route
// must notice it wherever it is, and leave nothing behind. Every other
// number it writes as the tree does, the ones the strict reader follows
// only by their value included.
TEST(ParsedStoreRecord, NegativeZeroesAreNoticedAndOtherNumbersWrittenAsTheTreeWrites) {
  // 400 ones alone are beyond the range of a double, but with e-300 the value is about 1.1e99 and
  // must be written as usual.
  const std::string long_integer(400, '1');
  // `values` is the rest of the record after its version; `written` is what both ready() and
  // write() must answer. -1e-400 counts as a negative zero because it underflows to one, while
  // "0e400" in quotes is a string and no number at all.
  const struct {
    std::string values;
    bool written;
  } cases[] = {
      {R"("data":[-0.0],"outbox":[])", false},
      {R"("data":[1,{"a":-1e-400}],"outbox":[])", false},
      {R"("data":null,"outbox":[],"auxiliary":{"x":-0.0})", false},
      {R"("data":[-0e400],"outbox":[])", false},
      {R"("data":[0.0,0e5,1e-400,"0e400",0e400,0E+401,-0],"outbox":[])", true},
      {R"("data":[)" + long_integer + "e-300," + long_integer + R"(.5e-300],"outbox":[])", true},
      {R"("data":null,"outbox":[],"unknown":0e400)", true},
      {R"("data":null,"outbox":[],"unknown":[)" + long_integer + "e-300]", true},
  };
  TempDir tmp;
  const auto path = tmp.path() / "sync-data-z.json";
  for (const auto& c : cases) {
    // Put back for each case, so that a declined write can be seen to leave the file alone even
    // after a case that replaced it.
    testing::write_bytes(path, "before");
    const std::string text = R"({"version":2,)" + c.values + "}";
    auto parse = try_fast_parse_dom(text);
    ASSERT_TRUE(parse) << text;
    auto record = read_parsed_store_record(parse->root);
    ASSERT_TRUE(record) << text;
    // Asked of a separate object, so that the write below has to find the zeros by itself, without
    // ready() having run first.
    EXPECT_EQ(ParsedRecordWrite(*record).ready(), c.written) << text;
    ParsedRecordWrite write(*record);
    auto done = write.write(posix_file_system(), path, kRevision, kUpdatedAt, nullptr);
    // Declining is not an error: the result holds a value, and that value is false.
    ASSERT_TRUE(done) << done.error().message;
    EXPECT_EQ(*done, c.written) << text;
    EXPECT_EQ(read_bytes(path), c.written ? tree_file_form(text) : "before") << text;
    // No temporary file may remain, whether the write went through or was declined.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp")) << text;
  }
}

}  // namespace
}  // namespace kavro::store
