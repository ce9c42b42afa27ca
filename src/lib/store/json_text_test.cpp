#include "lib/store/json_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lib/core/command.h"
#include "lib/store/fast_json_parse.h"
#include "lib/store/local_store_file.h"
#include "lib/store/store_file.h"
#include "lib/store/test_support.h"

namespace kavro::store {
namespace {

using testing::same_tree;

std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

std::string large_record_text();

// Many siblings: their values are converted later and on several threads.
TEST(FastParse, LargeContainersGiveTheSameTree) {
  const std::string big = large_record_text();
  auto strict = parse_json(big);
  ASSERT_TRUE(strict);
  auto fast = try_fast_parse_json(big);
  ASSERT_NE(fast, nullptr);
  EXPECT_TRUE(same_tree(**strict, *fast));
  // The depth limit holds inside those later values too.
  std::string wide = "[";
  for (int i = 0; i < 300; ++i) wide += "[],";
  EXPECT_NE(try_fast_parse_json(wide + nested(127) + "]"), nullptr);
  EXPECT_EQ(try_fast_parse_json(wide + nested(128) + "]"), nullptr);
  EXPECT_FALSE(parse_json(wide + nested(128) + "]"));
}

TEST(FastParse, AgreesWithTheStrictReaderOrStepsAside) {
  const std::string cases[] = {
      // Numbers at the edges of the integer widths and of double.
      "[0,-0,-0.0,0.0,1,-1,2.0,1e2,1E-2,-2147483648,4294967295,4294967296]",
      "[9223372036854775807,9223372036854775808,-9223372036854775808,-9223372036854775809]",
      "[18446744073709551615,18446744073709551616,123456789012345678901234567890]",
      "[1e308,1e309,-1e400,1e-400,2.2250738585072011e-308,4.9e-324,0.1,0.30000000000000004]",
      "[3.14159265358979323846264338327950288419716939937510582097494459230781640628620899]",
      "[1.00000000000000011102230246251565404236316680908203125,7.2057594037927933e16]",
      "[01]", "[1.]", "[.5]", "[-]", "[+1]", "[1e]", "[0x10]", "[NaN]", "[Infinity]",
      // Strings: escapes, NUL, surrogates, controls, invalid UTF-8.
      R"(["a\"b\\c\/d\b\f\n\r\t","\u0000x","\u00e9\u4e2d","😀"])",
      R"(["\ud83d\ude00","\ud800","\udc00","\ud800x","\ud800\u0041","\uDBFF\uDFFF"])",
      std::string("[\"a\tb\"]"), std::string("[\"a\nb\"]"), std::string("[\"a\x01\"]"),
      std::string("[\"\xC3\x28\"]"), std::string("[\"\xED\xA0\x80\"]"), std::string("[\"\xF4\x90\x80\x80\"]"),
      std::string("[\"\xC0\xAF\"]"), std::string("[1]\0", 4), std::string("[\"a\0b\"]", 7),
      // Objects: repeated keys, order, empties, whitespace.
      R"({"b":1,"a":2,"b":3,"":{},"c":[],"d":null,"e":true,"f":false})",
      " \t\r\n{ \"a\" : [ 1 , { } ] } \t\r\n", "{\"a\":1}\f", "{\"a\":1} x", "{\"a\":1}{}", "{\"a\" 1}",
      "[1,]", "{\"a\":1,}", "[1 2]", "{1:2}", "", " ", "nul", "[true,false,null]", "\"text\"", "7",
      "\xEF\xBB\xBF{}",
      // The depth limit: 128 levels pass, 129 do not.
      nested(127), nested(128), nested(129), nested(2000),
  };
  for (const auto& text : cases) {
    auto strict = is_valid_utf8(text) ? parse_json(text) : fail("invalid UTF-8");
    auto fast = try_fast_parse_json(text);
    if (!strict) {
      EXPECT_EQ(fast, nullptr) << "accepted what the strict reader refuses: " << text;
    } else if (fast) {
      EXPECT_TRUE(same_tree(**strict, *fast)) << "different values: " << text;
    }
  }
  // The usual case does take the fast way.
  EXPECT_NE(try_fast_parse_json(R"({"a":[1,2.5,"x",{"b":null}]})"), nullptr);
}

// Each byte that needs escaping, and some that do not, at every offset of
// the sixteen- and eight-byte scans.
TEST(WriteJsonString, EscapesAtEveryOffset) {
  const std::string specials[] = {"\"", "\\", "\n", std::string(1, '\0'), "\x01", "\x1f", "\x7f", "/", "\xC3\xA9", " "};
  for (const auto& special : specials) {
    for (size_t at = 0; at < 40; ++at) {
      const std::string text = std::string(at, 'a') + special + std::string(40 - at, 'b');
      std::string out;
      write_json_string(text, out);
      EXPECT_EQ(out, json_quote(text)) << "offset " << at;  // the plain byte-at-a-time form
    }
  }
}

// A record whose `data` is large enough to be written in parts, with what
// the part boundaries must get right: repeated and unsorted keys at every
// level, empty containers and scalars among the items, escapes, multi-byte
// characters, deeper values.
std::string large_record_text() {
  // The first "zeta" loses to the second.
  std::string data = "{\"zeta\":[\"lost\",[[\"deep\"]]],\"zeta\":[";
  for (int i = 0; i < 9000; ++i) {
    if (i) data += ',';
    data += "{\"t\":\"任务 " + std::to_string(i) + " \\\"q\\\" \\u0001\",\"id\":" + std::to_string(i) +
            ",\"w\":" + std::to_string(i) + ".25,\"a\":{\"y\":[1,{\"k\":2,\"b\":[]}],\"x\":{}},\"id\":-" +
            std::to_string(i) + ",\"e\":[]}";
    if (i % 1000 == 0) data += ",[],{},\"s\",7,null";
  }
  data += "],\"alpha\":{";
  for (int i = 0; i < 9000; ++i) {
    if (i) data += ',';
    data += "\"k" + std::to_string(9000 - i) + "\":[" + std::to_string(i) + ",\"é\"]";
  }
  data += ",\"k5\":\"repeated\"},\"mid\":\"plain\",\"empty\":[],\"n\":1.5}";
  return R"({"version":2,"data":)" + data + R"(,"outbox":[{"b":1,"a":2}],"updatedAt":5,"revision":3,)" +
         R"("cursors":{"x":1},"auxiliary":{"z":[],"a":{}}})";
}

// Where two long texts first differ (npos when equal); cheaper to report
// than a diff of megabytes.
size_t first_difference(const std::string& a, const std::string& b) {
  if (a == b) return std::string::npos;
  const auto [i, j] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<size_t>(i - a.begin());
}

LocalStoreFile parse_record(const std::string& text) {
  auto doc = parse_json(text);
  EXPECT_TRUE(doc);
  LocalStoreFile record;
  EXPECT_FALSE(take_store_record(**doc, {}, *doc, record));
  return record;
}

TEST(WriteStoreFile, ALargeRecordWrittenInPartsIsTheSameText) {
  const LocalStoreFile record = parse_record(large_record_text());
  const std::string expected = serialize_store_file(record);
  ASSERT_GT(expected.size(), 2u << 20);  // several chunks and parts
  EXPECT_EQ(expected.find("lost"), std::string::npos);
  testing::TempDir tmp;
  const auto path = tmp.path() / "sync-data-big.json";
  RevisionCache cache;
  ASSERT_TRUE(write_store_file(posix_file_system(), path, record, &cache));
  EXPECT_EQ(first_difference(testing::read_bytes(path), expected), std::string::npos);
  // The hash kept while streaming is the hash of the bytes on disk.
  EXPECT_EQ(cache.lookup(path, testing::read_bytes(path)), std::optional<std::uint64_t>(3));
  EXPECT_EQ(read_store_revision(posix_file_system(), path, &cache).value(), 3u);
  // Written ahead, then used.
  auto ahead = prewrite_store_data(record);
  cache.forget(path);
  ASSERT_TRUE(write_store_file(posix_file_system(), path, record, &cache, ahead.get()));
  EXPECT_EQ(first_difference(testing::read_bytes(path), expected), std::string::npos);
  EXPECT_EQ(cache.lookup(path, testing::read_bytes(path)), std::optional<std::uint64_t>(3));
  // Written ahead and dropped unused: nothing is left waiting.
  { auto unused = prewrite_store_data(record); }
}

TEST(WriteStoreFile, AFailureMidStreamLeavesThePreviousFile) {
  testing::TempDir tmp;
  const auto path = tmp.path() / "sync-data-mid.json";
  ASSERT_TRUE(write_store_file(posix_file_system(), path, new_store_record(1)));
  const std::string before = testing::read_bytes(path);
  const LocalStoreFile record = parse_record(large_record_text());
  for (int passed : {1, 2}) {
    testing::FaultFileSystem fs;
    fs.fail_at = testing::Step::Write;
    fs.writes_before_fault = passed;
    fs.err = ENOSPC;
    auto ahead = prewrite_store_data(record);
    auto r = write_store_file(fs, path, record, nullptr, ahead.get());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "写入本地数据失败: No space left on device (os error 28)");
    EXPECT_EQ(testing::read_bytes(path), before);
  }
}

}  // namespace
}  // namespace kavro::store
