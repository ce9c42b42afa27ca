#include "lib/core/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace kavro {
namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "kavro-private-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

TEST(PrivateFolder, CreatesTheFolderAndItsParentsOwnerOnly) {
  TempDir tmp;
  const fs::path dir = tmp.path / "data" / "webview";
  ASSERT_EQ(make_private_folder(dir), 0);
  EXPECT_EQ(mode_of(dir), 0700u);
  EXPECT_TRUE(fs::is_directory(tmp.path / "data"));
}

TEST(PrivateFolder, TightensWhatAnEarlierRunLeftReadable) {
  TempDir tmp;
  const fs::path dir = tmp.path / "webview";
  fs::create_directories(dir / "localstorage");
  std::ofstream(dir / "localstorage" / "origin.sqlite3") << "token";
  std::ofstream(dir / "cookies") << "c";
  ::chmod(dir.c_str(), 0755);
  ::chmod((dir / "localstorage").c_str(), 0775);
  ::chmod((dir / "localstorage" / "origin.sqlite3").c_str(), 0644);
  ::chmod((dir / "cookies").c_str(), 0666);
  // A link inside points outside: neither it nor its target may change.
  const fs::path outside = tmp.path / "shared.txt";
  std::ofstream(outside) << "x";
  ::chmod(outside.c_str(), 0644);
  fs::create_symlink(outside, dir / "link");

  ASSERT_EQ(make_private_folder(dir), 0);
  EXPECT_EQ(mode_of(dir), 0700u);
  EXPECT_EQ(mode_of(dir / "localstorage"), 0700u);
  EXPECT_EQ(mode_of(dir / "localstorage" / "origin.sqlite3"), 0600u);
  EXPECT_EQ(mode_of(dir / "cookies"), 0600u);
  EXPECT_EQ(mode_of(outside), 0644u);
}

TEST(PrivateFolder, AFileInThePlaceOfTheFolderIsAnError) {
  TempDir tmp;
  const fs::path dir = tmp.path / "webview";
  std::ofstream(dir) << "not a folder";
  EXPECT_NE(make_private_folder(dir), 0);
}

}  // namespace
}  // namespace kavro
