/*
 * Tests the focus clock mostly through scripted sources, which make clock values, boot ids and
 * failures repeatable. The cases cover rounding, the order in which failures are reported, when
 * the id becomes fixed, concurrent first reads, text cleaning and the JSON form. One last test
 * uses the real system source and compares it with /proc/uptime.
 */
#include "focus_clock/focus_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fstream>
#include <thread>
#include <vector>

namespace kavro::focus_clock {
namespace {

// Plays back scripted readings; an empty optional is a failed read.
class ScriptedSource final : public ClockSource {
 public:
  std::deque<std::optional<std::uint64_t>> ns;
  std::deque<std::optional<std::string>> ids;
  int id_reads = 0;

  std::optional<std::uint64_t> boottime_ns() override {
    // The last value stays in the queue and is repeated for further reads, so a script needs at
    // least one entry and can be shorter than the number of reads.
    auto v = ns.front();
    if (ns.size() > 1) ns.pop_front();
    return v;
  }
  std::optional<std::string> boot_id_bytes() override {
    ++id_reads;
    auto v = ids.front();
    if (ids.size() > 1) ids.pop_front();
    return v;
  }
};

// 36 characters long; with the six of "linux-" the clock id comes to the 42 checked below.
const std::string kId = "0f2c6a4e-6b1d-4e57-9a1c-3d2b8f7e5a10";

TEST(FocusClockTest, TruncatesToMillisAndKeepsTheFirstBootId) {
  auto source = std::make_unique<ScriptedSource>();
  // The values sit around a millisecond boundary: 1'999'999 ns must give 1 and not 2, while
  // 2'000'000 gives exactly 2. The third is the largest 64-bit value, which shows that the
  // division holds over the whole range.
  source->ns = {1'999'999ULL, 2'000'000ULL, 18'446'744'073'709'551'615ULL};
  source->ids = {kId + "\n", std::string("another-boot\n")};
  // Taken before the move so that the counter can still be read; it stays valid while the clock,
  // which now owns the source, is alive.
  auto* raw = source.get();
  FocusClock clock(std::move(source));

  auto first = clock.read();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->elapsed_millis, 1u);
  EXPECT_EQ(first->clock_id, "linux-" + kId);
  EXPECT_EQ(first->clock_id.size(), 42u);

  auto second = clock.read();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->elapsed_millis, 2u);
  EXPECT_EQ(second->clock_id, "linux-" + kId) << "the id never changes after the first success";

  auto third = clock.read();
  ASSERT_TRUE(third.has_value());
  EXPECT_EQ(third->elapsed_millis, 18'446'744'073'709ULL);
  EXPECT_EQ(raw->id_reads, 3) << "the boot id is read on every call";
}

TEST(FocusClockTest, FailureTexts) {
  struct Case {
    const char* name;
    std::optional<std::uint64_t> ns;
    std::optional<std::string> id;
    std::string_view error;
  };
  const Case cases[] = {
      {"clock unreadable", std::nullopt, kId, kClockUnreadable},
      {"both unreadable: the clock is checked first", std::nullopt, std::nullopt, kClockUnreadable},
      {"boot id unreadable", 5'000'000ULL, std::nullopt, kBootIdUnreadable},
  };
  for (const auto& c : cases) {
    auto source = std::make_unique<ScriptedSource>();
    source->ns = {c.ns};
    source->ids = {c.id};
    FocusClock clock(std::move(source));
    auto r = clock.read();
    ASSERT_FALSE(r.has_value()) << c.name;
    EXPECT_EQ(r.error().message, c.error) << c.name;
  }
}

TEST(FocusClockTest, NothingIsCachedBeforeTheFirstSuccess) {
  auto source = std::make_unique<ScriptedSource>();
  // The first read fails at the clock and never asks for an id, so the empty id is still there for
  // the second read to fail on. The third gets 7'000'000 again, as the last clock value repeats,
  // together with "second", which becomes the fixed id.
  source->ns = {std::nullopt, 7'000'000ULL};
  source->ids = {std::nullopt, std::string("second\n")};
  FocusClock clock(std::move(source));
  EXPECT_EQ(clock.read().error().message, kClockUnreadable);
  EXPECT_EQ(clock.read().error().message, kBootIdUnreadable);
  EXPECT_EQ(clock.read().value().clock_id, "linux-second");
}

TEST(FocusClockTest, BootIdFailureFailsEvenAfterTheIdWasFixed) {
  auto source = std::make_unique<ScriptedSource>();
  source->ns = {3'000'000ULL};
  // Three outcomes in turn: "first" fixes the id, the empty entry fails its read although an id is
  // already known, and "third" is read successfully but ignored in favour of the fixed one.
  source->ids = {std::string("first\n"), std::nullopt, std::string("third\n")};
  FocusClock clock(std::move(source));
  EXPECT_EQ(clock.read().value().clock_id, "linux-first");
  EXPECT_EQ(clock.read().error().message, kBootIdUnreadable);
  EXPECT_EQ(clock.read().value().clock_id, "linux-first");
}

TEST(FocusClockTest, ConcurrentFirstReadsAgreeOnOneId) {
  // Every thread sees a different candidate; exactly one must win for all.
  class CountingSource final : public ClockSource {
   public:
    // Atomic because eight threads may be inside boot_id_bytes at once; each increment gives a
    // different candidate.
    std::atomic<int> n{0};
    std::optional<std::uint64_t> boottime_ns() override { return 1'000'000ULL; }
    std::optional<std::string> boot_id_bytes() override { return "id-" + std::to_string(n++); }
  };
  FocusClock clock(std::make_unique<CountingSource>());
  // Sized in advance so that each thread writes only its own element and the vector is never
  // reallocated while they run.
  std::vector<std::string> seen(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] { seen[t] = clock.read().value().clock_id; });
  for (auto& th : threads) th.join();
  for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
  // This ninth read draws a further candidate, "id-8", and must still return the id agreed on
  // before.
  EXPECT_EQ(clock.read()->clock_id, seen[0]);
}

TEST(FocusClockTest, BootIdText) {
  struct Case {
    std::string raw;
    std::string text;
  };
  // Strings with inner or trailing NULs are given an explicit length, since a plain literal would
  // be cut at the first one. The "\xff" "cd" literal is split because a hex escape would otherwise
  // swallow the c and d as digits.
  const Case cases[] = {
      {kId + "\n", kId},
      {kId + std::string("\0\0", 2), kId},
      {std::string("a\0b\0", 4), std::string("a\0b", 3)},  // inner NULs stay
      {"ab\xff" "cd", "ab\xEF\xBF\xBD" "cd"},
      {"\xE6\x97\xB6", "\xE6\x97\xB6"},                       // valid CJK kept
      {"x\xE6\x97", "x\xEF\xBF\xBD"},                        // truncated sequence: one replacement
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate: each byte replaced
  };
  for (const auto& c : cases) EXPECT_EQ(boot_id_text(c.raw), c.text) << c.raw;
}

TEST(FocusClockTest, JsonHasExactlyTheTwoKeysInOrder) {
  EXPECT_EQ(to_json({42, "linux-\"x\""}), R"({"elapsedMillis":42,"clockId":"linux-\"x\""})");
}

TEST(FocusClockTest, SystemClockAgreesWithProcUptime) {
  std::ifstream up("/proc/uptime");
  double uptime = 0;
  ASSERT_TRUE(up >> uptime);
  auto r = focus_clock_read();
  ASSERT_TRUE(r.has_value()) << r.error().message;
  EXPECT_EQ(r->clock_id.size(), 42u);
  EXPECT_EQ(r->clock_id.rfind("linux-", 0), 0u);
  // The two clocks are read one after the other, so they are compared in seconds with a tolerance
  // of one.
  EXPECT_NEAR(static_cast<double>(r->elapsed_millis) / 1000.0, uptime, 1.0);
  auto reply = focus_clock_read_command("{}");
  ASSERT_TRUE(reply.ok);
  // Only the id is compared: the command takes a new reading, whose milliseconds may have moved
  // on, while the id is shared by the whole process. The closing brace in the pattern also pins
  // clockId as the last key.
  EXPECT_NE(reply.json.find("\"clockId\":\"" + r->clock_id + "\"}"), std::string::npos) << reply.json;
}

}  // namespace
}  // namespace kavro::focus_clock
