/*
 * Reads the wall clock, turns wire numbers and texts into Unix milliseconds, and writes
 * milliseconds back as Shanghai or UTC text. millis_from_text tries the number reading first and
 * hands such text to millis_from_number; other text is taken apart by position and ends in plain
 * calendar arithmetic when its zone is known, or in mktime when it is not. The formatters rely on
 * gmtime_r, so only that mktime path depends on the machine's zone.
 */
#include "clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace kavro::service {
namespace {

// Read as milliseconds this is a moment in September 2001, so present-day millisecond times lie
// above it and present-day seconds far below.
constexpr int64_t kSecondsBelow = 1'000'000'000'000;
constexpr int64_t kShanghaiOffsetMs = 8 * 3600 * 1000;

// Takes exactly len ASCII digits, with no sign or blank, and leaves out untouched on failure. A
// range past the end of the text fails too, so callers may probe short texts.
bool parse_int(const std::string& s, size_t pos, size_t len, int& out) {
  if (pos + len > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + len; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // January and February count to the year before, so a year runs from March and the leap day
  // falls at its end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 2023-11-14: era 5, yoe 23, doy 258, doe 8658, so 730485 + 8658 - 719468 = 19675 days.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// m must be 1 to 12, since it indexes the table; both callers test the month first in the same
// condition.
int days_in_month(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return kDays[m - 1];
}

}  // namespace

int64_t now_ms() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return ms < 0 ? 0 : ms;
}

std::optional<int64_t> millis_from_number(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  // Scaling comes before the truncation below, so 1700000000.9 keeps its fraction as
  // 1700000000900.
  if (v > 0 && v < static_cast<double>(kSecondsBelow)) v *= 1000;
  // Clients keep any finite number; the widest stored value stands for
  // those beyond 64 bits.
  constexpr double kLimit = 9223372036854775807.0;  // 2^63
  // Converting a double outside the int64_t range is undefined, so both bounds are settled before
  // the cast.
  if (v >= kLimit) return std::numeric_limits<int64_t>::max();
  if (v <= -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::trunc(v));
}

std::optional<int64_t> millis_from_text(const std::string& raw) {
  // Numeric text follows the number rule.
  {
    char* end = nullptr;
    const double v = std::strtod(raw.c_str(), &end);
    // strtod also reads hex, "inf" and "nan", which the letter filter turns away. "2023-11-14"
    // stops at the first dash and goes on to the date rules, while a bare "2023" is a number and
    // means 2023 seconds.
    if (!raw.empty() && end && *end == '\0' && raw.find_first_of("xXnN") == std::string::npos)
      return millis_from_number(v);
  }
  std::string s = raw;
  if (s.find('T') == std::string::npos) {
    const auto blank = s.find(' ');
    if (blank != std::string::npos) s[blank] = 'T';
  }
  int y, mo, d, h = 0, mi = 0, sec = 0, frac_ms = 0;
  if (!parse_int(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !parse_int(s, 5, 2, mo) ||
      s[7] != '-' || !parse_int(s, 8, 2, d))
    return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > days_in_month(y, mo)) return std::nullopt;
  size_t pos = 10;
  bool has_zone = false;
  int64_t zone_ms = 0;
  if (s.size() == 10) {
    has_zone = true;  // a bare date reads as UTC midnight, like the browser does
  } else {
    if (s[pos] != 'T' || !parse_int(s, pos + 1, 2, h) || s.size() < pos + 6 || s[pos + 3] != ':' ||
        !parse_int(s, pos + 4, 2, mi))
      return std::nullopt;
    pos += 6;
    if (pos < s.size() && s[pos] == ':') {
      if (!parse_int(s, pos + 1, 2, sec)) return std::nullopt;
      pos += 3;
      if (pos < s.size() && s[pos] == '.') {
        size_t digits = 0;
        int scale = 100;
        ++pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
          // ".5" gives 5 * 100 = 500 ms; from the fourth digit on, digits are read but dropped.
          if (digits < 3) frac_ms += (s[pos] - '0') * scale;
          scale /= 10;
          ++digits;
          ++pos;
        }
        if (digits == 0) return std::nullopt;
      }
    }
    if (pos < s.size()) {
      has_zone = true;
      if (s[pos] == 'Z' && pos + 1 == s.size()) {
        zone_ms = 0;
      } else if ((s[pos] == '+' || s[pos] == '-') && s.size() == pos + 6 && s[pos + 3] == ':') {
        int zh, zm;
        if (!parse_int(s, pos + 1, 2, zh) || !parse_int(s, pos + 4, 2, zm)) return std::nullopt;
        // "+08:00" gives 28800000, which the last line subtracts: 06:13:20 there is 22:13:20 UTC
        // of the day before.
        zone_ms = (zh * 60 + zm) * 60'000LL * (s[pos] == '+' ? 1 : -1);
      } else {
        return std::nullopt;
      }
    }
    // Second 60 passes, as in a leap second, and rolls into the next minute in both branches
    // below.
    if (h > 23 || mi > 59 || sec > 60) return std::nullopt;
  }
  if (!has_zone) {
    // A date and time without a zone is the local time of this machine,
    // as the client's date parsing reads it.
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    // -1 lets mktime decide whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    const std::time_t secs = std::mktime(&tm);
    return static_cast<int64_t>(secs) * 1000 + frac_ms;
  }
  const int64_t days = days_from_civil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  return ((days * 24 + h) * 60 + mi) * 60'000LL + sec * 1000LL + frac_ms - zone_ms;
}

std::string shanghai_day(int64_t ms) {
  // Shifting by eight hours and then reading as UTC gives Shanghai's calendar: 1699977600000
  // becomes 1700006400 s, midnight of 2023-11-15.
  const std::time_t secs = static_cast<std::time_t>((ms + kShanghaiOffsetMs) / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

std::string shanghai_time(int64_t ms) {
  const std::time_t secs = static_cast<std::time_t>((ms + kShanghaiOffsetMs) / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::string iso_utc(int64_t ms) {
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

bool is_day_key(const std::string& s) {
  int y, m, d;
  // The length goes first so that the fixed positions exist; it also refuses "2023-1-01".
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  if (!parse_int(s, 0, 4, y) || !parse_int(s, 5, 2, m) || !parse_int(s, 8, 2, d)) return false;
  return m >= 1 && m <= 12 && d >= 1 && d <= days_in_month(y, m);
}

}  // namespace kavro::service
