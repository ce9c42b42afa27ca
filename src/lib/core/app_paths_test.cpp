/*
 * Checks the choice between an XDG variable and its home fallback, and the folder names built on
 * top, by changing the process environment.
 */
#include "lib/core/app_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace kavro {
namespace {

TEST(AppPaths, XdgVariablesWinWhenAbsolute) {
  // A fixed HOME makes the fallback predictable: /home/u plus .local/share.
  setenv("HOME", "/home/u", 1);
  struct Case {
    const char* value;  // nullptr: unset
    const char* want;
  } cases[] = {
      {"/data/x", "/data/x"},
      {nullptr, "/home/u/.local/share"},
      {"relative/path", "/home/u/.local/share"},
      {"", "/home/u/.local/share"},
  };
  for (const auto& c : cases) {
    // Each case sets or unsets the variable itself, so nothing carries over from the previous one.
    if (c.value) setenv("XDG_DATA_HOME", c.value, 1); else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(xdg_base("XDG_DATA_HOME", ".local/share"), std::filesystem::path(c.want)) << (c.value ? c.value : "unset");
  }
}

TEST(AppPaths, FoldersCarryTheIdentifier) {
  setenv("XDG_DATA_HOME", "/tmp/d", 1);
  setenv("XDG_STATE_HOME", "/tmp/s", 1);
  auto p = resolve_app_paths();
  EXPECT_EQ(p.data_dir, "/tmp/d/com.qorvantil.virodozid.desktop");
  EXPECT_EQ(p.log_dir, "/tmp/s/com.qorvantil.virodozid.desktop/logs");
}

}  // namespace
}  // namespace kavro
