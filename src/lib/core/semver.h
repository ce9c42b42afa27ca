// Versions of three dotted whole numbers ("1.20.2"), as the program, its update
// feed and the service's update folder write them. Pure; any thread.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kavro {

using Semver = std::array<uint32_t, 3>;

// nullopt for anything but three dotted whole numbers (no sign, no suffix).
inline std::optional<Semver> parse_semver(std::string_view text) {
  Semver parts{};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      if (at == end || *at != '.') return std::nullopt;
      ++at;
    }
    if (at == end || *at < '0' || *at > '9') return std::nullopt;
    const auto [next, ec] = std::from_chars(at, end, parts[i]);
    if (ec != std::errc()) return std::nullopt;
    at = next;
  }
  if (at != end) return std::nullopt;
  return parts;
}

}  // namespace kavro
