/*
 * Runs the header rules over accepted and refused samples, then checks the refusal text and the
 * comparison without case.
 */
#include "lib/relay/http_transport.h"

#include <gtest/gtest.h>

namespace kavro::relay {
namespace {

TEST(HeaderRules, NamesAreTokens) {
  for (std::string_view good : {"Authorization", "x-cos-security-token", "X_A.b~!#$%&'*+^`|"}) {
    EXPECT_TRUE(is_valid_header_name(good)) << good;
  }
  for (std::string_view bad : {"", "a b", "a:b", "a\r\nb", "a\tb", "(a)", "ä", "a\"", "a/b", "a@b"}) {
    EXPECT_FALSE(is_valid_header_name(bad)) << bad;
  }
}

TEST(HeaderRules, ValuesHoldNoControlCharacterButTab) {
  for (std::string_view good : {"", "Bearer abc", "a\tb", "中文", " spaced "}) {
    EXPECT_TRUE(is_valid_header_value(good)) << good;
  }
  // The length 3 is passed since a string_view made from the plain literal would end at the NUL
  // and see just "a".
  for (std::string_view bad : {std::string_view("a\rb"), std::string_view("a\nb"), std::string_view("a\0b", 3),
                               std::string_view("\x7f"), std::string_view("\x01")}) {
    EXPECT_FALSE(is_valid_header_value(bad));
  }
}

TEST(HeaderRules, FindInvalidHeaderNamesTheHeaderButNeverTheValue) {
  EXPECT_EQ(find_invalid_header({{"A", "1"}, {"B", "2"}}), std::nullopt);
  auto bad = find_invalid_header({{"A", "1"}, {"Authorization", "secret\r\nX: y"}});
  // ASSERT ends the test here, before an empty optional could be dereferenced.
  ASSERT_TRUE(bad.has_value());
  EXPECT_NE(bad->find("Authorization"), std::string::npos);
  EXPECT_EQ(bad->find("secret"), std::string::npos);
  EXPECT_TRUE(find_invalid_header({{"a b", "1"}}).has_value());
}

TEST(HeaderRules, NamesCompareWithoutAsciiCase) {
  EXPECT_TRUE(equals_ignoring_ascii_case("Content-LENGTH", "content-length"));
  EXPECT_FALSE(equals_ignoring_ascii_case("host", "hosts"));
  // '_' is 0x5F and differs from 0x7F only in bit 0x20, so a comparison that merely masked that
  // bit would call these equal.
  EXPECT_FALSE(equals_ignoring_ascii_case("ho_t", "ho\x7ft"));
}

}  // namespace
}  // namespace kavro::relay
