/*
 * Keeps a page's subscriptions as a map from id to event name, so one event can be listened to
 * several times and stays listened to until its last id is taken back.
 */
#include "shell/page_listeners.h"

#include <algorithm>

namespace kavro::shell {

bool valid_event_name(std::string_view name) {
  if (name.empty() || name.size() > 256) return false;
  return std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
           c == ':' || c == '_';
  });
}

std::uint64_t PageListeners::listen(std::string_view event) {
  // clear() leaves the counter alone, so an id from an earlier document never matches a newer
  // listener.
  std::uint64_t id = next_id_++;
  by_id_.emplace(id, std::string(event));
  return id;
}

bool PageListeners::unlisten(std::string_view event, std::uint64_t id) {
  auto it = by_id_.find(id);
  if (it == by_id_.end() || it->second != event) return false;
  by_id_.erase(it);
  return true;
}

bool PageListeners::listens(std::string_view event) const {
  return std::ranges::any_of(by_id_, [&](const auto& entry) { return entry.second == event; });
}

}  // namespace kavro::shell
