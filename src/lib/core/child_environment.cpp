#include "child_environment.h"

#include <cstdlib>
#include <mutex>

namespace kavro::child_environment {
namespace {

// "Malloc" moves WebKit's own allocations to the C library's malloc, and the
// tunable backs that malloc with transparent huge pages. A 10 MiB IPC call
// allocates and frees several buffers of the record's size in the web
// process; with 4 KiB pages each fresh buffer costs thousands of page faults,
// which on virtual machines cost more than the copies themselves.
struct Variable {
  const char* name;
  const char* value;
};
constexpr Variable kWebProcessVariables[] = {
    {"Malloc", "1"},
    {"GLIBC_TUNABLES", "glibc.malloc.hugetlb=1"},
};

std::mutex g_mutex;
std::vector<std::string> g_set;

}  // namespace

void prepare_for_web_processes() {
  std::lock_guard lock(g_mutex);
  for (const auto& variable : kWebProcessVariables) {
    if (std::getenv(variable.name)) continue;  // the user's choice stays
    if (::setenv(variable.name, variable.value, 0) == 0) g_set.emplace_back(variable.name);
  }
}

std::vector<std::string> set_for_web_processes() {
  std::lock_guard lock(g_mutex);
  return g_set;
}

GAppLaunchContext* launch_context_for_other_programs() {
  GAppLaunchContext* context = g_app_launch_context_new();
  for (const auto& name : set_for_web_processes()) g_app_launch_context_unsetenv(context, name.c_str());
  return context;
}

void clear_for_exec() {
  std::lock_guard lock(g_mutex);
  for (const auto& name : g_set) ::unsetenv(name.c_str());
  g_set.clear();
}

}  // namespace kavro::child_environment
