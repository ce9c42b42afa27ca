#include "updater/minisign.h"
#include "updater/test_signer.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace kavro::updater {
namespace {

namespace fs = std::filesystem;

class MinisignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kavro-minisign-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
  fs::path dir;
};

const std::string kPackage = std::string(100'000, 'x') + "kavro_time package";

TEST_F(MinisignTest, OnlyAPackageSignedByTheConfiguredKeyPasses) {
  const Signer release('A');
  const Signer stranger('B');
  const Signer same_id_other_key('A');
  const auto key = parse_minisign_key(release.public_key_config());
  ASSERT_TRUE(key) << key.error().message;

  std::string flipped = kPackage;
  flipped[50'000] ^= 1;
  std::string sig = release.sign(kPackage);
  std::string tampered_comment = sig;
  tampered_comment.replace(tampered_comment.find("file:p"), 6, "file:q");

  const struct {
    const char* name;
    std::string bytes;
    std::string signature;
    std::string_view error;  // empty: accepted
  } cases[] = {
      {"prehashed", kPackage, sig, ""},
      {"legacy", kPackage, release.sign(kPackage, false), ""},
      {"one byte changed", flipped, sig, kBadSignature},
      {"one byte changed, legacy", flipped, release.sign(kPackage, false), kBadSignature},
      {"truncated", kPackage.substr(0, kPackage.size() - 1), sig, kBadSignature},
      {"empty file", "", sig, kBadSignature},
      {"another key", kPackage, stranger.sign(kPackage), kWrongKey},
      {"another key, same id", kPackage, same_id_other_key.sign(kPackage), kBadSignature},
      {"trusted comment changed", kPackage, tampered_comment, kBadSignature},
      {"no signature", kPackage, "", kUnsigned},
      {"blank signature", kPackage, " \n", kUnsigned},
      {"signature cut short", kPackage, sig.substr(0, sig.size() / 2), kMalformedSignature},
      {"not a signature", kPackage, "hello\nworld\n", kMalformedSignature},
      {"garbage base64", kPackage, "untrusted comment: x\n!!!!\ntrusted comment: y\n????\n", kMalformedSignature},
  };
  for (const auto& c : cases) {
    const auto path = write("package.tar.gz", c.bytes);
    const auto verdict = verify_minisign_file(*key, c.signature, path);
    if (c.error.empty()) {
      EXPECT_TRUE(verdict) << c.name << ": " << verdict.error().message;
    } else {
      ASSERT_FALSE(verdict) << c.name;
      EXPECT_EQ(verdict.error().message, c.error) << c.name;
    }
  }
  EXPECT_FALSE(verify_minisign_file(*key, sig, dir / "missing.tar.gz"));
}

TEST_F(MinisignTest, MalformedKeysAreRefused) {
  const Signer release('A');
  const std::string good = release.public_key_config();
  std::string decoded(200, '\0');
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not base64", std::string(152, '!')},
      {"cut short", good.substr(0, 100)},
      {"key line without comment", b64("RWQ=\n")},
      {"wrong algorithm", b64("untrusted comment: k\n" + b64("Xx" + std::string(40, 'k')) + "\n")},
      {"short key", b64("untrusted comment: k\n" + b64("Ed" + std::string(30, 'k')) + "\n")},
  };
  for (const auto& c : cases) EXPECT_FALSE(parse_minisign_key(c.text)) << c.name;
  // The key line as minisign prints it works too.
  const auto key_line = b64("Ed" + release.key_id + std::string(reinterpret_cast<const char*>(release.pk), 32));
  EXPECT_TRUE(parse_minisign_key(key_line));
}

// The formats above are ours; the minisign tool itself (installed by setup.sh) must agree.
TEST_F(MinisignTest, SignaturesOfTheMinisignToolVerify) {
  if (std::system("command -v minisign >/dev/null 2>&1") != 0) GTEST_SKIP() << "minisign is not installed";
  const auto package = write("package.tar.gz", kPackage);
  const std::string d = dir.string();
  ASSERT_EQ(std::system(("cd " + d + " && minisign -G -W -p key.pub -s key.sec >/dev/null").c_str()), 0);
  ASSERT_EQ(std::system(("cd " + d + " && minisign -S -s key.sec -m package.tar.gz -t 'kavro_time 1.21.0' >/dev/null").c_str()), 0);
  std::stringstream pub, sig;
  pub << std::ifstream(dir / "key.pub").rdbuf();
  sig << std::ifstream(dir / "package.tar.gz.minisig").rdbuf();
  const auto key = parse_minisign_key(b64(pub.str()));
  ASSERT_TRUE(key) << key.error().message;
  EXPECT_TRUE(verify_minisign_file(*key, sig.str(), package));
  write("package.tar.gz", kPackage + "!");
  EXPECT_FALSE(verify_minisign_file(*key, sig.str(), package));
}

}  // namespace
}  // namespace kavro::updater
