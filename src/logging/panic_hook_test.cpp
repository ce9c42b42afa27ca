/*
 * Checks the panic hook by letting a child process die and reading the log folder from the parent.
 * Each test picks a way to die, checks how the child ended, then has only_record find, check and
 * parse the file so that the message can be compared. The hook's one-shot flags change just in the
 * child, so every child starts with them unset.
 */
#include "logging/panic_hook.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <thread>

#include "logging/log_clock.h"
#include "logging/log_test_support.h"

namespace kavro::logging {
namespace {

using testing::names_in;
using testing::read_file;
using testing::TempDir;

// Each death test forks (this binary has one thread), so the hook is only
// ever installed in the child and the parent inspects what the child left.
class PanicHook : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }

  AppPaths paths() const {
    AppPaths p;
    // Not created here, so the hook has to make the missing folders before it can write.
    p.log_dir = home_.path() / "state" / "logs";
    return p;
  }

  // The one record left in the log folder, parsed.
  nlohmann::json only_record() {
    const auto names = names_in(paths().log_dir);
    EXPECT_EQ(names.size(), 1u);
    // EXPECT_EQ does not stop the function, so this return keeps names[0] from being read out of
    // an empty list.
    if (names.size() != 1) return {};
    EXPECT_TRUE(names[0].starts_with("runtime-panic-") && names[0].ends_with(".jsonl")) << names[0];
    struct stat st {};
    EXPECT_EQ(stat((paths().log_dir / names[0]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = read_file(paths().log_dir / names[0]);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    auto record = nlohmann::json::parse(text);
    EXPECT_EQ(names[0], "runtime-panic-" + std::to_string(record["at"].get<std::uint64_t>()) + ".jsonl");
    EXPECT_EQ(record["level"], "ERROR");
    EXPECT_EQ(record["tag"], "原生异常");
    // nlohmann::json iterates its keys in sorted order, so this checks which keys exist, not their
    // order in the file.
    const std::string expected_keys[] = {"at", "level", "message", "tag"};
    std::size_t i = 0;
    for (auto it = record.begin(); it != record.end(); ++it, ++i) EXPECT_EQ(it.key(), expected_keys[i]);
    return record;
  }

  TempDir home_;
};

TEST_F(PanicHook, TheFatalPathLeavesExactlyOneRecordWithItsSourceLocation) {
  const std::uint64_t before = now_ms();
  // The default argument of fatal takes the line of the call, so the lambda must stay whole on the
  // next line.
  const int fatal_line = __LINE__ + 1;
  auto die = [this] { install_panic_hook(paths()); fatal("the store cannot start"); };
  EXPECT_DEATH(die(), "fatal error: the store cannot start");
  const auto record = only_record();
  EXPECT_EQ(record["message"], std::string(__FILE__) + ":" + std::to_string(fatal_line));
  EXPECT_GE(record["at"].get<std::uint64_t>(), before);
  EXPECT_LE(record["at"].get<std::uint64_t>(), now_ms());
}

TEST_F(PanicHook, AnUncaughtExceptionLeavesOneRecordThenAborts) {
  EXPECT_EXIT(
      {
        install_panic_hook(paths());
        // Thrown on another thread, out of reach of the test framework's catch.
        std::thread([] { throw std::runtime_error("boom"); }).join();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(only_record()["message"], "<terminate>:0");
}

TEST_F(PanicHook, AFatalSignalLeavesOneRecordThenRunsThePreviousHandler) {
  EXPECT_EXIT(
      {
        struct sigaction previous {};
        previous.sa_handler = [](int) { _exit(7); };
        sigaction(SIGSEGV, &previous, nullptr);
        install_panic_hook(paths());
        raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(7), "");
  // The handler above leaves through _exit, so the record must have been written before it ran.
  EXPECT_EQ(only_record()["message"], "<SIGSEGV>:0");

  // only_record wants a single file, so the first child's record has to go before the second child
  // dies, this time by a real fault under the default action.
  std::filesystem::remove_all(paths().log_dir);
  EXPECT_EXIT(
      {
        install_panic_hook(paths());
        volatile int* nowhere = nullptr;
        *nowhere = 1;
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(only_record()["message"], "<SIGSEGV>:0");
}

}  // namespace
}  // namespace kavro::logging
