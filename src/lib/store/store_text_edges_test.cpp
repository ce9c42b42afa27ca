// Texts that JavaScript writes and a careless reader gets wrong: halves of
// surrogate pairs, numbers at the edges of double, empty keys. Every record
// the store acknowledges must read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "lib/store/fast_json_parse.h"
#include "lib/store/json_text.h"
#include "lib/store/local_store_file.h"
#include "lib/store/storage_commands.h"
#include "lib/store/storage_lock.h"
#include "lib/store/store_file.h"
#include "lib/store/test_support.h"

namespace kavro::store {
namespace {

struct Store {
  testing::TempDir tmp;
  testing::FaultFileSystem fs;
  StorageLock lock;
  RevisionCache cache;
  StoreEnv env{fs, lock, cache, tmp.path() / "data"};

  CommandReply save(const std::string& data_json) {
    return run_storage_command(StorageCommand::SaveSnapshot, env,
                               R"({"input":{"userId":"u1","data":)" + data_json + "}}");
  }
  CommandReply load() { return run_storage_command(StorageCommand::LoadSnapshot, env, R"({"input":{"userId":"u1"}})"); }
};

const std::string kReplacement = "\xEF\xBF\xBD";
const std::string kGrin = "\xF0\x9F\x98\x80";

TEST(StoreText, LoneSurrogatesAreSavedAsReplacementCharacters) {
  const struct {
    std::string escaped, expected;
  } cases[] = {
      {R"(\ude00)", kReplacement},                     // the second half of an emoji alone
      {R"(\ud83d)", kReplacement},                     // the first half at the end of the text
      {R"(\ud83dx)", kReplacement + "x"},
      {R"(\ud83d\u0041)", kReplacement + "A"},
      {R"(\ude00\ud83d)", kReplacement + kReplacement},  // a pair in the wrong order
      {R"(\ud83d\ud83d\ude00)", kReplacement + kGrin},
      {R"(\ud83d\ude00)", kGrin},                      // a whole pair stays
      {R"(\\ud800)", R"(\ud800)"},                     // an escaped backslash, no escape
  };
  for (const auto& c : cases) {
    Store store;
    // An escaped pair elsewhere in the text sends it to the strict reader.
    const CommandReply saved = store.save(R"({"a":"\ud83d\ude00","t":")" + c.escaped + R"("})");
    ASSERT_TRUE(saved.ok) << c.escaped << ": " << saved.json;
    const CommandReply loaded = store.load();
    ASSERT_TRUE(loaded.ok) << c.escaped << ": " << loaded.json;
    EXPECT_EQ(loaded.json, R"({"a":")" + kGrin + R"(","t":")" + json_quote(c.expected).substr(1) + "}") << c.escaped;
    const std::string file = testing::read_bytes(store.env.data_dir / store_file_name("u1"));
    EXPECT_TRUE(is_valid_utf8(file)) << c.escaped;
  }
}

// The value each reader gives: an integer, a double (bit for bit) or an error.
TEST(StoreText, NumbersReadExactlyOnBothPaths) {
  const std::string zeros(400, '0');
  const std::string ones(400, '1');
  const struct {
    std::string text;
    bool ok;
    double value;
  } cases[] = {
      {"0." + zeros, true, 0.0},
      {"0." + zeros + "1e401", true, 1.0},
      {"0e107", true, 0.0},
      // Numbers the reader cannot follow digit by digit read by their value:
      // zeros with long exponents, integer parts of 309 digits or more.
      {"0e400", true, 0.0},
      {"0e3088", true, 0.0},
      {"-0.0E+400", true, -0.0},
      {ones + "e-300", true, 1.111111111111111e+99},
      {"-" + ones + ".5e-300", true, -1.111111111111111e+99},
      {"17976931348623157" + std::string(292, '0'), true, 1.7976931348623157e308},
      {std::string(309, '1'), true, 1.1111111111111112e+308},
      {std::string(309, '9'), false, 0},
      {ones + "e-10", false, 0},
      {"1e-400", true, 0.0},
      {"-1e-400", true, -0.0},
      {"4.9e-324", true, 4.9e-324},
      {"1.7976931348623157e308", true, 1.7976931348623157e308},
      {"0.1", true, 0.1},
      {"123456789012345678901234567890", true, 123456789012345678901234567890.0},
      {"2e308", false, 0},
      {"-2e308", false, 0},
      {"1" + zeros, false, 0},
      {"1e999999999999", false, 0},
  };
  for (const auto& c : cases) {
    const std::string text = "[" + c.text + "]";
    auto strict = parse_json(text);
    ASSERT_EQ(bool(strict), c.ok) << c.text << (strict ? "" : ": " + strict.error().message);
    auto fast = try_fast_parse_json(text);
    if (!c.ok) {
      EXPECT_EQ(fast, nullptr) << c.text;
      EXPECT_EQ(strict.error().message, "Number too big to be stored in double at line 1 column 2") << c.text;
      continue;
    }
    const JsonValue& v = (**strict)[0];
    ASSERT_TRUE(v.IsDouble()) << c.text;
    const double read = v.GetDouble();
    EXPECT_EQ(std::memcmp(&c.value, &read, sizeof(double)), 0) << c.text << " read as " << read;
    if (fast) {
      const double f = (*fast)[0].GetDouble();
      EXPECT_EQ(std::memcmp(&f, &read, sizeof(double)), 0) << c.text;
    }
  }
  // Past such a number, one beyond double is still found where it stands.
  auto beyond = parse_json("[0e400,\n 1e400]");
  ASSERT_FALSE(beyond);
  EXPECT_EQ(beyond.error().message, "Number too big to be stored in double at line 2 column 2");
  // Integers keep their width.
  auto ints = parse_json("[-0,18446744073709551615,-9223372036854775808,-9223372036854775809]");
  ASSERT_TRUE(ints);
  EXPECT_TRUE((**ints)[0].IsInt64() && !(**ints)[0].IsDouble());
  EXPECT_EQ((**ints)[1].GetUint64(), 18446744073709551615u);
  EXPECT_EQ((**ints)[2].GetInt64(), INT64_MIN);
  EXPECT_TRUE((**ints)[3].IsDouble());
}

// Text inside strings never counts as a number, however it looks, and is
// kept as it is when the numbers around it are read by their value.
TEST(StoreText, NumberLikeTextInStringsIsText) {
  const std::string ones(400, '1');
  const std::string texts[] = {R"(["570f1556-e21f-42d2-8c52-3e1054bbc576"])", R"({"id":"12e456-x","n":1.5})",
                               R"(["a 1e400 b",1e100,0.01e310])", R"(["0e105a7c",0.0,0e3,"c 0e400"])",
                               R"(["570f1556-0e1054bbc576",0.0e400])", R"(["\"0e400",0e400,"0e400\\",")" + ones + R"("])",
                               R"({"0e400":0e400,")" + ones + R"(e-300":)" + ones + "e-300}"};
  for (const std::string& text : texts) {
    auto strict = parse_json(text);
    ASSERT_TRUE(strict) << text << ": " << strict.error().message;
    auto fast = try_fast_parse_json(text);
    ASSERT_NE(fast, nullptr) << text;
    EXPECT_TRUE(testing::same_tree(**strict, *fast)) << text;
  }
  auto strings = parse_json(R"(["\"0e400",0e400,"0e400\\"])");
  ASSERT_TRUE(strings);
  EXPECT_STREQ((**strings)[0].GetString(), "\"0e400");
  EXPECT_STREQ((**strings)[2].GetString(), "0e400\\");
}

TEST(StoreText, NumbersThatCannotBeStoredAreRefusedNotWritten) {
  Store store;
  ASSERT_TRUE(store.save(R"({"x":1})").ok);
  const std::string before = testing::read_bytes(store.env.data_dir / store_file_name("u1"));
  for (const std::string bad : {"2e308", "-1e400"}) {
    const CommandReply r = store.save(R"({"x":)" + bad + "}");
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_NE(r.json.find("Number too big"), std::string::npos) << r.json;
  }
  EXPECT_EQ(testing::read_bytes(store.env.data_dir / store_file_name("u1")), before);
  // The long fraction with an escaped pair that once took the host down.
  const CommandReply long_fraction = store.save(R"({"a":"\ud83d\ude00","x":0.)" + std::string(349, '0') + "}");
  ASSERT_TRUE(long_fraction.ok) << long_fraction.json;
  const CommandReply loaded = store.load();
  ASSERT_TRUE(loaded.ok) << loaded.json;
  EXPECT_EQ(loaded.json, R"({"a":")" + kGrin + R"(","x":0.0})");
}

TEST(StoreText, EmptyKeysAreWritten) {
  Store store;
  ASSERT_TRUE(store.save(R"({"":1,"b":{"":[]}})").ok);
  const CommandReply loaded = store.load();
  ASSERT_TRUE(loaded.ok) << loaded.json;
  EXPECT_EQ(loaded.json, R"({"":1,"b":{"":[]}})");
}

}  // namespace
}  // namespace kavro::store
