// The hash shared by the catalogue generator (build time) and the lookup
// (run time); changing it only needs a rebuild. Pure; any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace kavro::context {

constexpr std::uint64_t catalog_hash(std::string_view key, std::uint64_t seed) {
  std::uint64_t h = 1469598103934665603ull ^ (seed * 0x9E3779B97F4A7C15ull);
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // splitmix64 finaliser: FNV alone clusters on paths that share long prefixes.
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}

// Key and location of one compressed entry inside the embedded blob.
struct CatalogEntry {
  const char* key;  // nullptr marks an empty slot
  std::uint32_t key_size;
  std::uint64_t offset;
  std::uint64_t size;
};

}  // namespace kavro::context
