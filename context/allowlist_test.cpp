/*
 * Checks the permission decision and the key list behind it from two sides. One test runs a table
 * of key, label and page origin through shell_command_allowed and compares the answers. The other
 * reads the whole list and pins its total, its size per plugin group and the absence of repeats.
 * Adding or removing a granted key therefore means changing the numbers in the second test.
 */
#include "context/allowlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace kavro::context {
namespace {

struct Case {
  std::string_view key;
  std::string_view label;
  bool local;
  bool allowed;
};

TEST(Allowlist, KeyByLabelTable) {
  // A refused row differs from a granted one in its key, its label or the local flag. Matching is
  // exact: case, a trailing space and a "*" in a label all count.
  const Case cases[] = {
      {"plugin:window|show", "main", true, true},
      {"plugin:window|show", "tray-panel", true, true},
      {"plugin:window|show", "focus-float", true, true},
      {"plugin:window|show", "debug-storage", true, true},
      {"plugin:window|set_always_on_top", "main", true, false},
      {"plugin:window|set_decorations", "main", true, false},
      {"plugin:window|set_title", "tray-panel", true, false},
      {"plugin:window|minimize", "main", true, false},
      {"plugin:window|maximize", "main", true, false},
      {"plugin:window|set_resizable", "main", true, false},
      {"plugin:webview|create_webview", "main", true, false},
      {"plugin:webview|clear_all_browsing_data", "main", true, false},
      {"plugin:webview|set_webview_zoom", "main", true, true},
      {"plugin:webview|set_webview_zoom", "tray-panel", true, true},
      {"plugin:process|restart", "main", true, true},
      {"plugin:process|restart", "focus-float", true, true},
      {"plugin:process|exit", "debug-storage", true, true},
      {"plugin:event|emit", "tray-panel", true, true},
      {"plugin:event|listen", "main", true, true},
      {"plugin:updater|download_and_install", "main", true, true},
      // Labels outside the four, and near misses of a label.
      {"plugin:window|show", "other", true, false},
      {"plugin:window|show", "", true, false},
      {"plugin:window|show", "Main", true, false},
      {"plugin:window|show", "main ", true, false},
      {"plugin:window|show", "tray-*", true, false},
      // Remote pages get nothing.
      {"plugin:window|show", "main", false, false},
      {"plugin:event|emit", "tray-panel", false, false},
      // Malformed keys.
      {"window|show", "main", true, false},
      {"plugin:window|Show", "main", true, false},
      {"plugin:window|show ", "main", true, false},
      {"", "main", true, false},
      {"desktop_app_info", "main", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell_command_allowed(c.key, c.label, c.local), c.allowed)
        << c.key << " from \"" << c.label << "\" local=" << c.local;
  }
}

TEST(Allowlist, HoldsTheGroupsAndSizes) {
  auto keys = allowlist_keys();
  // The total equals the sum of the group counts expected below, so both change together.
  EXPECT_EQ(keys.size(), 109u);
  std::map<std::string, int> per_group;
  for (auto key : keys) {
    ASSERT_TRUE(key.starts_with("plugin:")) << key;
    auto bar = key.find('|');
    ASSERT_NE(bar, std::string_view::npos) << key;
    // The prefix "plugin:" is 7 characters long. In "plugin:window|show" the bar is at 13, so 13 -
    // 7 = 6 characters give "window".
    ++per_group[std::string(key.substr(7, bar - 7))];
  }
  const std::map<std::string, int> expected = {{"app", 8},     {"event", 4},   {"image", 5},     {"menu", 22},
                                               {"path", 8},    {"process", 2}, {"resources", 1}, {"tray", 12},
                                               {"updater", 4}, {"webview", 5}, {"window", 38}};
  EXPECT_EQ(per_group, expected);
  // adjacent_find sees only neighbours, which is enough because the list is sorted and equal keys
  // stand side by side.
  EXPECT_TRUE(std::ranges::adjacent_find(keys) == keys.end()) << "duplicate key";
}

}  // namespace
}  // namespace kavro::context
