/*
 * Drives the storage commands end to end over a temporary folder and checks both the JSON reply
 * and the bytes left on disk. Most tests build a Harness, which gives a fresh data folder, lock,
 * revision cache and record of a landed write; one test goes through the public functions instead.
 * A fault file system can make a chosen step fail, while results are read back through the real
 * one. Revisions tie the tests together: each write that is applied raises the stored revision, so
 * the expected numbers depend on the order of the calls before them.
 */
#include "lib/store/storage_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "lib/store/storage_lock.h"
#include "lib/store/store_file.h"
#include "lib/store/test_support.h"

namespace kavro::store {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::read_bytes;
using testing::write_bytes;
using C = StorageCommand;

// Member order matters: env holds references to fs, lock and cache and builds its folder from tmp,
// so it must stay last. A copied Harness would still refer to the original's members. The data
// folder is not created here, so a test that places files by hand before the first write has to
// create it.
struct Harness {
  testing::TempDir tmp;
  testing::FaultFileSystem fs;
  StorageLock lock;
  RevisionCache cache;
  // Handing this to env turns on the recognition of retried writes. It belongs to one Harness, so
  // a write that landed in one test cannot be mistaken for a retry in another.
  std::optional<LandedWrite> landed;
  StoreEnv env{fs, lock, cache, tmp.path() / "data", &landed};

  CommandReply run(C command, const std::string& args) { return run_storage_command(command, env, args); }
  std::filesystem::path file(const std::string& user = "u1") const { return env.data_dir / store_file_name(user); }
  LocalStoreFile stored(const std::string& user = "u1") {
    // Reads through the real file system, so a fault still set on fs cannot disturb the check. A
    // failed read is recorded as a test failure and yields an empty record, which lets the test
    // run on.
    auto r = read_store_file(posix_file_system(), file(user));
    EXPECT_TRUE(r) << r.error().message;
    return r ? std::move(*r) : LocalStoreFile{};
  }
  CommandReply save(std::uint64_t expected, const std::string& state, const std::string& user = "u1") {
    // The user id and the state are spliced in unescaped. The id must need no JSON escaping, and
    // the state must be a JSON text, though tests also pass a malformed one on purpose.
    return run(C::SaveState, R"({"input":{"userId":")" + user + R"(","state":)" + state +
                                 R"(,"expectedRevision":)" + std::to_string(expected) + "}}");
  }
};

// Carries a revision and a time of its own so that a save which trusted the caller's values would
// be noticed.
const std::string kState = R"({"version":2,"data":{"todos":[{"id":"t1"}]},"outbox":[],"updatedAt":5,"revision":99})";

// A state whose save is long enough to read the stored file while it is
// parsed; `data_members` go into its data beside the padding.
std::string large_state(const std::string& data_members = R"("k":1)", const std::string& outbox = "[]") {
  // The padding is 1048576 characters, followed by a comma, so data_members must hold at least one
  // member or the text is not valid JSON.
  return R"({"version":2,"data":{"pad":")" + std::string(size_t{1} << 20, 'x') + R"(",)" + data_members +
         R"(},"outbox":)" + outbox + "}";
}

void expect_value(const CommandReply& r, const std::string& json) {
  EXPECT_TRUE(r.ok) << r.json;
  EXPECT_EQ(r.json, json);
}

void expect_failure(const CommandReply& r, const std::string& message) {
  EXPECT_FALSE(r.ok) << r.json;
  // A failure is answered as one JSON string holding the message, so the expected text is quoted
  // before the comparison.
  EXPECT_EQ(r.json, json_quote(message));
}

TEST(StorageSaveState, ComparesAndSetsTheRevision) {
  Harness h;
  // The clock is read on both sides of the save, which bounds the stored time without needing a
  // fake clock.
  const auto before = now_ms();
  expect_value(h.save(0, kState), "true");
  const auto after = now_ms();
  auto first = h.stored();
  // The caller's revision 99 and updatedAt 5 are replaced.
  EXPECT_EQ(first.revision, 1u);
  EXPECT_GE(first.updated_at, before);
  EXPECT_LE(first.updated_at, after);
  const std::string bytes = read_bytes(h.file());

  // A revision mismatch is a normal answer of false, not a failure, and leaves the file byte for
  // byte as it was. The stored revision is 1 here, so both 0, which is behind, and 2, which is
  // ahead, are refused.
  expect_value(h.save(0, kState), "false");
  EXPECT_EQ(read_bytes(h.file()), bytes);
  expect_value(h.save(2, kState), "false");
  expect_value(h.save(1, R"({"version":2,"data":null,"outbox":[1]})"), "true");
  EXPECT_EQ(h.stored().revision, 2u);
  EXPECT_TRUE(h.stored().data.IsNull());
}

// Repeats the compare-and-set checks with a state of over a megabyte, because a save of that size
// takes a different route from a small one and both must give the same answers.
TEST(StorageSaveState, LargeSavesAnswerAsSmallOnes) {
  Harness h;
  const std::string state = large_state();
  expect_value(h.save(0, state), "true");
  const std::string bytes = read_bytes(h.file());
  expect_value(h.save(0, state), "false");
  EXPECT_EQ(read_bytes(h.file()), bytes);
  expect_value(h.save(1, large_state(R"("k":2)")), "true");
  EXPECT_EQ(h.stored().revision, 2u);
  EXPECT_EQ(h.stored().data["k"].GetInt(), 2);

  // The user id a large save starts with is not the one that counts: the
  // last "input" key does.
  const std::string twice = R"({"input":{"userId":"u3","state":)" + state + R"(,"expectedRevision":0},)" +
                            R"("input":{"userId":"u4","state":)" + state + R"(,"expectedRevision":0}})";
  // Both objects are complete saves at revision 0, so either could have been stored. A file for u3
  // would mean the user found first had been used without waiting for the end of the arguments.
  expect_value(h.run(C::SaveState, twice), "true");
  EXPECT_FALSE(std::filesystem::exists(h.file("u3")));
  EXPECT_EQ(h.stored("u4").revision, 1u);

  // Faults of the path are reported as for any save.
  write_bytes(h.env.data_dir / "sync-data-a_b.json", "old");
  // The old file carries an underscore where the user id has a dot, and its presence blocks the
  // save.
  expect_failure(h.save(0, state, "a.b"), std::string(kLegacyFileMessage));
}

// Numbers the two readers once saw differently: a zero with a long exponent
// and an integer part of 400 digits are stored by their value on both
// routes, a number beyond double is refused before any answer whatever the
// revision, and a negative zero is kept.
TEST(StorageSaveState, NumbersAreReadByTheirValueOnBothRoutes) {
  // 400 ones are about 1.11e399, beyond a double on their own. With the exponent e-300 the value
  // is about 1.11e99, which fits, so digits and exponent must be weighed together.
  const std::string ones(400, '1');
  for (const bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "small");
    Harness h;
    expect_value(h.save(0, kState), "true");
    const std::string before = read_bytes(h.file());
    const std::string refused = large ? large_state(R"("x":[1e400])") : R"({"version":2,"data":[1e400],"outbox":[]})";
    // The stored revision is 1, so 1 would match and 5 would not. Both get the parse error, which
    // shows that a mismatch does not answer false before the whole record has been read.
    for (std::uint64_t expected : {1, 5}) {
      const CommandReply r = h.save(expected, refused);
      EXPECT_FALSE(r.ok);
      EXPECT_THAT(r.json, HasSubstr("invalid args `input` for command `storage_save_state`: Number too big"));
      EXPECT_EQ(read_bytes(h.file()), before);
      EXPECT_FALSE(std::filesystem::exists(h.file().string() + ".tmp")) << "the refused record stayed beside the file";
    }
    const std::string values = "[0e400," + ones + "e-300]";
    const std::string followed =
        large ? large_state(R"("x":)" + values, "[0e400]") : R"({"version":2,"data":)" + values + R"(,"outbox":[0e400],"z":0e400})";
    // Revision 1 still matches because neither refused save counted as a write.
    expect_value(h.save(1, followed), "true");
    const std::string stored = read_bytes(h.file());
    // The line endings tell the two values apart: the zero is followed by a comma as the first
    // element, the long number by a bare newline as the last.
    EXPECT_THAT(stored, HasSubstr("0.0,\n"));
    EXPECT_THAT(stored, HasSubstr("1.111111111111111e+99\n"));
    EXPECT_THAT(stored, HasSubstr("\"outbox\": [\n    0.0\n  ]"));
    // The outbox value -1e-400 is too small for a double and rounds to zero but keeps its sign, so
    // it is stored as -0.0, just like the one written out in the data.
    const std::string kept = large ? large_state(R"("x":[-0.0])", "[-1e-400]") : R"({"version":2,"data":[-0.0],"outbox":[-1e-400]})";
    expect_value(h.save(2, kept), "true");
    const std::string file = read_bytes(h.file());
    EXPECT_THAT(file, HasSubstr("\"outbox\": [\n    -0.0\n  ]"));
    // The first and last match differ only if the text occurs at least twice, once in the data and
    // once in the outbox. No match at all would also fail, since both searches would then return
    // npos.
    EXPECT_NE(file.find("-0.0"), file.rfind("-0.0")) << "the data's negative zero";
  }
}

TEST(StorageSaveState, ReadsTheRecordInPositionalForm) {
  Harness h;
  // The array follows the record's field order: version, data, outbox, updatedAt, revision,
  // cursors. Trailing fields may be left out, as auxiliary is here, but the two zeros are needed
  // to reach the cursors slot.
  expect_value(h.run(C::SaveState, R"({"input":["u1",[2,{"k":1},[],0,0,{"task@2":3}],0]})"), "true");
  EXPECT_EQ(h.stored().cursors.at("task@2"), 3u);
}

TEST(StorageLoadState, AnswersTheCompactRecord) {
  Harness h;
  auto fresh = h.run(C::LoadState, R"({"input":{"userId":"u1"}})");
  EXPECT_TRUE(fresh.ok);
  EXPECT_THAT(fresh.json, MatchesRegex(R"(\{"version":2,"data":null,"outbox":\[\],"updatedAt":[0-9]+,"revision":0,)"
                                       R"("cursors":\{\},"auxiliary":\{\}\})"));
  // Loading a user without a file answers a default record at revision 0 and must not create the
  // file.
  EXPECT_FALSE(std::filesystem::exists(h.file()));

  // Members are given out of order on purpose. The reply puts the record's own fields in a fixed
  // order and sorts the keys inside data, outbox, cursors and auxiliary, while 2.0 keeps its
  // fraction and the Chinese text stays unescaped.
  expect_value(h.save(0, R"({"auxiliary":{"q":[{"b":1,"a":"张"}]},"outbox":[{"z":0,"id":"o"}],"data":{"y":2.0,"x":null},)"
                         R"("cursors":{"b":2,"a":1},"version":2})"),
               "true");
  auto loaded = h.run(C::LoadState, R"({"input":["u1"]})");
  EXPECT_TRUE(loaded.ok);
  EXPECT_THAT(loaded.json, MatchesRegex(R"(\{"version":2,"data":\{"x":null,"y":2\.0\},"outbox":\[\{"id":"o","z":0\}\],)"
                                        R"("updatedAt":[0-9]+,"revision":1,"cursors":\{"a":1,"b":2\},)"
                                        R"("auxiliary":\{"q":\[\{"a":"张","b":1\}\]\}\})"));
}

TEST(StorageCommands, NarrowCommandsOnAUserWithoutAFile) {
  Harness h;
  expect_value(h.run(C::LoadSnapshot, R"({"input":{"userId":"u1"}})"), "null");
  expect_value(h.run(C::LoadOutbox, R"({"input":{"userId":"u1"}})"), "[]");
  EXPECT_FALSE(std::filesystem::exists(h.file()));

  // Clearing is a write even when there is nothing to clear: it creates the default record and
  // stores it at revision 1.
  expect_value(h.run(C::ClearOutbox, R"({"input":{"userId":"u1"}})"), "null");
  auto cleared = h.stored();
  EXPECT_EQ(cleared.version, 2u);
  EXPECT_TRUE(cleared.data.IsNull());
  EXPECT_TRUE(cleared.outbox.Empty());
  EXPECT_EQ(cleared.revision, 1u);
}

TEST(StorageCommands, NarrowWritesKeepTheRestOfTheRecord) {
  Harness h;
  expect_value(h.save(0, R"({"version":3,"data":{"a":1},"outbox":["x"],"cursors":{"c":4},"auxiliary":{"s":[]}})"),
               "true");
  const std::string item = R"({"id":"e1","payload":{"b":2,"a":1}})";
  expect_value(h.run(C::QueueMutation, R"({"input":{"userId":"u1","item":)" + item + "}}"), "null");
  // Two successful calls with the same item store it twice. Entries are not merged by id; only a
  // retry of a write that landed but reported failure is held back.
  expect_value(h.run(C::QueueMutation, R"({"input":["u1",)" + item + "]}"), "null");
  expect_value(h.run(C::LoadOutbox, R"({"input":{"userId":"u1"}})"),
               R"(["x",{"id":"e1","payload":{"a":1,"b":2}},{"id":"e1","payload":{"a":1,"b":2}}])");
  // One save and two queued entries make three writes.
  EXPECT_EQ(h.stored().revision, 3u);

  // A null here is a value and replaces the snapshot, unlike a missing data member, which is an
  // argument error.
  expect_value(h.run(C::SaveSnapshot, R"({"input":{"userId":"u1","data":null}})"), "null");
  auto after = h.stored();
  EXPECT_EQ(after.revision, 4u);
  EXPECT_TRUE(after.data.IsNull());
  EXPECT_EQ(after.version, 3u);
  EXPECT_EQ(after.outbox.Size(), 3u);
  EXPECT_EQ(after.cursors.at("c"), 4u);
  EXPECT_TRUE(after.auxiliary.HasMember("s"));

  expect_value(h.run(C::SaveSnapshot, R"({"input":{"userId":"u1","data":{"n":[1]}}})"), "null");
  expect_value(h.run(C::LoadSnapshot, R"({"input":{"userId":"u1"}})"), R"({"n":[1]})");
  expect_value(h.run(C::ClearOutbox, R"({"input":{"userId":"u1"}})"), "null");
  expect_value(h.run(C::LoadOutbox, R"({"input":{"userId":"u1"}})"), "[]");
  // Two snapshots and one clear follow revision 3, and the loads in between do not count.
  EXPECT_EQ(h.stored().revision, 6u);
}

TEST(StorageCommands, ArgumentErrorsComeBeforeTheLock) {
  struct Case {
    C command;
    std::string args;
    std::string message;
  };
  // Columns count from the start of the whole argument text, not from the inner object. In the
  // second case the opening text takes 9 characters and the brace is the 10th, so the missing
  // field is reported at the closing brace, column 11.
  const Case cases[] = {
      {C::LoadState, "{}",
       "invalid args `input` for command `storage_load_state`: command storage_load_state missing required key input"},
      {C::LoadState, R"({"input":{}})",
       "invalid args `input` for command `storage_load_state`: missing field `userId` at line 1 column 11"},
      {C::LoadOutbox, R"({"input":{"userId":5}})",
       "invalid args `input` for command `storage_load_outbox`: invalid type for `userId`: expected a string, found an "
       "integer at line 1 column 20"},
      {C::LoadState, R"({"input":null})",
       "invalid args `input` for command `storage_load_state`: invalid type: expected StorageRequest, found null at "
       "line 1 column 13"},
      {C::LoadSnapshot, R"({"input":["u1","extra"]})",
       "invalid args `input` for command `storage_load_snapshot`: invalid length 2, expected 1 values for "
       "StorageRequest at line 1 column 23"},
      {C::SaveState, R"({"input":{"userId":"u1","state":{"version":2,"data":null},"expectedRevision":0}})",
       "invalid args `input` for command `storage_save_state`: missing field `outbox` at line 1 column 57"},
      {C::SaveState, R"({"input":{"userId":"u1","state":{"version":2,"data":null,"outbox":[]},"expectedRevision":-1}})",
       "invalid args `input` for command `storage_save_state`: invalid value for `expectedRevision`: out of range for "
       "an unsigned 64-bit integer at line 1 column 91"},
      {C::SaveState, R"({"input":{"userId":"u1","state":{"version":2,"data":null,"outbox":[]}}})",
       "invalid args `input` for command `storage_save_state`: missing field `expectedRevision` at line 1 column 70"},
      {C::SaveState, R"({"input":["u1",[2,null,[]]]})",
       "invalid args `input` for command `storage_save_state`: invalid length 2, expected 3 values for "
       "StorageStateRequest at line 1 column 27"},
      {C::SaveSnapshot, R"({"input":{"userId":"u1"}})",
       "invalid args `input` for command `storage_save_snapshot`: missing field `data` at line 1 column 24"},
      {C::QueueMutation, R"({"input":{"userId":"u1","userId":"u2","item":1}})",
       "invalid args `input` for command `storage_queue_mutation`: duplicate field `userId` at line 1 column 37"},
      {C::ClearOutbox, R"({"input":{"userId":"u1"})",
       "invalid args `input` for command `storage_clear_outbox`: Missing a comma or '}' after an object member at "
       "line 1 column 25"},
      {C::LoadState, "{\"input\":{\"userId\":\"\xff\"}}",
       "invalid args `input` for command `storage_load_state`: invalid UTF-8 at line 1 column 21"},
  };
  Harness h;
  // A broken lock would answer every call that reached it; these never do.
  h.fs.fail_at = testing::Step::Write;
  h.fs.err = 0;
  // This save reaches the lock and throws while holding it, which leaves the lock broken. From
  // here on, a command that took the lock before checking its arguments would answer this message
  // instead of the one in its case.
  expect_failure(h.save(0, kState), "本地存储锁不可用");
  ASSERT_TRUE(h.lock.broken());
  for (const auto& c : cases) expect_failure(h.run(c.command, c.args), c.message);
  // Nor does a save long enough to take the lock before it is parsed.
  const CommandReply large = h.save(0, large_state() + "}");
  EXPECT_FALSE(large.ok);
  EXPECT_THAT(large.json, HasSubstr("invalid args `input` for command `storage_save_state`:"));
  EXPECT_FALSE(std::filesystem::exists(h.file()));
}

TEST(StorageCommands, BrokenLockTouchesNoFile) {
  Harness h;
  h.fs.fail_at = testing::Step::Sync;
  h.fs.err = 0;  // throw inside the critical section
  expect_failure(h.save(0, kState), "本地存储锁不可用");
  // With the folder gone, the last check can show that a command refused by the lock does not even
  // create the folder again.
  std::filesystem::remove_all(h.env.data_dir);
  // The fault is lifted, so the failures that follow come from the lock's lasting state and not
  // from the file system.
  h.fs.fail_at = testing::Step::None;
  for (C command : {C::LoadState, C::SaveState, C::LoadSnapshot, C::SaveSnapshot, C::QueueMutation, C::LoadOutbox,
                    C::ClearOutbox}) {
    expect_failure(h.run(command, R"({"input":{"userId":"u1","state":[2,null,[]],"expectedRevision":0,"data":1,"item":1}})"),
                   "本地存储锁不可用");
  }
  EXPECT_FALSE(std::filesystem::exists(h.env.data_dir));
}

// Nothing ties this list to the enum, so a new command has to be added by hand or the tests
// looping over it will pass it by.
constexpr C kAllCommands[] = {C::LoadState,     C::SaveState,  C::LoadSnapshot, C::SaveSnapshot,
                              C::QueueMutation, C::LoadOutbox, C::ClearOutbox};
// One request serves all the commands: each picks out the members it needs and ignores the others.
// The percent sign marks where args_for puts the user id.
const std::string kAnyArgs = R"({"input":{"userId":"%","state":[2,null,[]],"expectedRevision":0,"data":1,"item":1}})";

std::string args_for(const std::string& user) {
  std::string a = kAnyArgs;
  a.replace(a.find('%'), 1, user);
  return a;
}

TEST(StorageCommands, ACorruptFileStopsEveryCommand) {
  Harness h;
  std::filesystem::create_directories(h.env.data_dir);
  // The closing brace is left off. The text is 49 bytes long, so the parser reports column 50, one
  // past its end.
  const std::string corrupt = R"({"version":2,"data":null,"outbox":[],"revision":0)";
  write_bytes(h.file(), corrupt);
  for (C command : kAllCommands) {
    auto r = h.run(command, args_for("u1"));
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.json, HasSubstr("解析本地数据失败: Missing a comma or '}' after an object member at line 1 column 50"));
    // Checked after each command, because a write that took an unreadable file for a new user
    // would replace it with an empty record.
    EXPECT_EQ(read_bytes(h.file()), corrupt);
  }
}

// Only an absent file may count as a new user. Any other read error has to stop writes as well as
// reads, or a write would start from an empty record and lose what is stored.
TEST(StorageCommands, AFileThatCannotBeReadIsNeverOverwritten) {
  Harness h;
  std::filesystem::create_directories(h.file());  // a folder where the file belongs: EISDIR on read
  for (C command : kAllCommands) {
    auto r = h.run(command, args_for("u1"));
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.json, HasSubstr("读取本地数据失败: Is a directory (os error 21)"));
  }
  EXPECT_TRUE(std::filesystem::is_directory(h.file()));
}

TEST(StorageCommands, LegacyFileBlocksEveryCommandOfThatUser) {
  Harness h;
  std::filesystem::create_directories(h.env.data_dir);
  write_bytes(h.env.data_dir / "sync-data-a_b.json", "old");
  for (C command : kAllCommands) expect_failure(h.run(command, args_for("a.b")), std::string(kLegacyFileMessage));
  EXPECT_EQ(read_bytes(h.env.data_dir / "sync-data-a_b.json"), "old");
  // The refused writes must not start a second file under the new name beside the old one.
  EXPECT_FALSE(std::filesystem::exists(h.file("a.b")));
}

TEST(StorageCommands, AFailedWriteStepKeepsThePreviousFile) {
  struct Case {
    testing::Step step;
    std::string prefix;
  };
  // These steps come before the new file takes the old one's place, so a failure in any of them
  // must leave the previous record whole. A failed folder flush comes after the rename and is
  // tested separately.
  const Case cases[] = {
      {testing::Step::Create, "创建本地临时数据失败: "},
      {testing::Step::Write, "写入本地数据失败: "},
      {testing::Step::Sync, "保存本地数据失败: "},
      {testing::Step::Rename, "替换本地数据失败: "},
  };
  Harness h;
  expect_value(h.save(0, kState), "true");
  const std::string before = read_bytes(h.file());
  for (const auto& c : cases) {
    // A fault stays set until it is changed, so it hits all three commands of the inner loop.
    h.fs.fail_at = c.step;
    h.fs.err = EIO;
    // The save can expect revision 1 each time round only because none of the twelve failed writes
    // raises it.
    for (auto [command, args] : {std::pair{C::SaveState, R"({"input":["u1",[2,"new",[]],1]})"},
                                 std::pair{C::QueueMutation, R"({"input":["u1",{"id":"x"}]})"},
                                 std::pair{C::ClearOutbox, R"({"input":["u1"]})"}}) {
      expect_failure(h.run(command, args), c.prefix + "Input/output error (os error 5)");
      EXPECT_EQ(read_bytes(h.file()), before);
    }
  }
  h.fs.fail_at = testing::Step::None;
  // Nothing above counted as a write: the revision is still 1.
  expect_value(h.save(1, kState), "true");
  EXPECT_EQ(h.stored().revision, 2u);
}

// A read-only data folder: the lock file can be neither created nor opened
// for writing. Reads still answer; writes fail and change nothing.
TEST(StorageCommands, ReadsWorkWhereTheLockFileCannotBeWritten) {
  for (bool lock_file_exists : {false, true}) {
    Harness h;
    expect_value(h.save(0, R"({"version":2,"data":{"k":1},"outbox":["e"]})"), "true");
    if (!lock_file_exists) std::filesystem::remove(h.env.data_dir / "storage.lock");
    const std::string before = read_bytes(h.file());
    h.fs.fail_at = testing::Step::LockFile;
    h.fs.err = EROFS;
    SCOPED_TRACE(lock_file_exists ? "lock file present" : "no lock file");
    auto state = h.run(C::LoadState, R"({"input":["u1"]})");
    EXPECT_TRUE(state.ok) << state.json;
    EXPECT_THAT(state.json, HasSubstr(R"("data":{"k":1},"outbox":["e"],)"));
    expect_value(h.run(C::LoadSnapshot, R"({"input":["u1"]})"), R"({"k":1})");
    expect_value(h.run(C::LoadOutbox, R"({"input":["u1"]})"), R"(["e"])");
    // Another user's file that does not exist reads as new.
    EXPECT_TRUE(h.run(C::LoadState, R"({"input":["u2"]})").ok);
    // The expected revision 1 matches the stored one, so the save is stopped by the lock file and
    // not by a mismatch, which would have answered false.
    for (auto [command, args] : {std::pair{C::SaveState, R"({"input":["u1",[2,null,[]],1]})"},
                                 std::pair{C::QueueMutation, R"({"input":["u1",1]})"},
                                 std::pair{C::SaveSnapshot, R"({"input":["u1",1]})"},
                                 std::pair{C::ClearOutbox, R"({"input":["u1"]})"}}) {
      expect_failure(h.run(command, args), "本地存储锁不可用: Read-only file system (os error 30)");
    }
    EXPECT_EQ(read_bytes(h.file()), before);
    // The lock file is neither created by the reads nor removed by the refused writes.
    EXPECT_EQ(std::filesystem::exists(h.env.data_dir / "storage.lock"), lock_file_exists);
  }
}

// The folder flush after the rename fails: the new file is in place but the
// call reports a failure. Sending the same call again must not apply it twice.
TEST(StorageCommands, ARetriedWriteThatAlreadyLandedIsNotAppliedTwice) {
  struct Case {
    C command;
    std::string args;
    std::string answer;
    std::string outbox_after_one;  // the outbox once the write is applied once
  };
  // Each case starts from an outbox holding m1 at revision 1. The save appears in a small and a
  // large form because both routes must recognise a retry.
  const Case cases[] = {
      {C::QueueMutation, R"({"input":["u1",{"id":"m2"}]})", "null", R"(["m1",{"id":"m2"}])"},
      {C::SaveState, R"({"input":["u1",[2,null,["m1","s"]],1]})", "true", R"(["m1","s"])"},
      {C::SaveState, R"({"input":{"userId":"u1","state":)" + large_state(R"("k":1)", R"(["m1","s"])") +
                         R"(,"expectedRevision":1}})",
       "true", R"(["m1","s"])"},
      {C::ClearOutbox, R"({"input":["u1"]})", "null", "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Harness h;
    expect_value(h.save(0, R"({"version":2,"data":null,"outbox":["m1"]})"), "true");
    // Fails the flush of the folder, which runs after the rename.
    h.fs.fail_at = testing::Step::SyncDir;
    h.fs.err = EIO;
    expect_failure(h.run(c.command, c.args), "保存本地数据失败: Input/output error (os error 5)");
    EXPECT_EQ(h.stored().revision, 2u) << "the rename landed";
    // The flush fails again on the retry: still one application.
    expect_failure(h.run(c.command, c.args), "保存本地数据失败: Input/output error (os error 5)");
    h.fs.fail_at = testing::Step::None;
    // The retry gives the answer the first call would have given. The save shows why: it expects
    // revision 1 while the file already holds 2, so comparing again would answer false for a write
    // that was in fact stored.
    expect_value(h.run(c.command, c.args), c.answer);
    EXPECT_EQ(h.stored().revision, 2u);
    expect_value(h.run(C::LoadOutbox, R"({"input":["u1"]})"), c.outbox_after_one);
  }

  // Once a retry has finished, the same call is a new write again.
  Harness h;
  const std::string queue = R"({"input":["u1","x"]})";
  h.fs.fail_at = testing::Step::SyncDir;
  EXPECT_FALSE(h.run(C::QueueMutation, queue).ok);
  h.fs.fail_at = testing::Step::None;
  expect_value(h.run(C::QueueMutation, queue), "null");
  // The call before this one finished the flush and used up the record of the landed write. The
  // same text is now a new request, and x is stored a second time.
  expect_value(h.run(C::QueueMutation, queue), "null");
  expect_value(h.run(C::LoadOutbox, R"({"input":["u1"]})"), R"(["x","x"])");

  // Another write in between: the old call is no longer recognised.
  Harness other;
  other.fs.fail_at = testing::Step::SyncDir;
  EXPECT_FALSE(other.run(C::QueueMutation, queue).ok);
  other.fs.fail_at = testing::Step::None;
  // A different write replaces what was remembered. The first x stays in the file, so repeating
  // the old call adds another after y.
  expect_value(other.run(C::QueueMutation, R"({"input":["u1","y"]})"), "null");
  expect_value(other.run(C::QueueMutation, queue), "null");
  expect_value(other.run(C::LoadOutbox, R"({"input":["u1"]})"), R"(["x","y","x"])");
}

// A store file deleted, or put back from an older copy, while the program
// runs: a page still holding the revision of its last write (the page's
// write cache) must never write over what another window stored since,
// however many writes those were. Revisions are never handed out twice.
TEST(StorageCommands, AFileResetNeverGivesARevisionOutAgain) {
  const std::string page_record = R"({"version":2,"data":{"mine":1},"outbox":["page"]})";
  for (const bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "small");
    const std::string held_state = large ? large_state(R"("mine":1)", R"(["page"])") : page_record;
    Harness h;
    expect_value(h.save(0, held_state), "true");
    expect_value(h.run(C::QueueMutation, R"({"input":["u1","a"]})"), "null");
    expect_value(h.save(2, held_state), "true");
    // Three writes were made, so the page holds revision 3.
    const std::uint64_t held = h.stored().revision;  // what the page's cache holds
    ASSERT_EQ(held, 3u);

    std::filesystem::remove(h.file());  // reset
    auto reset = h.run(C::LoadState, R"({"input":["u1"]})");
    ASSERT_TRUE(reset.ok);
    // The file is gone, but the revision cache still knows that 3 was given out, so the empty
    // record is answered at 4 rather than 0.
    EXPECT_THAT(reset.json, HasSubstr(R"("revision":4)"));
    EXPECT_THAT(reset.json, HasSubstr(R"("outbox":[])"));
    // Another window queues as many entries as it takes to reach the held revision and past it.
    for (const char* entry : {R"({"input":["u1","other-1"]})", R"({"input":["u1","other-2"]})", R"({"input":["u1","other-3"]})"})
      expect_value(h.run(C::QueueMutation, entry), "null");
    // Counting afresh from 0, the three entries would have brought the file to revision 3, exactly
    // what the page holds, and its save would have wiped them. With the cache they took 5, 6 and
    // 7, so 2, 3 and 4 are all refused.
    for (std::uint64_t expected : {held - 1, held, held + 1}) expect_value(h.save(expected, held_state), "false");
    expect_value(h.run(C::LoadOutbox, R"({"input":["u1"]})"), R"(["other-1","other-2","other-3"])");
    EXPECT_EQ(h.stored().revision, 7u);

    // Put back from an older copy: the next writes go on past every revision given out.
    std::filesystem::remove(h.file());
    write_bytes(h.file(), R"({"version":2,"data":null,"outbox":["old"],"revision":2})");
    expect_value(h.run(C::QueueMutation, R"({"input":["u1","after"]})"), "null");
    // The restored file says 2, but 7 was already given out, so the next write takes 8 and not 3.
    EXPECT_EQ(h.stored().revision, 8u);
    expect_value(h.save(7, held_state), "false");
    expect_value(h.save(8, held_state), "true");
    EXPECT_EQ(h.stored().revision, 9u);
  }
}

TEST(StorageCommands, TheRevisionNeverWrapsAround) {
  Harness h;
  std::filesystem::create_directories(h.env.data_dir);
  // The revision is the largest unsigned 64-bit value; adding one would wrap to 0 and make old
  // revisions valid again.
  const std::string top = R"({"version":2,"data":null,"outbox":[],"revision":18446744073709551615})";
  write_bytes(h.file(), top);
  // The save names the stored revision, so it passes the comparison and fails only when the
  // revision has to rise.
  for (auto [command, args] : {std::pair{C::SaveState, R"({"input":["u1",[2,null,[]],18446744073709551615]})"},
                               std::pair{C::ClearOutbox, R"({"input":["u1"]})"}}) {
    expect_failure(h.run(command, args), "序列化本地数据失败: the revision cannot rise past 18446744073709551615");
    EXPECT_EQ(read_bytes(h.file()), top);
  }
}

TEST(StorageCommands, FilesArePrivate) {
  Harness h;
  expect_value(h.save(0, kState), "true");
  struct stat st {};
  ASSERT_EQ(::stat(h.file().c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions. Under a common umask of 022 a
  // plainly created file would be 0644, so the narrower mode has to be asked for.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((h.env.data_dir / "storage.lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(h.env.data_dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(StorageCommands, PublicEntryPointsUseTheAppDataFolder) {
  testing::TempDir tmp;
  AppPaths paths{tmp.path() / "app", tmp.path() / "logs", std::nullopt};
  // These functions share the process's own lock and revision cache rather than a Harness's, so
  // the user id is one that no other test here uses.
  expect_value(storage_save_state(paths, R"({"input":["u9",[2,{"k":"v"},[]],0]})"), "true");
  expect_value(storage_load_snapshot(paths, R"({"input":["u9"]})"), R"({"k":"v"})");
  expect_value(storage_queue_mutation(paths, R"({"input":["u9",1]})"), "null");
  expect_value(storage_load_outbox(paths, R"({"input":["u9"]})"), "[1]");
  expect_value(storage_clear_outbox(paths, R"({"input":["u9"]})"), "null");
  expect_value(storage_save_snapshot(paths, R"({"input":["u9",null]})"), "null");
  auto state = storage_load_state(paths, R"({"input":["u9"]})");
  // Four of the calls write: save, queue, clear and snapshot. The two loads leave the revision
  // alone.
  EXPECT_THAT(state.json, HasSubstr(R"("revision":4,)"));
  // The name is spelled out instead of coming from store_file_name, so a change to the naming,
  // which would orphan existing files, fails here.
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / "app" / "sync-data-u9.json"));
}

}  // namespace
}  // namespace kavro::store
