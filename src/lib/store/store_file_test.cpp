/*
 * Tests the naming rules, the reader, the atomic write and the revision cache against real files
 * in temporary folders. Tables of cases pin exact file names, message texts and written bytes, so
 * a change in any of these shows up here. FaultFileSystem makes a chosen step fail with a chosen
 * errno, which covers errors that are hard to cause on a real disk. The read_text helper stores a
 * text and reads it back without a cache, so it parses on each call.
 */
#include "lib/store/store_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "lib/store/test_support.h"

namespace kavro::store {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::read_bytes;
using testing::TempDir;
using testing::write_bytes;

// The encoded cases are plain hex of the bytes: "../x" becomes 2e 2e 2f 78, which leaves no slash
// in the name. The id with a zero byte is built with its length, since a C string would end at
// that byte.
TEST(StoreKey, NamesFollowTheKeyRule) {
  struct Case {
    std::string user_id;
    std::string file_name;
  };
  const Case cases[] = {
      {"u_1-A", "sync-data-u_1-A.json"},
      {"AZaz09", "sync-data-AZaz09.json"},
      {"", "sync-data-.json"},
      {"a.b", "sync-data-encoded~612e62.json"},
      {"a b", "sync-data-encoded~612062.json"},
      {"张", "sync-data-encoded~e5bca0.json"},
      {"../x", "sync-data-encoded~2e2e2f78.json"},
      {std::string("a\0b", 3), "sync-data-encoded~610062.json"},
      {"\xc3\xa9", "sync-data-encoded~c3a9.json"},
  };
  for (const auto& c : cases) EXPECT_EQ(store_file_name(c.user_id), c.file_name) << c.user_id;
}

// Counts characters, not bytes: in "x-\xc3\xa9.1" the two-byte letter and the dot give one '_'
// each, so the result is "x-__1".
TEST(StoreKey, LegacyKeyReplacesEachCharacterOnce) {
  const std::pair<std::string, std::string> cases[] = {
      {"a.b", "a_b"}, {"张", "_"}, {"a_b", "a_b"}, {"x-\xc3\xa9.1", "x-__1"}, {"张三@q", "___q"}, {"", ""},
  };
  for (const auto& [id, key] : cases) EXPECT_EQ(legacy_key(id), key) << id;
}

TEST(StorageFilePath, CreatesThePrivateFolderAndJoinsTheName) {
  TempDir tmp;
  // Two levels are missing here, and the mode of both is checked below, not only that of the last
  // one.
  auto dir = tmp.path() / "share" / "app";
  auto path = storage_file_path(posix_file_system(), dir, "u1");
  ASSERT_TRUE(path) << path.error().message;
  EXPECT_EQ(*path, dir / "sync-data-u1.json");
  struct stat st {};
  // The mask drops the file type bits and leaves the permissions.
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((tmp.path() / "share").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(StorageFilePath, FolderErrorsCarryTheirPrefix) {
  TempDir tmp;
  // A regular file stands where a folder is needed, so creating the folder under it must fail.
  write_bytes(tmp.path() / "file", "x");
  auto blocked = storage_file_path(posix_file_system(), tmp.path() / "file" / "app", "u1");
  ASSERT_FALSE(blocked);
  EXPECT_THAT(blocked.error().message, MatchesRegex("创建本地数据目录失败: .+"));
  // Refused before any folder is created, so nothing is left in the working directory.
  auto relative = storage_file_path(posix_file_system(), "relative/app", "u1");
  ASSERT_FALSE(relative);
  EXPECT_THAT(relative.error().message, MatchesRegex("获取本地数据目录失败: .+"));
}

TEST(StorageFilePath, LegacyFileBlocksUntilTheEncodedFileExists) {
  TempDir tmp;
  auto& fs = posix_file_system();
  // The legacy key of "a.b" is "a_b", so this file might belong to either id.
  write_bytes(tmp.path() / "sync-data-a_b.json", "legacy");
  auto blocked = storage_file_path(fs, tmp.path(), "a.b");
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().message, kLegacyFileMessage);
  // The refusal must not alter or move the old file.
  EXPECT_EQ(read_bytes(tmp.path() / "sync-data-a_b.json"), "legacy");
  // Plain ids never consult the guard.
  write_bytes(tmp.path() / "sync-data-a_b.json", "legacy");
  // For the id "a_b" the very same file is its regular store file, not a legacy one.
  EXPECT_TRUE(storage_file_path(fs, tmp.path(), "a_b"));
  // With the encoded file present the id opens again, although the legacy file still lies beside
  // it.
  write_bytes(tmp.path() / "sync-data-encoded~612e62.json", "{}");
  auto open = storage_file_path(fs, tmp.path(), "a.b");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->filename(), "sync-data-encoded~612e62.json");
  EXPECT_EQ(read_bytes(tmp.path() / "sync-data-a_b.json"), "legacy");
}

Result<LocalStoreFile> read_text(const TempDir& tmp, std::string_view text) {
  auto path = tmp.path() / "sync-data-t.json";
  write_bytes(path, text);
  return read_store_file(posix_file_system(), path);
}

TEST(ReadStoreFile, AcceptsValidRecords) {
  TempDir tmp;
  // Only these three fields are required; the checks that follow pin the defaults of the other
  // four.
  auto minimal = read_text(tmp, R"({"version":2,"data":null,"outbox":[]})");
  ASSERT_TRUE(minimal) << minimal.error().message;
  EXPECT_EQ(minimal->version, 2u);
  EXPECT_TRUE(minimal->data.IsNull());
  EXPECT_EQ(minimal->updated_at, 0);
  EXPECT_EQ(minimal->revision, 0u);
  EXPECT_TRUE(minimal->cursors.empty());
  EXPECT_TRUE(minimal->auxiliary.ObjectEmpty());

  // Takes version and revision at their upper limits, 2^32-1 and 2^64-1, and a negative updatedAt.
  // The unknown key "extra" is ignored, the later of the two "a" cursors wins, and whitespace
  // after the record is allowed.
  auto full = read_text(tmp,
                        "{\"extra\":{\"x\":[1]},\"version\":4294967295,\"data\":{\"k\":1},\"outbox\":[1,\"a\"],"
                        "\"updatedAt\":-5,\"revision\":18446744073709551615,\"cursors\":{\"task@2\":7,\"a\":1,\"a\":2},"
                        "\"auxiliary\":{\"settings\":[]}}\r\n\t ");
  ASSERT_TRUE(full) << full.error().message;
  EXPECT_EQ(full->version, 4294967295u);
  EXPECT_EQ(full->updated_at, -5);
  EXPECT_EQ(full->revision, 18446744073709551615u);
  EXPECT_EQ(full->cursors, (std::map<std::string, std::uint64_t>{{"a", 2}, {"task@2", 7}}));
  EXPECT_EQ(full->outbox.Size(), 2u);

  // The array form goes by position: version, data, outbox, updatedAt, revision, cursors,
  // auxiliary. So 11 is the time and 12 the revision.
  auto positional = read_text(tmp, R"([3,[true],[],11,12,{"c":1},{"q":null}])");
  ASSERT_TRUE(positional) << positional.error().message;
  EXPECT_EQ(positional->version, 3u);
  EXPECT_EQ(positional->updated_at, 11);
  EXPECT_EQ(positional->revision, 12u);
  EXPECT_EQ(positional->cursors.at("c"), 1u);
  EXPECT_TRUE(positional->auxiliary.HasMember("q"));

  // Three values are the least an array may have; the table of malformed files covers two and
  // eight.
  auto short_positional = read_text(tmp, R"([2,null,[]])");
  ASSERT_TRUE(short_positional);
  EXPECT_EQ(short_positional->revision, 0u);
}

TEST(ReadStoreFile, MalformedFilesNameTheLineAndColumn) {
  struct Case {
    std::string text;
    std::string reason;  // part of the message after the prefix
  };
  // Left without its closing brace, so that a case can add a member, close it or leave it open. It
  // is 36 characters long, which the expected columns build on.
  const std::string head = R"({"version":2,"data":null,"outbox":[])";
  // For a bad value the column is that of its last character: after the 36 of head, the text
  // before null takes 12 more, and null fills columns 49 to 52. For a missing field it is the
  // closing brace, as in column 25.
  const Case cases[] = {
      {head + R"(,"revision":null})", "invalid type for `revision`: expected an unsigned 64-bit integer, found null at line 1 column 52"},
      {head + R"(,"cursors":null})", "invalid type for `cursors`"},
      {R"({"version":2,"data":null,"outbox":null})", "invalid type for `outbox`: expected an array, found null at line 1 column 38"},
      {R"({"version":2.0,"data":null,"outbox":[]})", "invalid type for `version`: expected an unsigned 32-bit integer, found a floating-point number"},
      {R"({"version":2e0,"data":null,"outbox":[]})", "invalid type for `version`"},
      {R"({"version":"2","data":null,"outbox":[]})", "invalid type for `version`"},
      {R"({"version":-1,"data":null,"outbox":[]})", "invalid value for `version`: out of range"},
      {R"({"version":4294967296,"data":null,"outbox":[]})", "invalid value for `version`"},
      {head + R"(,"revision":-1})", "invalid value for `revision`"},
      {head + R"(,"revision":1.5})", "invalid type for `revision`"},
      {head + R"(,"updatedAt":9223372036854775808})", "invalid value for `updatedAt`"},
      {head + R"(,"updatedAt":null})", "invalid type for `updatedAt`"},
      {head + R"(,"cursors":{"a":-1}})", "invalid value for `cursors.a`"},
      {head + R"(,"cursors":{"a":1.0}})", "invalid type for `cursors.a`"},
      {head + R"(,"auxiliary":[]})", "invalid type for `auxiliary`"},
      {R"({"version":2,"version":2,"data":null,"outbox":[]})", "duplicate field `version` at line 1 column 24"},
      {R"({"data":null,"outbox":[]})", "missing field `version` at line 1 column 25"},
      {R"({"outbox":[],"version":2})", "missing field `data`"},
      {R"({"version":2,"data":1})", "missing field `outbox`"},
      {R"([2,null])", "invalid length 2, expected 3 to 7 values for LocalStoreFile at line 1 column 8"},
      {R"([2,null,[],1,2,{},{},8])", "invalid length 8"},
      {R"([2,null,null])", "invalid type for `outbox`"},
      {R"("store")", "invalid type: expected a LocalStoreFile object, found a string"},
      {head + "} x", "The document root must not be followed by other values at line 1 column 39"},
      {head + std::string("}\0", 2), "trailing characters"},
      {head, "Missing a comma or '}' after an object member at line 1 column 37"},
      {"", "The document is empty at line 1 column 1"},
      {"\xEF\xBB\xBF" + head + "}", "Invalid value at line 1 column 1"},
      {"{\n  \"version\": 2,\n  \"data\": null,\n  \"outbox\": null\n}", "found null at line 4 column 16"},
  };
  TempDir tmp;
  for (const auto& c : cases) {
    auto r = read_text(tmp, c.text);
    ASSERT_FALSE(r) << c.text;
    // MatchesRegex must match the whole message, so the prefix has to open it and the position has
    // to end it; the reason in between is checked separately.
    EXPECT_THAT(r.error().message, MatchesRegex("解析本地数据失败: .* at line [0-9]+ column [0-9]+")) << c.text;
    EXPECT_THAT(r.error().message, HasSubstr(c.reason)) << c.text;
  }
}

// A depth of 2 gives "[[]]".
std::string nested_arrays(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST(ReadStoreFile, NestingIsLimitedTo128Levels) {
  TempDir tmp;
  // The record itself is the first level.
  auto deepest = read_text(tmp, R"({"version":2,"outbox":[],"data":)" + nested_arrays(127) + "}");
  EXPECT_TRUE(deepest) << deepest.error().message;
  auto too_deep = read_text(tmp, R"({"version":2,"outbox":[],"data":)" + nested_arrays(128) + "}");
  ASSERT_FALSE(too_deep);
  EXPECT_THAT(too_deep.error().message, HasSubstr("解析本地数据失败: recursion limit exceeded at line 1 column"));
  // Far deeper than any call stack could take recursively.
  auto absurd = read_text(tmp, R"({"version":2,"outbox":[],"data":)" + nested_arrays(1'000'000) + "}");
  EXPECT_FALSE(absurd);
}

TEST(ReadStoreFile, OnlyAMissingFileReadsAsNew) {
  TempDir tmp;
  auto& fs = posix_file_system();
  // Starts as true, so the false below shows that the call wrote it.
  bool exists = true;
  auto fresh = read_store_file(fs, tmp.path() / "sync-data-none.json", &exists);
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(exists);
  EXPECT_EQ(fresh->revision, 0u);
  // The bound is in milliseconds and lies in September 2020; a time given in seconds would be far
  // below it.
  EXPECT_GT(fresh->updated_at, 1'600'000'000'000);
  // Reading a missing file must not create it.
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "sync-data-none.json"));

  // A folder where the file should be, and a link loop: errors, not new records.
  std::filesystem::create_directory(tmp.path() / "sync-data-dir.json");
  // The link points to its own name, so it can never be resolved.
  std::filesystem::create_symlink("sync-data-loop.json", tmp.path() / "sync-data-loop.json");
  for (const char* name : {"sync-data-dir.json", "sync-data-loop.json"}) {
    auto r = read_store_file(fs, tmp.path() / name);
    ASSERT_FALSE(r) << name;
    EXPECT_THAT(r.error().message, MatchesRegex("读取本地数据失败: .+\\(os error [0-9]+\\)")) << name;
  }
  testing::FaultFileSystem denied;
  // The path is the same missing one as above, but the read now fails with EACCES, so an error is
  // due instead of a new record.
  denied.fail_at = testing::Step::Read;
  denied.err = EACCES;
  auto r = read_store_file(denied, tmp.path() / "sync-data-none.json");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "读取本地数据失败: Permission denied (os error 13)");
}

TEST(ReadStoreFile, InvalidUtf8IsAReadError) {
  TempDir tmp;
  // In turn: a byte that UTF-8 never uses, an overlong form of '/', a surrogate, a three-byte
  // sequence cut short, and a code point above U+10FFFF.
  for (std::string bad : {"\xff", "\xc0\xaf", "\xed\xa0\x80", "\xe5\xbc", "\xf4\x90\x80\x80"}) {
    auto r = read_text(tmp, R"({"version":2,"outbox":[],"data":")" + bad + "\"}");
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error().message, HasSubstr("读取本地数据失败: stream did not contain valid UTF-8"));
  }
  // The counterpart with valid sequences of two, three and four bytes.
  EXPECT_TRUE(read_text(tmp, R"({"version":2,"outbox":[],"data":"张😀é"})"));
}

TEST(WriteStoreFile, WritesTheFileForm) {
  struct Case {
    std::string data_json;
    std::string written;  // the data part as it appears in the file
  };
  // Object keys come out in byte order, so "C" precedes "_", then "a", "b" and the two-byte
  // letter. A floating-point number keeps its fraction or exponent, as 2.0 does, an escaped slash
  // loses its backslash, and 0x7f is written as it is. Of a repeated key the last value stays.
  const Case cases[] = {
      {"null", "null"},
      {"[]", "[]"},
      {R"({"b":1,"a":{},"C":[[]],"é":"张","_":true})",
       "{\n    \"C\": [\n      []\n    ],\n    \"_\": true,\n    \"a\": {},\n    \"b\": 1,\n    \"é\": \"张\"\n  }"},
      {R"([2.0,0.1,-0.0,1e300,-9223372036854775808,18446744073709551615,1.5e-7])",
       "[\n    2.0,\n    0.1,\n    -0.0,\n    1e+300,\n    -9223372036854775808,\n    18446744073709551615,\n    1.5e-07\n  ]"},
      {R"(["a\"b\\c\/d\n\t\u0001\u001f\u007f"])", "[\n    \"a\\\"b\\\\c/d\\n\\t\\u0001\\u001f\x7f\"\n  ]"},
      {R"({"k":1,"k":2})", "{\n    \"k\": 2\n  }"},
      {R"(["0123456789abcdef\"0123456789\\x\u0002yz张0123456789"])",
       "[\n    \"0123456789abcdef\\\"0123456789\\\\x\\u0002yz张0123456789\"\n  ]"},
  };
  TempDir tmp;
  for (const auto& c : cases) {
    auto path = tmp.path() / "sync-data-w.json";
    write_bytes(path, R"({"version":2,"outbox":[],"updatedAt":5,"revision":1,"data":)" + c.data_json + "}");
    auto record = read_store_file(posix_file_system(), path);
    ASSERT_TRUE(record) << record.error().message;
    // The write takes the record as it stands: updatedAt 5 and revision 1 must come back unchanged
    // below.
    ASSERT_TRUE(write_store_file(posix_file_system(), path, *record));
    EXPECT_EQ(read_bytes(path), "{\n  \"version\": 2,\n  \"data\": " + c.written +
                                    ",\n  \"outbox\": [],\n  \"updatedAt\": 5,\n  \"revision\": 1,\n  \"cursors\": {},\n"
                                    "  \"auxiliary\": {}\n}")
        << c.data_json;
    // Written files read back to the same bytes.
    auto again = read_store_file(posix_file_system(), path);
    ASSERT_TRUE(again);
    // Once in file form, a further read and serialise must change nothing.
    EXPECT_EQ(serialize_store_file(*again), read_bytes(path));
  }
}

TEST(WriteStoreFile, CompactFormKeepsTheKeyOrder) {
  TempDir tmp;
  auto path = tmp.path() / "sync-data-c.json";
  // The fields stand in reverse order here, with unsorted keys inside them; the output must have
  // the fixed field order and sorted inner keys.
  write_bytes(path, R"({"auxiliary":{"z":{"b":1,"a":2}},"cursors":{"y":2,"x":1},"revision":3,"updatedAt":4,)"
                    R"("outbox":[{"op":"upsert","id":"1"}],"data":{"t":[1, 2]},"version":2})");
  auto record = read_store_file(posix_file_system(), path);
  ASSERT_TRUE(record) << record.error().message;
  // The false asks for the compact form, without the line breaks and indents of the file.
  EXPECT_EQ(serialize_store_record(*record, false),
            R"({"version":2,"data":{"t":[1,2]},"outbox":[{"id":"1","op":"upsert"}],"updatedAt":4,"revision":3,)"
            R"("cursors":{"x":1,"y":2},"auxiliary":{"z":{"a":2,"b":1}}})");
  ASSERT_TRUE(write_store_file(posix_file_system(), path, *record));
  const std::string text = read_bytes(path);
  EXPECT_TRUE(text.starts_with("{\n  \"version\""));
  // The file ends with the brace, with no newline after it.
  EXPECT_EQ(text.back(), '}');
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mode is that of the temporary file that took over the name.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(WriteStoreFile, AFailedStepLeavesThePreviousFile) {
  struct Case {
    testing::Step step;
    std::string prefix;
  };
  // Listed in the order a write goes through them. Close and rename share one prefix, so the
  // message alone does not tell them apart.
  const Case cases[] = {
      {testing::Step::Create, "创建本地临时数据失败: "},
      {testing::Step::Write, "写入本地数据失败: "},
      {testing::Step::Sync, "保存本地数据失败: "},
      {testing::Step::Close, "替换本地数据失败: "},
      {testing::Step::Rename, "替换本地数据失败: "},
  };
  TempDir tmp;
  auto path = tmp.path() / "sync-data-f.json";
  auto record = new_store_record(1);
  record.revision = 1;
  ASSERT_TRUE(write_store_file(posix_file_system(), path, record));
  const std::string before = read_bytes(path);
  record.revision = 2;
  // Makes the new record differ from the one on disk, so that a file replaced by mistake would
  // show in the comparison.
  record.data.SetString("changed");
  for (const auto& c : cases) {
    testing::FaultFileSystem fs;
    fs.fail_at = c.step;
    fs.err = ENOSPC;
    auto r = write_store_file(fs, path, record);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, c.prefix + "No space left on device (os error 28)");
    // Whichever step fails, the old bytes must be intact and the temporary file gone.
    EXPECT_EQ(read_bytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp")) << "a failed write left its record beside the file";
  }
  // Past the rename the new file is in place, but not known to be durable.
  testing::FaultFileSystem fs;
  // This step comes after the rename, so the write reports an error although the new record is
  // already under the final name; the old file is therefore not expected here.
  fs.fail_at = testing::Step::SyncDir;
  auto r = write_store_file(fs, path, record);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().message, HasSubstr("保存本地数据失败: "));
  // A later write truncates whatever temporary file a crash left behind.
  write_bytes(path.string() + ".tmp", "left by a crash");
  // The leftover is longer lived than the write that made it, so creating the temporary file must
  // succeed over an existing one.
  ASSERT_TRUE(write_store_file(posix_file_system(), path, record));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  EXPECT_THAT(read_bytes(path), HasSubstr("\"changed\""));
}

TEST(RevisionCache, TrustsOnlyTheExactBytes) {
  TempDir tmp;
  auto path = tmp.path() / "sync-data-r.json";
  RevisionCache cache;
  auto record = new_store_record(1);
  record.revision = 7;
  // Writing with the cache already remembers revision 7; no read is needed first.
  ASSERT_TRUE(write_store_file(posix_file_system(), path, record, &cache));
  EXPECT_EQ(read_store_revision(posix_file_system(), path, &cache).value(), 7u);
  // Same length, other bytes: parsed again.
  std::string text = read_bytes(path);
  // Both strings are 13 characters long, so the file size stays the same and only the hash can
  // reveal the change.
  text.replace(text.find("\"revision\": 7"), 13, "\"revision\": 8");
  write_bytes(path, text);
  EXPECT_EQ(read_store_revision(posix_file_system(), path, &cache).value(), 8u);
  // Again the same length, but no longer JSON: trusting the size alone would return 8 instead of a
  // parse error.
  text.replace(text.find("null"), 4, "nul!");
  write_bytes(path, text);
  auto broken = read_store_revision(posix_file_system(), path, &cache);
  ASSERT_FALSE(broken);
  EXPECT_THAT(broken.error().message, HasSubstr("解析本地数据失败: "));
}

TEST(NowMs, IsWholeMillisecondsSinceTheEpoch) {
  // Reads the clock on both sides of the call, so the result is checked against a range, not one
  // exact value.
  auto before = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  auto now = now_ms();
  auto after = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

}  // namespace
}  // namespace kavro::store
