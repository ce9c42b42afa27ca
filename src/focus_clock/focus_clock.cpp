/*
 * Reads the boot-time clock and the kernel's boot id and turns them into milliseconds and a
 * prefixed id. FocusClock::read takes both values from its source in turn, but only the first read
 * in which both succeed forms the id. focus_clock_read keeps one instance for the whole process,
 * and the command turns its result into JSON or a failure text.
 */
#include "focus_clock/focus_clock.h"

#include <time.h>

#include <cstdio>

namespace kavro::focus_clock {
namespace {

class SystemClockSource final : public ClockSource {
 public:
  std::optional<std::uint64_t> boottime_ns() override {
    timespec ts{};
    // Negative seconds are refused because the unsigned cast below would turn them into a huge
    // value.
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0 || ts.tv_sec < 0) return std::nullopt;
    return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000ULL + static_cast<std::uint64_t>(ts.tv_nsec);
  }

  std::optional<std::string> boot_id_bytes() override {
    std::FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "rb");
    if (!f) return std::nullopt;
    char buf[128];
    std::size_t n = std::fread(buf, 1, sizeof buf, f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || n == 0) return std::nullopt;
    return std::string(buf, n);
  }
};

}  // namespace

std::unique_ptr<ClockSource> make_system_clock_source() { return std::make_unique<SystemClockSource>(); }

// Each maximal invalid subsequence becomes one U+FFFD, so text of any origin
// is safe to put into JSON.
std::string utf8_lossy(std::string_view raw) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(raw.size());
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(raw[i]); };
  std::size_t i = 0;
  while (i < raw.size()) {
    unsigned char lead = byte(i);
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // A lead byte outside these ranges, such as C0 or F5, keeps length 0 and is replaced on its
    // own.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    // Some leads narrow the range of the second byte: E0 and F0 to shut out overlong forms, ED
    // surrogates, F4 values above U+10FFFF.
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
    // Counts the lead and the continuation bytes accepted so far, and is also how far i advances.
    // E6 97 at the end of the text gives 2 and one replacement; ED A0 80 stops at 1, so A0 and 80
    // are looked at again and three replacements result.
    std::size_t taken = 1;
    if (length != 0) {
      while (taken < length && i + taken < raw.size()) {
        unsigned char b = byte(i + taken);
        bool ok = taken == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
        if (!ok) break;
        ++taken;
      }
    }
    if (length != 0 && taken == length) {
      out.append(raw.substr(i, length));
    } else {
      out += kReplacement;
    }
    i += taken;
  }
  return out;
}

std::string boot_id_text(std::string_view raw) {
  std::string text = utf8_lossy(raw);
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

FocusClock::FocusClock(std::unique_ptr<ClockSource> source) : source_(std::move(source)) {}

Result<FocusClockReading> FocusClock::read() {
  std::optional<std::uint64_t> ns = source_->boottime_ns();
  if (!ns) return fail(std::string(kClockUnreadable));
  std::optional<std::string> raw = source_->boot_id_bytes();
  if (!raw) return fail(std::string(kBootIdUnreadable));
  // One caller forms the id while concurrent first callers wait, and after that clock_id_ is only
  // read, so the return below needs no lock. Failed reads have returned earlier and do not use up
  // the flag.
  std::call_once(id_once_, [&] { clock_id_ = std::string(kClockIdPrefix) + boot_id_text(*raw); });
  return FocusClockReading{*ns / 1'000'000ULL, clock_id_};
}

std::string to_json(const FocusClockReading& reading) {
  return "{\"elapsedMillis\":" + std::to_string(reading.elapsed_millis) + ",\"clockId\":" + json_quote(reading.clock_id) +
         "}";
}

Result<FocusClockReading> focus_clock_read() {
  static FocusClock clock(make_system_clock_source());
  return clock.read();
}

CommandReply focus_clock_read_command(std::string_view) {
  auto reading = focus_clock_read();
  if (!reading) return CommandReply::failure(reading.error().message);
  return CommandReply::value(to_json(*reading));
}

}  // namespace kavro::focus_clock
