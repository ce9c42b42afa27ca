// Which events one page listens for: ids handed out by "plugin:event|listen"
// and taken back by "unlisten". Owned by its window; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kavro::shell {

// Event names: letters, digits and "-", "/", ":", "_"; 1 to 256 bytes.
bool valid_event_name(std::string_view name);

class PageListeners {
 public:
  std::uint64_t listen(std::string_view event);
  // False when the id was not listening to `event`.
  bool unlisten(std::string_view event, std::uint64_t id);
  bool listens(std::string_view event) const;
  // A new document starts with no listeners.
  void clear() { by_id_.clear(); }

 private:
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, std::string> by_id_;
};

}  // namespace kavro::shell
