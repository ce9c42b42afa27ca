/*
 * Pins the exact wording of argument errors and the escaping of JSON strings, as both end up in
 * command replies.
 */
#include "lib/core/command.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

TEST(CommandText, ArgumentErrorTemplates) {
  // The inner call supplies the reason, so command and key each appear twice in the full message.
  EXPECT_EQ(invalid_args("debug_storage_read", "key", missing_key_reason("debug_storage_read", "key")),
            "invalid args `key` for command `debug_storage_read`: command debug_storage_read missing required key key");
}

TEST(CommandText, JsonQuoteTable) {
  struct Case {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {"", R"("")"},
      {"卡沃zu", "\"卡沃zu\""},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nnext\t", R"("line\nnext\t")"},
      {std::string_view("\x01\x1f", 2), R"("\u0001\u001f")"},
  };
  // The input is printed on a mismatch to show which row failed.
  for (const auto& c : cases) EXPECT_EQ(json_quote(c.in), c.out) << c.in;
}

TEST(CommandText, FailureIsAJsonString) {
  auto r = CommandReply::failure("读取本地数据失败: x");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.json, "\"读取本地数据失败: x\"");
}

}  // namespace
}  // namespace kavro
