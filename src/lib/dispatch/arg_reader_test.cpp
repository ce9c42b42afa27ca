/*
 * Feeds JSON texts to the argument reader and compares the decoded value, or the whole error text,
 * with what is expected. Small inputs go through one helper, run, which scans and then asks for
 * one shape, so parse errors and shape errors meet in the same comparison. Separate tests cover
 * nesting depth, very many keys, records given as arrays and large values. Views hold spans into
 * the JSON text, so it stays in a named string wherever values are read later.
 */
#include "lib/dispatch/arg_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace kavro::args {
namespace {

// Balanced brackets: nested(2) is [[]]. From one level up the text is valid JSON, so only the
// depth limit can refuse it.
std::string nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// One row: the arguments text, the key and shape asked for, and the answer
// (a decoded value, or the whole error text).
enum class Ask { String, OptString, Array, Record };
struct Row {
  std::string json;
  std::string key;
  Ask ask;
  bool ok;
  std::string expected;  // value (quoted for optional: "<none>" when empty) or error text
};

// Returns one string for success and failure alike. r.key also goes to scan as first_key, so
// errors found before any key is looked up carry the same key name as those of the typed readers.
std::string run(const Row& r) {
  auto view = ArgsView::scan("debug_storage_read", r.key, r.json);
  if (!view) return view.error().message;
  switch (r.ask) {
    case Ask::String: {
      auto v = view->required_string(r.key);
      return v ? *v : v.error().message;
    }
    case Ask::OptString: {
      auto v = view->optional_string(r.key);
      if (!v) return v.error().message;
      // The placeholder keeps a missing or null value apart from a present but empty string.
      return v->has_value() ? **v : "<none>";
    }
    case Ask::Array: {
      auto v = view->required_array(r.key);
      return v ? std::string(*v) : v.error().message;
    }
    case Ask::Record: {
      auto v = view->required_record(r.key, "StorageRequest");
      return v ? std::string(*v) : v.error().message;
    }
  }
  // Reached only for a value outside the four Ask cases; the empty result would match no row,
  // since each one expects some text.
  return {};
}

const std::string kPrefix = "invalid args `key` for command `debug_storage_read`: ";

TEST(ArgReader, ReadsAndRefusesTable) {
  const Row rows[] = {
      {R"({"source":"a","key":"k1"})", "key", Ask::String, true, "k1"},
      {R"({"key":"\u5361\u6c83 \"q\" \\ \/ \n"})", "key", Ask::String, true, "卡沃 \"q\" \\ / \n"},
      {R"({"key":"\ud83d\ude00"})", "key", Ask::String, true, "\xF0\x9F\x98\x80"},
      {R"({"key":"first","key":"last"})", "key", Ask::String, true, "last"},
      {R"(  { "key" : "spaced" }  )", "key", Ask::String, true, "spaced"},
      {R"({"source":"a"})", "key", Ask::String, false,
       kPrefix + "command debug_storage_read missing required key key"},
      {"{}", "key", Ask::String, false, kPrefix + "command debug_storage_read missing required key key"},
      {"", "key", Ask::String, false, kPrefix + "command debug_storage_read missing required key key"},
      {"null", "key", Ask::String, false, kPrefix + "command debug_storage_read missing required key key"},
      {R"({"key":5})", "key", Ask::String, false, kPrefix + "invalid type: integer `5`, expected a string"},
      {R"({"key":-1.5e3})", "key", Ask::String, false,
       kPrefix + "invalid type: floating point `-1.5e3`, expected a string"},
      {R"({"key":null})", "key", Ask::String, false, kPrefix + "invalid type: null, expected a string"},
      {R"({"key":{"a":1}})", "key", Ask::String, false, kPrefix + "invalid type: map, expected a string"},
      {R"({"key":["a"]})", "key", Ask::String, false, kPrefix + "invalid type: sequence, expected a string"},
      {R"({"key":true})", "key", Ask::String, false, kPrefix + "invalid type: boolean `true`, expected a string"},
      {R"({"key":"\ud800"})", "key", Ask::String, false, kPrefix + "lone leading surrogate in hex escape"},
      // Optional text: missing or null is no value.
      {"{}", "key", Ask::OptString, true, "<none>"},
      {R"({"key":null})", "key", Ask::OptString, true, "<none>"},
      {R"({"key":"t"})", "key", Ask::OptString, true, "t"},
      {R"({"key":7})", "key", Ask::OptString, false, kPrefix + "invalid type: integer `7`, expected a string"},
      // Arrays and records keep their raw text.
      {R"({"key":[1, {"a":[]}]})", "key", Ask::Array, true, R"([1, {"a":[]}])"},
      {R"({"key":{}})", "key", Ask::Array, false, kPrefix + "invalid type: map, expected a sequence"},
      {R"({"key":"x"})", "key", Ask::Array, false, kPrefix + "invalid type: string \"x\", expected a sequence"},
      {R"({"key":{"userId":"u"}})", "key", Ask::Record, true, R"({"userId":"u"})"},
      {R"({"key":["u"]})", "key", Ask::Record, true, R"(["u"])"},
      {R"({"key":"u"})", "key", Ask::Record, false,
       kPrefix + "invalid type: string \"u\", expected struct StorageRequest"},
      // Malformed text never reaches a body.
      {R"({"key":"a")", "key", Ask::String, false, kPrefix + "EOF while parsing an object at line 1 column 11"},
      {R"({"key":"a",})", "key", Ask::String, false, kPrefix + "trailing comma at line 1 column 12"},
      {R"({"key":"a"} x)", "key", Ask::String, false, kPrefix + "trailing characters at line 1 column 12"},
      {R"({"key":[1,]})", "key", Ask::Array, false, kPrefix + "expected value at line 1 column 11"},
      {R"({"key":01})", "key", Ask::String, false, kPrefix + "expected `,` or `}` at line 1 column 9"},
      {"{\"key\":\"a\x01\"}", "key", Ask::String, false,
       kPrefix + "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 8"},
      {R"({"key":"\x"})", "key", Ask::String, false, kPrefix + "invalid escape at line 1 column 8"},
      {"[1]", "key", Ask::String, false, kPrefix + "invalid type: sequence, expected a map"},
      {"\"s\"", "key", Ask::String, false, kPrefix + "invalid type: string \"s\", expected a map"},
  };
  for (const auto& r : rows) EXPECT_EQ(run(r), r.expected) << r.json;
}

// The arguments object is level 1, so nested(n) inside it reaches n + 1: nested(127) just fits
// kMaxDepth and nested(128) does not. The JSON texts of the accepted cases are temporaries that
// die with their statements, so those views are checked for success and never read.
TEST(ArgReader, RefusesDeepNestingBeforeAnyWalk) {
  // 126 levels inside the value plus the arguments object: 127 in all.
  auto ok = ArgsView::scan("logs_append", "entries", "{\"entries\":" + nested(126) + "}");
  EXPECT_TRUE(ok.has_value());
  auto at_limit = ArgsView::scan("logs_append", "entries", "{\"entries\":" + nested(127) + "}");
  EXPECT_TRUE(at_limit.has_value());
  auto deep = ArgsView::scan("logs_append", "entries", "{\"entries\":" + nested(128) + "}");
  ASSERT_FALSE(deep.has_value());
  // The text {"entries": takes 11 characters and the 128th bracket opens level 129, which gives
  // column 11 + 128 = 139.
  EXPECT_EQ(deep.error().message,
            "invalid args `entries` for command `logs_append`: recursion limit exceeded at line 1 column 139");
  // A million open brackets must not exhaust the stack either.
  auto huge = ArgsView::scan("logs_append", "entries", "{\"other\":" + std::string(1'000'000, '['));
  ASSERT_FALSE(huge.has_value());
  // The error names the key whose value is being read, although entries was passed as first_key.
  EXPECT_NE(huge.error().message.find("`other`"), std::string::npos);
  EXPECT_NE(huge.error().message.find("recursion limit exceeded"), std::string::npos);
  // There is no object here at all, yet the depth error wins over the "expected a map" reason that
  // the short text [1] gets.
  auto top = ArgsView::scan("logs_append", "entries", std::string(200, '['));
  ASSERT_FALSE(top.has_value());
  EXPECT_NE(top.error().message.find("recursion limit exceeded"), std::string::npos);
}

TEST(ArgReader, ManyKeysStayCheap) {
  std::string json = "{";
  for (int i = 0; i < 200000; ++i) json += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  json += "\"key\":\"found\"}";
  auto view = ArgsView::scan("debug_storage_read", "key", json);
  ASSERT_TRUE(view.has_value());
  // required_string decodes the literal and drops its quotes; raw returns the value text as
  // written.
  EXPECT_EQ(*view->required_string("key"), "found");
  EXPECT_EQ(*view->raw("k199999"), "199999");
}

// Array elements pair with the field names by position. Commas inside strings or nested arrays
// must not split an element, and blanks around elements are dropped. The length rule holds for the
// array form alone: the first row lacks expectedRevision and passes unchanged. Reasons come
// without the command prefix.
TEST(ArgReader, RecordPositionalForm) {
  const std::string_view fields[] = {"userId", "expectedRevision"};
  struct R {
    std::string record;
    bool ok;
    std::string expected;
  } rows[] = {
      {R"({"userId":"u"})", true, R"({"userId":"u"})"},
      {R"([ "u" , 3 ])", true, R"({"userId":"u","expectedRevision":3})"},
      {R"(["u,]", {"x":[1,2]}])", true, R"({"userId":"u,]","expectedRevision":{"x":[1,2]}})"},
      {R"(["u"])", false, "invalid length 1, expected struct S with 2 elements"},
      {R"(["u",1,2])", false, "invalid length 3, expected struct S with 2 elements"},
      {R"([])", false, "invalid length 0, expected struct S with 2 elements"},
      {R"(7)", false, "invalid type: integer `7`, expected struct S"},
  };
  for (const auto& r : rows) {
    auto out = record_as_object(r.record, "S", fields);
    EXPECT_EQ(out.has_value(), r.ok) << r.record;
    EXPECT_EQ(out ? *out : out.error().message, r.expected) << r.record;
  }
}

TEST(ArgReader, LargeValuesPassThroughUntouched) {
  std::string big(10 << 20, 'x');
  std::string json = "{\"input\":{\"userId\":\"u\",\"blob\":\"" + big + "\"}}";
  auto view = ArgsView::scan("storage_save_state", "input", json);
  ASSERT_TRUE(view.has_value());
  auto record = view->required_record("input", "StorageStateRequest");
  ASSERT_TRUE(record.has_value());
  // The text {"userId":"u","blob":" is 22 characters and the closing quote and brace add 2, hence
  // 24 besides the blob.
  EXPECT_EQ(record->size(), big.size() + 24);
  // The record starts right after {"input": which is 9 characters long.
  EXPECT_EQ(record->data(), json.data() + 9);  // a view into the caller's text, not a copy
}

}  // namespace
}  // namespace kavro::args
