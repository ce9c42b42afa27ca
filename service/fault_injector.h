// Failures injected by the test hooks: for the next N requests of a path the
// service answers a chosen status, waits, or answers an `errors` list instead
// of doing the work. Thread-safe; any handler thread.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace kavro::service {

struct Fault {
  int remaining = 1;
  int status = 0;              // 0: no status failure
  int delay_ms = 0;
  nlohmann::json errors;       // null: none; else answered as 200 {errors}
  std::string message = "测试注入的失败";
};

class FaultInjector {
 public:
  void add(const std::string& path, Fault fault);
  void clear();
  // Takes one use of the fault of `path` ("api/task/sync-upload"), if any.
  std::optional<Fault> take(const std::string& path);

 private:
  std::mutex mutex_;
  std::map<std::string, Fault> faults_;
};

}  // namespace kavro::service
