/*
 * Checks the update routes against a folder of small made-up packages. SetUp rebuilds the folder
 * for each test, and serving_updates points a TestService at it; the tests then ask the check
 * route, the feed and the package downloads. For x86_64 the right answer starts as 1.21.0: the
 * higher 1.22.0 has no signature and 1.30.0 has no package, so offering either means a check was
 * skipped.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>

#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

TestService::Config serving_updates(const std::filesystem::path& dir) {
  TestService::Config config;
  config.updates_dir = dir;
  return config;
}

// The shelf accepts a signature file by its size and opening words, so a placeholder body is
// enough here. The feed must return the text unchanged, line breaks included.
constexpr const char* kSignature =
    "untrusted comment: signature from minisign secret key\nRUQ...\ntrusted comment: t\nAAA...\n";

class UpdateRoutesTest : public ::testing::Test {
 protected:
  static void write(const std::filesystem::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // request can read it.
    std::ofstream(path, std::ios::binary) << text;
  }
  // A package with its signature and, when given, its release notes.
  void package(const std::string& name, const std::string& bytes, bool signed_ = true, const json& notes = nullptr) {
    write(dir / name, bytes);
    if (signed_) write(dir / (name + ".minisig"), kSignature);
    // Null notes write no .json file, which leaves the package with the shelf's default title and
    // empty notes.
    if (!notes.is_null()) write(dir / (name + ".json"), notes.dump());
  }
  void SetUp() override {
    // The process id keeps test processes running in parallel out of each other's folder; the
    // removal below clears what an earlier run with the same id left behind.
    dir = std::filesystem::temp_directory_path() / ("kavro-updates-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    package("kavro_time-1.20.1-linux-x86_64.tar.gz", "old");
    package("kavro_time-1.21.0-linux-x86_64.tar.gz", std::string(200'000, 'k'), true,
            {{"title", "卡沃zu 新版"}, {"notes", "修复同步"}, {"is_force_update", true}});
    package("kavro_time-1.22.0-linux-x86_64.tar.gz", "unsigned", false);
    package("kavro_time-1.23.0-linux-aarch64.AppImage", "arm");
    write(dir / "kavro_time-1.30.0-linux-x86_64.tar.gz.minisig", kSignature);  // a signature without its package
    write(dir / "notes.txt", "not a package");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  static std::string query(const std::string& version, const std::string& arch = "x86_64") {
    // The service's query reader takes only the version, platform and arch; client and channel are
    // there because a real request carries them.
    return "?client=desktop&current_version_name=" + version + "&platform=linux&arch=" + arch + "&channel=official";
  }

  std::filesystem::path dir;
};

TEST_F(UpdateRoutesTest, CheckOffersTheNewestSignedPackageForThePlatform) {
  TestService svc(serving_updates(dir));
  // The aarch64 row shows the defaults of a package without notes: a title made from the version,
  // an empty message and no forced update. For riscv64 the folder has nothing.
  const struct {
    std::string version, arch;
    json expected;
  } cases[] = {
      {"1.20.2", "x86_64",
       {{"has_update", true}, {"version_name", "1.21.0"}, {"title", "卡沃zu 新版"}, {"message", "修复同步"},
        {"is_force_update", true}}},
      {"1.20.2", "aarch64",
       {{"has_update", true}, {"version_name", "1.23.0"}, {"title", "卡沃zu 1.23.0"}, {"message", ""},
        {"is_force_update", false}}},
      {"1.21.0", "x86_64", {{"has_update", false}}},  // 1.22.0 is not signed
      {"1.20.2", "riscv64", {{"has_update", false}}},
      {"0.9.10", "x86_64", {{"has_update", true}, {"version_name", "1.21.0"}, {"title", "卡沃zu 新版"},
                            {"message", "修复同步"}, {"is_force_update", true}}},
  };
  for (const auto& c : cases) {
    const Reply r = svc.get("/api/app-update/check" + query(c.version, c.arch));
    EXPECT_EQ(r.body, success(c.expected)) << c.version << " " << c.arch;
  }
  // Only three dotted numbers are a version; too few or too many parts, a leading v, a letter or
  // an empty part must give 400 and not a quiet "no update".
  for (const std::string bad : {"", "1.2", "1.2.3.4", "v1.2.3", "1.2.x", "1..2"}) {
    const Reply r = svc.get("/api/app-update/check" + query(bad));
    EXPECT_EQ(r.status, 400) << bad;
    EXPECT_EQ(r.body, failure("版本号格式错误")) << bad;
  }
  // Without a folder the service offers nothing.
  TestService bare;
  EXPECT_EQ(bare.get("/api/app-update/check" + query("1.20.2")).body, success({{"has_update", false}}));
  // The same lack of a package reads differently by route: a success envelope with has_update
  // false from the check, a bare 204 from the feed.
  EXPECT_EQ(bare.get("/api/app-update/v2" + query("1.20.2")).status, 204);
}

TEST_F(UpdateRoutesTest, TheFeedNamesThePackageItsSignatureAndServesItsBytes) {
  TestService svc(serving_updates(dir));
  const Reply feed = svc.get("/api/app-update/v2" + query("1.20.2"));
  ASSERT_EQ(feed.status, 200) << feed.raw;
  // The feed gives an absolute URL, so the expected one needs the port chosen for this run.
  const std::string base = "http://127.0.0.1:" + std::to_string(svc.app().port());
  EXPECT_EQ(feed.body, (json{{"version", "1.21.0"},
                             {"notes", "修复同步"},
                             {"title", "卡沃zu 新版"},
                             {"is_force_update", true},
                             {"url", base + "/api/app-update/packages/kavro_time-1.21.0-linux-x86_64.tar.gz"},
                             {"size", 200'000},
                             {"signature", kSignature}}));
  EXPECT_EQ(svc.get("/api/app-update/v2" + query("1.21.0")).status, 204);

  const Reply bytes = svc.get("/api/app-update/packages/kavro_time-1.21.0-linux-x86_64.tar.gz");
  ASSERT_EQ(bytes.status, 200);
  // The route sends at most 65,536 bytes at a time, so 200,000 bytes take at least four reads; a
  // wrong offset or a lost piece would show here.
  EXPECT_EQ(bytes.raw, std::string(200'000, 'k'));
  // Only listed packages: not an unsigned one, a signature, another file or a path.
  for (const std::string name : {"kavro_time-1.22.0-linux-x86_64.tar.gz", "kavro_time-1.21.0-linux-x86_64.tar.gz.minisig",
                                 "notes.txt", "..%2Fnotes.txt", "kavro_time-1.30.0-linux-x86_64.tar.gz"})
    EXPECT_EQ(svc.get("/api/app-update/packages/" + name).status, 404) << name;

  // A package dropped in while the service runs is offered at once.
  package("kavro_time-1.24.0-linux-x86_64.tar.gz", "newer");
  // This holds because the route builds an UpdateShelf for each request and the shelf lists the
  // folder again; a list cached at start would still give 1.21.0.
  EXPECT_EQ(svc.get("/api/app-update/v2" + query("1.20.2")).body["version"], "1.24.0");
}

// The test hook that shows a client in the middle of a download: the bytes up to the gate
// arrive, the rest only once released, and the package is whole.
TEST_F(UpdateRoutesTest, AHeldDownloadStopsAtTheGateAndFinishesWhole) {
  TestService svc(serving_updates(dir));
  EXPECT_EQ(svc.post("/__test/update-downloads/hold", {{"after_bytes", 0}}).status, 400);
  // 70,000 is past the first full buffer of 65,536 bytes, so the gate has to cut the second one to
  // 4,464 bytes and not just pause between two.
  ASSERT_EQ(svc.post("/__test/update-downloads/hold", {{"after_bytes", 70'000}}).status, 200);
  const int port = svc.app().port();
  std::atomic<size_t> received = 0;
  // Get blocks until the whole body is in, so the download needs its own thread while this one
  // watches the gate and releases it.
  auto download = std::async(std::launch::async, [port, &received] {
    httplib::Client client("127.0.0.1", port);
    std::string got;
    auto result = client.Get("/api/app-update/packages/kavro_time-1.21.0-linux-x86_64.tar.gz",
                             [&](const char* data, size_t n) {
                               got.append(data, n);
                               // Atomic, because the test's thread polls it while the download is
                               // writing.
                               received = got.size();
                               return true;
                             });
    return std::make_pair(result ? result->status : -1, got);
  });
  auto waiting = [&svc] { return svc.get("/__test/update-downloads").body["data"]["waiting"] == true; };
  // Both conditions are needed: the service can be waiting at the gate before the client has read
  // the last bytes sent. Each round also expects the download to be still running, so one that
  // ends early fails the test instead of looping forever.
  while (!waiting() || received < 70'000)
    ASSERT_EQ(download.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  EXPECT_EQ(received, 70'000u);
  ASSERT_EQ(svc.post("/__test/update-downloads/release", json::object()).status, 200);
  // Waits for the download's thread to finish, so got holds the complete body.
  const auto [status, got] = download.get();
  EXPECT_EQ(status, 200);
  EXPECT_EQ(got, std::string(200'000, 'k'));
  EXPECT_FALSE(waiting());
}

}  // namespace
}  // namespace kavro::service::testing
