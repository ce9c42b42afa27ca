#include "clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace kavro::service {
namespace {

TEST(ClockTest, NumbersBelowTenToTheTwelveAreSeconds) {
  const struct {
    double in;
    int64_t out;
  } cases[] = {
      {1700000000, 1700000000000},        // seconds
      {1700000000.9, 1700000000900},      // fractional seconds
      {1700000000123, 1700000000123},     // ms stay
      {1e12, 1000000000000},              // the threshold is ms
      {0, 0},
      {-5, -5},                           // negatives are ms (callers refuse them)
      {9.5e15, 9500000000000000},         // far future ms stay as they are
      {1e19, INT64_MAX},
      {-1e19, INT64_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(millis_from_number(c.in), c.out) << c.in;
}

TEST(ClockTest, TextsFollowTheNumberRuleOrParseAsDates) {
  const struct {
    const char* in;
    std::optional<int64_t> out;
  } cases[] = {
      {"1700000000", 1700000000000},
      {"1700000000123", 1700000000123},
      {"2023-11-14T22:13:20Z", 1700000000000},
      {"2023-11-14T22:13:20.5Z", 1700000000500},
      {"2023-11-15T06:13:20+08:00", 1700000000000},
      {"2023-11-14", 1699920000000},           // a bare date is UTC midnight
      {"2023-02-30T00:00:00Z", std::nullopt},
      {"yesterday", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(millis_from_text(c.in), c.out) << c.in;
}

// The client reads a date and time without zone in the machine's zone;
// so does the service, whatever that zone is.
TEST(ClockTest, TextsWithoutZoneAreLocalTime) {
  const char* before = std::getenv("TZ");
  const std::string saved = before ? before : "";
  for (const auto& [zone, expected] : {std::pair{"UTC0", 1700028800000}, std::pair{"EST5", 1700046800000}}) {
    ::setenv("TZ", zone, 1);
    ::tzset();
    EXPECT_EQ(millis_from_text("2023-11-15 06:13:20"), expected) << zone;
    EXPECT_EQ(millis_from_text("2023-11-15T06:13:20.250"), expected + 250) << zone;
    EXPECT_EQ(millis_from_text("2023-11-14"), 1699920000000) << zone;  // a bare date stays UTC
  }
  if (before) ::setenv("TZ", saved.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
}

TEST(ClockTest, ShanghaiDayTurnsAtSixteenUtc) {
  EXPECT_EQ(shanghai_day(1700000000000), "2023-11-15");  // 22:13 UTC is the next day in Shanghai
  EXPECT_EQ(shanghai_day(1699977599999), "2023-11-14");  // 15:59:59.999 UTC
  EXPECT_EQ(shanghai_day(1699977600000), "2023-11-15");  // 16:00 UTC
  EXPECT_EQ(iso_utc(1700000000123), "2023-11-14T22:13:20.123Z");
  EXPECT_EQ(millis_from_text(iso_utc(1700000000123)), 1700000000123);
  EXPECT_TRUE(is_day_key("2024-02-29"));
  EXPECT_FALSE(is_day_key("2023-02-29"));
  EXPECT_FALSE(is_day_key("2023-1-01"));
}

}  // namespace
}  // namespace kavro::service
