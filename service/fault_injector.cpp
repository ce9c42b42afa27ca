/*
 * Holds at most one pending fault per path, and each matching request uses it up by one.
 */
#include "fault_injector.h"

namespace kavro::service {

void FaultInjector::add(const std::string& path, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[path] = std::move(fault);
}

void FaultInjector::clear() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

std::optional<Fault> FaultInjector::take(const std::string& path) {
  std::lock_guard lock(mutex_);
  const auto it = faults_.find(path);
  if (it == faults_.end()) return std::nullopt;
  Fault f = it->second;
  // The copy is taken before this because erasing destroys the stored fault. A count of 3 serves
  // three calls.
  if (--it->second.remaining <= 0) faults_.erase(it);
  return f;
}

}  // namespace kavro::service
