/*
 * Runs the list and read commands on real files in temporary folders and compares whole replies.
 * The fixture only names the data and log folders; a test calls make_folders when it needs them,
 * so that missing folders can be tested as well. Files that must stay out of reach are placed
 * beside the ones that may be shown.
 */
#include "debug_storage/debug_storage_commands.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "debug_storage/storage_listing.h"
#include "logging/log_test_support.h"

namespace kavro::debug_storage {
namespace {

using logging::testing::TempDir;
using logging::testing::write_file;

class DebugStorage : public ::testing::Test {
 protected:
  DebugStorage() {
    paths_.data_dir = home_.path() / "data";
    paths_.log_dir = home_.path() / "state" / "logs";
  }

  void make_folders() {
    std::filesystem::create_directories(paths_.data_dir);
    std::filesystem::create_directories(paths_.log_dir);
  }

  // Decodes the reply's JSON string and puts "ok " or "err " before it, so one comparison checks
  // both outcome and text.
  std::string read(const std::string& source, const std::string& key) {
    const CommandReply reply =
        debug_storage_read(paths_, nlohmann::json{{"source", source}, {"key", key}}.dump());
    return (reply.ok ? "ok " : "err ") + nlohmann::json::parse(reply.json).get<std::string>();
  }

  TempDir home_;
  AppPaths paths_;
};

// Eleven names are placed and six are expected back; the others fail on name, on file type or for
// being a link.
TEST_F(DebugStorage, ListsMatchingRegularFilesSortedBySourceThenKey) {
  make_folders();
  write_file(paths_.data_dir / "sync-data-b.json", "{}");
  write_file(paths_.data_dir / "sync-data-a.json.tmp", "{\"x\":1}");
  // The capital B sorts before the small a, so the order follows character codes, not the
  // alphabet.
  write_file(paths_.data_dir / "sync-data-B.json", "[]");
  write_file(paths_.data_dir / "sync-data-c.txt", "no");
  write_file(paths_.data_dir / "other.json", "no");
  // The name matches, yet a folder is not a regular file and stays out of the list.
  std::filesystem::create_directory(paths_.data_dir / "sync-data-dir.json");
  write_file(paths_.log_dir / "runtime-2.jsonl", "two\n");
  write_file(paths_.log_dir / "current.jsonl", "now\n");
  write_file(paths_.log_dir / "runtime-1.log", "no");
  // The byte FF is not valid UTF-8. The file is still listed, with the replacement character in
  // its key, since the reply has to be valid JSON text.
  write_file(paths_.log_dir / "runtime-\xFF.jsonl", "odd\n");
  TempDir elsewhere;
  write_file(elsewhere.path() / "secret", "secret");
  // Both links have matching names and lead to a regular file, so only a check of the link itself
  // can leave them out.
  ASSERT_EQ(symlink((elsewhere.path() / "secret").c_str(), (paths_.data_dir / "sync-data-link.json").c_str()), 0);
  ASSERT_EQ(symlink((elsewhere.path() / "secret").c_str(), (paths_.log_dir / "runtime-link.jsonl").c_str()), 0);

  const CommandReply reply = debug_storage_list(paths_);
  ASSERT_TRUE(reply.ok) << reply.json;
  // Compared as text, which pins the field order as well; sizes are in bytes, for example 7 for
  // {"x":1}.
  EXPECT_EQ(reply.json,
            "[{\"source\":\"同步文件\",\"key\":\"sync-data-B.json\",\"size\":2},"
            "{\"source\":\"同步文件\",\"key\":\"sync-data-a.json.tmp\",\"size\":7},"
            "{\"source\":\"同步文件\",\"key\":\"sync-data-b.json\",\"size\":2},"
            "{\"source\":\"运行日志\",\"key\":\"current.jsonl\",\"size\":4},"
            "{\"source\":\"运行日志\",\"key\":\"runtime-2.jsonl\",\"size\":4},"
            "{\"source\":\"运行日志\",\"key\":\"runtime-\xEF\xBF\xBD.jsonl\",\"size\":4}]");
}

TEST_F(DebugStorage, MissingFoldersListNothingAndAreNotCreated) {
  // A missing folder is an empty result, not an error, and listing must not create it.
  EXPECT_EQ(debug_storage_list(paths_).json, "[]");
  EXPECT_FALSE(std::filesystem::exists(paths_.data_dir));
  EXPECT_FALSE(std::filesystem::exists(paths_.log_dir));
  std::filesystem::create_directories(paths_.data_dir);
  write_file(paths_.data_dir / "sync-data-u.json", "{}");
  EXPECT_EQ(debug_storage_list(paths_).json, "[{\"source\":\"同步文件\",\"key\":\"sync-data-u.json\",\"size\":2}]");
  // One folder is enough for a listing; the other is still not made.
  EXPECT_FALSE(std::filesystem::exists(paths_.log_dir));
}

TEST_F(DebugStorage, ReadsOnlyListedFilesAsText) {
  make_folders();
  write_file(paths_.log_dir / "current.jsonl", "{\"at\":1}\n");
  write_file(paths_.data_dir / "sync-data-u.json", "{\"卡\":1}");
  write_file(paths_.data_dir / "sync-data-u.txt", "hidden");
  // The name is acceptable and only the content is not valid UTF-8, so this case gets a read error
  // instead of "not found".
  write_file(paths_.data_dir / "sync-data-bad.json", "ok\xFF");
  // Lies one level above the log folder, so "../secret.json" would reach a real file if keys were
  // joined to the path unchecked.
  write_file(home_.path() / "state" / "secret.json", "secret");
  TempDir elsewhere;
  write_file(elsewhere.path() / "secret", "secret");
  ASSERT_EQ(symlink((elsewhere.path() / "secret").c_str(), (paths_.log_dir / "runtime-link.jsonl").c_str()), 0);

  struct Case {
    const char* source;
    const char* key;
    std::string answer;
  };
  // The key has to be a listed name: "../logs/current.jsonl" leads to a file that may be read and
  // is refused all the same. The source counts too, as current.jsonl is not found among the sync
  // files.
  const Case cases[] = {
      {"运行日志", "current.jsonl", "ok {\"at\":1}\n"},
      {"同步文件", "sync-data-u.json", "ok {\"卡\":1}"},
      {"同步文件", "sync-data-u.txt", "err 存储文件不存在"},
      {"运行日志", "../x", "err 存储文件不存在"},
      {"运行日志", "../secret.json", "err 存储文件不存在"},
      {"运行日志", "../logs/current.jsonl", "err 存储文件不存在"},
      {"同步文件", "current.jsonl", "err 存储文件不存在"},
      {"localStorage", "current.jsonl", "err 存储文件不存在"},
      {"运行日志", "runtime-link.jsonl", "err 存储文件不存在"},
      {"同步文件", "sync-data-bad.json", "err 读取存储文件失败: stream did not contain valid UTF-8"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.source, c.key), c.answer) << c.source << " " << c.key;
  // Asked directly, the lookup names the unknown source, while the read above answers only that
  // the file does not exist.
  EXPECT_EQ(source_directory(paths_, "localStorage").error().message, "未知存储来源");
}

TEST_F(DebugStorage, ReadArgumentsAreRequiredTexts) {
  struct Case {
    const char* args;
    const char* message;
  };
  // A missing key, a number and a null each have their own wording, and each message names the
  // argument at fault.
  const Case cases[] = {
      {R"({"source":"运行日志"})",
       "invalid args `key` for command `debug_storage_read`: command debug_storage_read missing required key key"},
      {R"({"key":"current.jsonl"})",
       "invalid args `source` for command `debug_storage_read`: command debug_storage_read missing required key "
       "source"},
      {R"({"source":"运行日志","key":3})",
       "invalid args `key` for command `debug_storage_read`: invalid type: integer `3`, expected a string"},
      {R"({"source":null,"key":"x"})",
       "invalid args `source` for command `debug_storage_read`: invalid type: null, expected a string"},
  };
  for (const auto& c : cases) {
    const CommandReply reply = debug_storage_read(paths_, c.args);
    EXPECT_FALSE(reply.ok) << c.args;
    // A failure travels as a JSON string, so the expected message is quoted in the same way.
    EXPECT_EQ(reply.json, json_quote(c.message)) << c.args;
  }
}

}  // namespace
}  // namespace kavro::debug_storage
