#include <gtest/gtest.h>

#include "shell/gtk/gtk_window.h"

namespace kavro::shell::gtk {
namespace {

TEST(AsciiJson, EscapesEveryNonAsciiCharacterAndKeepsTheRest) {
  struct Row {
    std::string in;
    std::string out;
  } rows[] = {
      {R"({"a":[1,true,null,"x\"y\\z"]})", R"({"a":[1,true,null,"x\"y\\z"]})"},
      {"\"卡沃\"", R"("\u5361\u6c83")"},
      {"\"é\"", R"("\u00e9")"},
      {"\"\xF0\x9F\x98\x80\"", R"("\ud83d\ude00")"},  // outside the BMP: a surrogate pair
      {"\"\xFF\"", R"("\ufffd")"},                     // invalid UTF-8 never reaches the page raw
      {"\"\xE5\x8D\"", R"("\ufffd\ufffd")"},           // truncated sequence
      {"", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(ascii_json(r.in), r.out) << r.in;
}

}  // namespace
}  // namespace kavro::shell::gtk
