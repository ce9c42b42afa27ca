/*
 * Walks the allocator variables through their life in one process: set for web processes, withheld
 * from other programs, and removed before a restart. The helper reads a variable as a launched
 * program would see it, while std::getenv shows the host's own environment.
 */
#include "child_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kavro::child_environment {
namespace {

std::optional<std::string> in_launch_environment(const char* name) {
  GAppLaunchContext* context = launch_context_for_other_programs();
  gchar** environment = g_app_launch_context_get_environment(context);
  std::optional<std::string> value;
  // The text is copied into value here because the array that owns it is freed next.
  if (const gchar* found = g_environ_getenv(environment, name)) value = found;
  g_strfreev(environment);
  g_object_unref(context);
  return value;
}

// One process-wide state, so one test walks through it: a variable the user
// set is kept everywhere; one the host set reaches web processes only.
TEST(ChildEnvironmentTest, WebProcessVariablesStayOutOfOtherProgramsAndOfARestart) {
  ::setenv("Malloc", "0", 1);
  ::unsetenv("GLIBC_TUNABLES");

  // Malloc is already set to 0, so only GLIBC_TUNABLES is added and remembered.
  prepare_for_web_processes();
  EXPECT_STREQ(std::getenv("Malloc"), "0");
  ASSERT_NE(std::getenv("GLIBC_TUNABLES"), nullptr);
  EXPECT_STREQ(std::getenv("GLIBC_TUNABLES"), "glibc.malloc.hugetlb=1");
  EXPECT_EQ(set_for_web_processes(), std::vector<std::string>{"GLIBC_TUNABLES"});

  EXPECT_EQ(in_launch_environment("Malloc"), "0");
  EXPECT_EQ(in_launch_environment("GLIBC_TUNABLES"), std::nullopt);
  EXPECT_EQ(in_launch_environment("HOME"), std::optional<std::string>(std::getenv("HOME")));

  clear_for_exec();
  // Only the remembered variable goes; the user's Malloc stays.
  EXPECT_EQ(std::getenv("GLIBC_TUNABLES"), nullptr);
  EXPECT_STREQ(std::getenv("Malloc"), "0");
  EXPECT_TRUE(set_for_web_processes().empty());
  ::unsetenv("Malloc");
}

}  // namespace
}  // namespace kavro::child_environment
