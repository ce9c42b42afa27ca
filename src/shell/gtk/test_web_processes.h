// Test support: the web processes this process started and that still run
// ("WebKitWebProcess", cut to 15 characters by the kernel). Tests only.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kavro::shell::gtk {

inline std::vector<pid_t> child_web_processes() {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    std::istringstream(line.substr(close + 2)) >> state >> ppid;
    if (ppid == getpid() && state != 'Z' && line.substr(open + 1, close - open - 1) == "WebKitWebProces")
      found.push_back(std::stoi(name));
  }
  return found;
}

}  // namespace kavro::shell::gtk
