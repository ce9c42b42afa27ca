// Test support for functional tests: an X server, a session bus and a
// window manager of the test process's own, so trays, bus names, focus and
// the pointer are not shared with tests running beside it. Children end with
// the test process, even when it is killed. Tests only; main thread.
#pragma once

#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kavro::test_display {

// Children must be spawned with G_SPAWN_DO_NOT_REAP_CHILD: otherwise glib
// forks through a short-lived intermediate process, whose exit would fire
// this signal at once.
inline void die_with_parent(gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); }

inline void stop_child(GPid pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  g_spawn_close_pid(pid);
}

// Starts `args`; with `read_line`, reads the first line of its standard
// output (empty when it gives none within 10 s).
inline std::string spawn(std::vector<std::string> args, GPid& pid, bool read_line) {
  std::vector<gchar*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out = -1;
  GError* error = nullptr;
  const auto quiet = read_line ? GSpawnFlags(0) : GSpawnFlags(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  if (!g_spawn_async_with_pipes(nullptr, argv.data(), nullptr,
                                GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | quiet), die_with_parent,
                                nullptr, &pid, nullptr, read_line ? &out : nullptr, nullptr, &error)) {
    if (error) g_error_free(error);
    pid = 0;
    return {};
  }
  std::string line;
  if (out >= 0) {
    pollfd p{out, POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10'000) == 1 && read(out, &c, 1) == 1 && c != '\n') line.push_back(c);
    close(out);
  }
  return line;
}

// An Xvfb of this process's own; DISPLAY points at it. False on failure.
inline bool start_xvfb(GPid& pid, const std::string& screen = "1280x800x24") {
  std::string display =
      spawn({"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"}, pid, true);
  if (display.empty()) return false;
  setenv("DISPLAY", (":" + display).c_str(), 1);
  return true;
}

// A session bus of this process's own; DBUS_SESSION_BUS_ADDRESS points at
// it. GTK's accessibility bridge is turned off: it would start a bus of its
// own that outlives the test.
inline bool start_session_bus(GPid& pid) {
  setenv("NO_AT_BRIDGE", "1", 1);
  std::string address = spawn({"dbus-daemon", "--session", "--nofork", "--print-address"}, pid, true);
  if (address.empty()) return false;
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  return true;
}

// Runs the default main context until `done` holds or `seconds` pass; false
// on the time running out.
inline bool pump_until(const std::function<bool()>& done, double seconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(5000);
  }
  return true;
}

}  // namespace kavro::test_display
