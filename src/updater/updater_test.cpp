/*
 * Drives the updater end to end against a scripted feed and an in-memory package source, but with
 * real files and a real tar archive. The fixture builds an installed program and a newer release
 * under one temporary root, then each test makes an updater that trusts a chosen signer and passes
 * it an offer or asks the feed. The tests then inspect the result, the recorded requests and the
 * folder tree, so an unwanted write shows up as well as a wrong error. The updater works on the
 * fixture's own transport and fetcher, which is why tests script them before a call and read them
 * after it.
 */
#include "updater/updater.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "lib/relay/scripted_transport.h"
#include "updater/test_signer.h"

namespace kavro::updater {
namespace {

namespace fs = std::filesystem;

// Hands out the bytes it holds in pieces, or fails after `fail_after` bytes.
class FakeFetcher final : public PackageFetcher {
 public:
  Result<void> fetch(const std::string& url, std::stop_token, const std::function<void(std::optional<uint64_t>)>& started,
                     const std::function<bool(std::string_view)>& chunk) override {
    // Recorded before anything can fail, so an empty list proves that no download was even
    // attempted.
    urls.push_back(url);
    started(announce_length ? std::optional<uint64_t>(bytes.size()) : std::nullopt);
    for (size_t at = 0; at < bytes.size(); at += 64) {
      // Tested before each piece, so a limit of 64 delivers bytes 0 to 63 and then fails at the
      // second piece. SIZE_MAX is never reached and means no failure.
      if (at >= fail_after) return fail("error sending request for the update package: connection reset");
      // The last piece may be shorter than 64 bytes because substr clamps at the end. A false
      // return from the receiver ends the download with an error.
      if (!chunk(std::string_view(bytes).substr(at, 64))) return fail("stopped");
    }
    return {};
  }
  std::string bytes;
  // When false, the start callback gets no length, as from a server that doesn't announce one.
  bool announce_length = true;
  size_t fail_after = SIZE_MAX;
  std::vector<std::string> urls;
};

// A missing file reads as an empty string, so a comparison with expected text fails without an
// exception.
std::string read(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p, std::ios::binary).rdbuf();
  return s.str();
}

// Every path below `root`, to show what a call wrote.
std::set<std::string> tree(const fs::path& root) {
  // Holds relative paths of files and folders, not their contents. The iterator throws if the root
  // doesn't exist, so callers must be sure it does.
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) out.insert(fs::relative(e.path(), root).string());
  return out;
}

class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart. Tests within one process
    // reuse the path, hence the removal before and after each.
    root = fs::temp_directory_path() / ("kavro-updater-" + std::to_string(::getpid()));
    fs::remove_all(root);
    home = root / "home";
    program = home / "apps/kavro_time";
    temp = root / "cache";
    fs::create_directories(program);
    std::ofstream(program / "kavro_time") << "old program";
    // The new release: a tarball holding the program folder's files.
    const fs::path staging = root / "release";
    fs::create_directories(staging / "kavro-webext");
    // The temporary stream closes at the end of the statement, so the text is on disk before tar
    // reads it.
    std::ofstream(staging / "kavro_time") << "new program";
    std::ofstream(staging / "kavro-webext/ext.so") << "extension";
    // With -C and "." the entries sit at the top of the archive, with no enclosing program folder.
    const std::string cmd = "tar -czf " + (root / "release.tar.gz").string() + " -C " + staging.string() + " .";
    // A fatal failure here skips the test body, while TearDown still cleans up.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    fs::remove_all(staging);
    package = read(root / "release.tar.gz");
    fetcher.bytes = package;
  }
  void TearDown() override { fs::remove_all(root); }

  // The signer passed in supplies the only key this updater is configured with; a package signed
  // by another must be refused.
  Updater updater(const Signer& trusted) {
    UpdaterConfig config;
    config.endpoint = kEndpoint;
    config.version = "1.20.2";
    config.key = *parse_minisign_key(trusted.public_key_config());
    config.temp_root = temp;
    // The plan reads the fixture's paths through `this` when it is called, so the updater must not
    // outlive the fixture.
    config.plan = [this] { return plan_install(program / "kavro_time", "", home); };
    return Updater(transport, fetcher, std::move(config));
  }
  UpdateOffer offer(const std::string& signature, const std::string& url = kPackageUrl) {
    UpdateOffer o;
    o.version = "1.21.0";
    o.url = url;
    o.signature = signature;
    return o;
  }

  // Feed and package share scheme, host and port; the "another server" case relies on its own URL
  // differing from this.
  static constexpr const char* kEndpoint = "http://127.0.0.1:8787/api/app-update/v2?current_version_name=1.20.2";
  static constexpr const char* kPackageUrl = "http://127.0.0.1:8787/api/app-update/packages/kavro_time-1.21.0-linux-x86_64.tar.gz";
  fs::path root, home, program, temp;
  std::string package;
  relay::ScriptedTransport transport;
  FakeFetcher fetcher;
  Signer release{'R'};
};

TEST_F(UpdaterTest, AVerifiedPackageReplacesTheProgramFolderWithProgress) {
  std::vector<std::string> events;
  uint64_t received = 0;
  auto u = updater(release);
  const auto done = u.download_and_install(offer(release.sign(package)), [&](const UpdateProgress& p) {
    if (p.kind == UpdateProgress::Kind::kStarted) events.push_back("started " + std::to_string(p.content_length.value_or(0)));
    // Chunk sizes are summed rather than logged, so the test doesn't depend on how the download is
    // split, only on the total.
    if (p.kind == UpdateProgress::Kind::kChunk) received += p.chunk_length;
    if (p.kind == UpdateProgress::Kind::kFinished) events.push_back("finished");
  }, {});
  ASSERT_TRUE(done) << done.error().message;
  EXPECT_EQ(events, (std::vector<std::string>{"started " + std::to_string(package.size()), "finished"}));
  EXPECT_EQ(received, package.size());
  EXPECT_EQ(read(program / "kavro_time"), "new program");
  EXPECT_EQ(read(program / "kavro-webext/ext.so"), "extension");
  // No swap folder and no download is left behind.
  EXPECT_EQ(tree(home / "apps"), (std::set<std::string>{"kavro_time", "kavro_time/kavro_time", "kavro_time/kavro-webext",
                                                        "kavro_time/kavro-webext/ext.so"}));
  EXPECT_TRUE(tree(temp).empty());
}

// Whatever fails, the program stays as it was and nothing is written outside the temporary folder.
TEST_F(UpdaterTest, AnythingButAVerifiedPackageChangesNothing) {
  const Signer stranger('S');
  std::string flipped = package;
  // Flips the lowest bit of the middle byte and keeps the length, so a size check alone could not
  // catch it.
  flipped[flipped.size() / 2] ^= 0x01;
  const std::string good_signature = release.sign(package);
  // A correctly signed package that does not hold the program.
  const std::string not_a_tarball = "just some bytes";

  // Each row spoils one thing and names the exact error expected, which also pins the stage that
  // must refuse it. The 15-byte non-archive is properly signed, so it gets past the signature and
  // must fail at unpacking.
  const struct {
    const char* name;
    std::string bytes;
    std::string signature;
    std::string url;
    size_t fail_after;
    std::string error;
  } cases[] = {
      {"one byte changed", flipped, good_signature, kPackageUrl, SIZE_MAX, std::string(kBadSignature)},
      {"truncated", package.substr(0, package.size() - 10), good_signature, kPackageUrl, SIZE_MAX, std::string(kBadSignature)},
      {"another key", package, stranger.sign(package), kPackageUrl, SIZE_MAX, std::string(kWrongKey)},
      {"no signature", package, "", kPackageUrl, SIZE_MAX, std::string(kUnsigned)},
      {"download cut", package, good_signature, kPackageUrl, 64, "error sending request for the update package: connection reset"},
      {"signed, not a package", not_a_tarball, release.sign(not_a_tarball), kPackageUrl, SIZE_MAX, "解压安装包失败"},
      {"another server", package, good_signature, "https://example.test/kavro_time-1.21.0-linux-x86_64.tar.gz", SIZE_MAX,
       "the update feed names a package outside the update server: https://example.test/kavro_time-1.21.0-linux-x86_64.tar.gz"},
      {"unknown kind", package, good_signature, "http://127.0.0.1:8787/api/app-update/packages/kavro_time.deb", SIZE_MAX,
       std::string(kWrongPackageKind)},
  };
  // A snapshot of paths only; the program's contents are compared separately in the loop.
  const auto before = tree(home);
  for (const auto& c : cases) {
    // The fetcher is shared between rows, so both fields are set each time to keep one row's
    // failure from leaking into the next.
    fetcher.bytes = c.bytes;
    fetcher.fail_after = c.fail_after;
    auto u = updater(release);
    const auto done = u.download_and_install(offer(c.signature, c.url), [](const UpdateProgress&) {}, {});
    ASSERT_FALSE(done) << c.name;
    EXPECT_EQ(done.error().message, c.error) << c.name;
    EXPECT_EQ(read(program / "kavro_time"), "old program") << c.name;
    EXPECT_EQ(tree(home), before) << c.name;
    // SetUp doesn't create this folder, and listing a missing one would throw.
    if (fs::exists(temp)) {
      EXPECT_TRUE(tree(temp).empty()) << c.name;
    }
  }
}

TEST_F(UpdaterTest, ASystemInstallIsLeftToThePackageManagerBeforeAnyDownload) {
  const fs::path system_program = root / "usr/lib/kavro_time/kavro_time";  // outside the home
  fs::create_directories(system_program.parent_path());
  std::ofstream(system_program) << "system";
  UpdaterConfig config;
  config.endpoint = kEndpoint;
  config.version = "1.20.2";
  config.key = *parse_minisign_key(release.public_key_config());
  config.temp_root = temp;
  // Captures locals by reference, which holds because the updater is declared after them and is
  // destroyed first.
  config.plan = [&] { return plan_install(system_program, "", home); };
  Updater u(transport, fetcher, std::move(config));
  const auto done = u.download_and_install(offer(release.sign(package)), [](const UpdateProgress&) {}, {});
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().message, kSystemInstall);
  // The package is correctly signed and fetchable, so the refusal can come only from the install
  // location, and it must come before the fetch.
  EXPECT_TRUE(fetcher.urls.empty());
  EXPECT_EQ(read(system_program), "system");
}

TEST_F(UpdaterTest, CheckAsksTheConfiguredFeedWithThePagesHeaders) {
  // The signature is mere placeholder text: a check passes it along in the offer, and verification
  // belongs to the install step.
  transport = relay::ScriptedTransport(relay::HttpResponse{
      200, nlohmann::json{{"version", "1.21.0"}, {"url", kPackageUrl}, {"signature", "untrusted comment: x"}, {"notes", "n"}}
               .dump()});
  auto u = updater(release);
  const auto offered = u.check({{"X-App-Channel", "official"}}, std::chrono::milliseconds(30'000), {});
  // Two layers: the call succeeded, and it found an update to offer.
  ASSERT_TRUE(offered && offered->has_value());
  EXPECT_EQ((*offered)->version, "1.21.0");
  // Fatal on mismatch, because the lines below index the first request.
  ASSERT_EQ(transport.requests.size(), 1u);
  EXPECT_EQ(transport.requests[0].url, kEndpoint);
  EXPECT_EQ(transport.requests[0].timeout, std::chrono::milliseconds(30'000));
  EXPECT_EQ(transport.requests[0].headers[0].name, "X-App-Channel");

  // Replaces the script in place for the failure half; the transport's own message must appear
  // after the updater's prefix.
  transport = relay::ScriptedTransport(std::unexpected(relay::TransportFailure{relay::TransportFailure::Stage::send, "Operation timed out"}));
  auto u2 = updater(release);
  const auto failed = u2.check({}, std::chrono::milliseconds(30'000), {});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "error sending request for the update feed: Operation timed out");
}

}  // namespace
}  // namespace kavro::updater
