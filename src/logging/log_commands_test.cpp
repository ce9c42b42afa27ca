/*
 * Runs the commands on real files in a temporary home, with the clock, the reveal step and
 * sometimes the removal replaced through LogEnvironment. Replies are compared as JSON, and the
 * folder is then inspected for its contents, names and permissions. The tests together follow a
 * log line from append through retention to the dump and the exported copy. One test uses several
 * threads to exercise the lock.
 */
#include "logging/log_commands.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <thread>

#include "logging/log_dump.h"
#include "logging/log_test_support.h"

namespace kavro::logging {
namespace {

using testing::names_in;
using testing::read_file;
using testing::set_modified_ms;
using testing::TempDir;
using testing::write_file;

class LogCommands : public ::testing::Test {
 protected:
  LogCommands() {
    paths_.data_dir = home_.path() / "data";
    paths_.log_dir = home_.path() / "state" / "logs";
    paths_.downloads_dir = home_.path() / "Downloads";
    // The lambda reads now_ at each call, so a test moves time by assigning to it.
    env_.clock = [this] { return now_; };
    // Records the path instead of starting a file manager, so tests can also see that nothing was
    // revealed.
    env_.reveal = [this](const std::filesystem::path& p) { revealed_.push_back(p); };
  }

  // Puts success and JSON into one string, so a single comparison checks both.
  std::string append(const std::string& args) {
    const CommandReply reply = logs_append(paths_, args, env_);
    return (reply.ok ? "ok " : "err ") + reply.json;
  }

  TempDir home_;
  AppPaths paths_;
  LogEnvironment env_;
  // Files that the commands write carry the real time, so the injected clock
  // starts there; tests move it or age other files relative to it.
  const std::uint64_t start_ = now_ms();
  std::uint64_t now_ = start_;
  std::vector<std::filesystem::path> revealed_;
};

TEST_F(LogCommands, AppendWritesLinesAndAnswersNull) {
  // The keys are given in a different order from the one expected in the file, and "at" keeps the
  // page's 7 whatever the clock says.
  EXPECT_EQ(append(R"({"entries":[{"message":"m","tag":"同步","level":"INFO","at":7}]})"), "ok null");
  EXPECT_EQ(read_file(paths_.log_dir / "current.jsonl"),
            "{\"at\":7,\"level\":\"INFO\",\"message\":\"m\",\"tag\":\"同步\"}\n");
  struct stat st {};
  ASSERT_EQ(stat(paths_.log_dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The host's own lines go where the pages' go, stamped by the same clock.
TEST_F(LogCommands, HostEventsAreLinesBesideThePagesOnes) {
  EXPECT_EQ(append(R"({"entries":[{"message":"m","tag":"同步","level":"INFO","at":7}]})"), "ok null");
  now_ = start_ + 5;
  ASSERT_TRUE(log_host_event(paths_, "WARN", "窗口", "窗口 main 的页面意外结束（页面进程崩溃），已重新加载", env_));
  EXPECT_EQ(read_file(paths_.log_dir / "current.jsonl"),
            "{\"at\":7,\"level\":\"INFO\",\"message\":\"m\",\"tag\":\"同步\"}\n"
            "{\"at\":" + std::to_string(start_ + 5) +
                ",\"level\":\"WARN\",\"message\":\"窗口 main 的页面意外结束（页面进程崩溃），已重新加载\",\"tag\":\"窗口\"}\n");
}

TEST_F(LogCommands, AnUnreadableBatchWritesNothing) {
  // The first entry is valid, yet it must not be written either. The missing folder shows that the
  // refusal came before any file work.
  EXPECT_EQ(append(R"({"entries":[[1,"I","t","m"],[2.5,"I","t","m"]]})"),
            "err \"invalid args `entries` for command `logs_append`: entry 1: `at`: invalid type: floating point "
            "`2.5`, expected u64\"");
  EXPECT_FALSE(std::filesystem::exists(paths_.log_dir));
}

TEST_F(LogCommands, AnUnremovableOldFileDoesNotStopLogging) {
  ASSERT_EQ(append(R"({"entries":[[1,"I","t","first"]]})"), "ok null");
  write_file(paths_.log_dir / "runtime-stuck.jsonl", "old\n");
  // Thirty days at 86'400'000 ms each, far enough back for retention to want the file gone.
  set_modified_ms(paths_.log_dir / "runtime-stuck.jsonl", start_ - 30 * 86'400'000ull);
  // Returning an error number makes the removal fail without needing a file that really resists
  // it.
  env_.remove = [](const std::filesystem::path&) { return EPERM; };
  EXPECT_EQ(append(R"({"entries":[[2,"I","t","second"]]})"), "ok null");
  const std::string text = read_file(paths_.log_dir / "current.jsonl");
  EXPECT_NE(text.find("second"), std::string::npos);
  // Once removal works again, retention catches up.
  env_.remove = remove_file;
  EXPECT_EQ(append(R"({"entries":[[3,"I","t","third"]]})"), "ok null");
  EXPECT_EQ(names_in(paths_.log_dir), std::vector<std::string>{"current.jsonl"});
}

TEST_F(LogCommands, ConcurrentAppendsNeverInterleaveLines) {
  const std::string message(3000, 'z');
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      std::string args = R"({"entries":[)";
      // Each writer numbers its entries from its own thousand, so writer 3 sends 3000 to 3049 in
      // each of its calls.
      for (int i = 0; i < 50; ++i) args += (i ? "," : "") + std::string("[") + std::to_string(w * 1000 + i) +
                                           R"(,"I","t",")" + message + R"("])";
      args += "]}";
      for (int call = 0; call < 5; ++call) EXPECT_TRUE(logs_append(paths_, args, env_).ok);
    });
  }
  for (auto& t : writers) t.join();
  // 3 MB in all: the active file is rotated on the way, within one millisecond
  // of the injected clock, and no line may be lost to that.
  int count = 0;
  for (const auto& name : names_in(paths_.log_dir)) {
    std::istringstream lines(read_file(paths_.log_dir / name));
    for (std::string line; std::getline(lines, line); ++count) {
      // A line mixed from two writers would fail to parse or carry a different message.
      const auto record = nlohmann::json::parse(line);
      ASSERT_EQ(record["message"], message);
    }
  }
  // Four writers, five calls and 50 entries give 1000 lines, counted over all files in the folder.
  EXPECT_EQ(count, 4 * 5 * 50);
}

TEST_F(LogCommands, RecentBytesAreTheDumpAfterRetention) {
  ASSERT_EQ(append(R"({"entries":[[1,"I","t","m"]]})"), "ok null");
  write_file(paths_.log_dir / "runtime-old.jsonl", "stale\n");
  // Seven days are 604'800'000 ms, so this file is one millisecond older than that and must be
  // dropped.
  set_modified_ms(paths_.log_dir / "runtime-old.jsonl", start_ - 604'800'001);
  // Nothing is appended after the file is aged, so its removal must come from this command itself.
  const CommandReply reply = logs_recent_bytes(paths_, env_);
  ASSERT_TRUE(reply.ok) << reply.json;
  const auto bytes = nlohmann::json::parse(reply.json).get<std::vector<unsigned char>>();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            dump_header() + "\n--- current.jsonl ---\n{\"at\":1,\"level\":\"I\",\"message\":\"m\",\"tag\":\"t\"}\n");
  EXPECT_FALSE(std::filesystem::exists(paths_.log_dir / "runtime-old.jsonl"));
}

TEST_F(LogCommands, ExportWritesTheSameBytesToDownloadsAndRevealsIt) {
  // The characters outside ASCII put bytes above 127 into the dump, which tests the numeric array
  // as well as the file.
  ASSERT_EQ(append(R"({"entries":[[1,"I","t","卡沃 \u00e9"]]})"), "ok null");
  write_file(paths_.log_dir / "runtime-a.jsonl", "older\n");
  // Five seconds is recent enough to survive retention, so the dump covers two files.
  set_modified_ms(paths_.log_dir / "runtime-a.jsonl", start_ - 5000);
  const CommandReply recent = logs_recent_bytes(paths_, env_);
  ASSERT_TRUE(recent.ok);
  const auto bytes = nlohmann::json::parse(recent.json).get<std::vector<unsigned char>>();

  // Moving the clock by 42 ms shows that the number in the file name comes from the injected clock
  // at export time.
  now_ = start_ + 42;
  const CommandReply exported = logs_export(paths_, env_);
  ASSERT_TRUE(exported.ok) << exported.json;
  const auto file = *paths_.downloads_dir / ("virodozid-logs-" + std::to_string(start_ + 42) + ".txt");
  EXPECT_EQ(nlohmann::json::parse(exported.json).get<std::string>(),
            "日志已导出至 " + file.string() + "，可将文件分享出去");
  // No append happens between the two commands, so the array decoded earlier and the exported file
  // must match byte for byte.
  EXPECT_EQ(read_file(file), std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(revealed_, std::vector<std::filesystem::path>{file});
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The exported file and the Downloads folder created for it are open to their owner only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(paths_.downloads_dir->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(LogCommands, ExportWithoutDownloadsFolderIsUnknownPath) {
  // Leaves the optional folder unset, which must give an error reply and no reveal.
  paths_.downloads_dir.reset();
  const CommandReply reply = logs_export(paths_, env_);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.json, "\"unknown path\"");
  EXPECT_TRUE(revealed_.empty());
}

}  // namespace
}  // namespace kavro::logging
