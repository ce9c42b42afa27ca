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

// Under the usual umask, as the program starts: the app data folder that
// the web data folder's creation brings about is private too, and so is an
// XDG base folder that did not exist yet. Folders that exist keep their mode.
TEST(PrivateFolder, CreatesTheFolderAndEveryMissingParentOwnerOnly) {
  TempDir tmp;
  ::chmod(tmp.path.c_str(), 0755);
  const mode_t umask_before = ::umask(022);
  const fs::path app = tmp.path / "share" / "com.qorvantil.virodozid.desktop";
  EXPECT_EQ(make_private_folder(app / "webview"), 0);
  EXPECT_EQ(create_private_folders(tmp.path / "state" / "com.qorvantil.virodozid.desktop" / "logs"), 0);
  EXPECT_EQ(create_private_folders(tmp.path / "state"), 0) << "a folder that exists is no error";
  ::umask(umask_before);
  for (const fs::path& made : {tmp.path / "share", app, app / "webview", tmp.path / "state",
                               tmp.path / "state" / "com.qorvantil.virodozid.desktop",
                               tmp.path / "state" / "com.qorvantil.virodozid.desktop" / "logs"}) {
    EXPECT_EQ(mode_of(made), 0700u) << made;
  }
  EXPECT_EQ(mode_of(tmp.path), 0755u);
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

// The app's own folders that an older build made with the usual mode.
TEST(PrivateFolder, AnOwnFolderMadeReadableBeforeBecomesPrivateAlone) {
  TempDir tmp;
  const fs::path app = tmp.path / "app";
  fs::create_directories(app / "inner");
  ::chmod(app.c_str(), 0755);
  ::chmod((app / "inner").c_str(), 0755);
  const fs::path elsewhere = tmp.path / "elsewhere";
  fs::create_directories(elsewhere);
  ::chmod(elsewhere.c_str(), 0755);
  fs::create_symlink(elsewhere, tmp.path / "link");

  EXPECT_EQ(make_folder_private(app), 0);
  EXPECT_EQ(make_folder_private(tmp.path / "link"), 0);
  EXPECT_EQ(make_folder_private(tmp.path / "missing"), 0);
  EXPECT_EQ(mode_of(app), 0700u);
  EXPECT_EQ(mode_of(app / "inner"), 0755u);
  EXPECT_EQ(mode_of(elsewhere), 0755u);
  EXPECT_FALSE(fs::exists(tmp.path / "missing"));
}

TEST(PrivateFolder, AFileInThePlaceOfTheFolderOrAParentIsAnError) {
  TempDir tmp;
  const fs::path dir = tmp.path / "webview";
  std::ofstream(dir) << "not a folder";
  EXPECT_EQ(make_private_folder(dir), ENOTDIR);
  EXPECT_EQ(create_private_folders(dir / "below"), ENOTDIR);
}

}  // namespace
}  // namespace kavro
