// The web build compiled into the program: lookup by exact key, whole-entry
// decompression, and the serving rules of the kavro:// scheme. Read-only
// constant data; any thread, any number of concurrent readers.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavro::context {

// The compressed bytes of one entry, pointing into the embedded blob.
std::optional<std::string_view> lookup_asset(std::string_view key);

// The plain bytes of one entry; absent for a missing key or an entry that
// does not decompress. Every call decompresses again.
std::optional<std::string> read_asset(std::string_view key);

// Number of entries, and every key with its compressed bytes.
std::size_t asset_count();
void for_each_asset(const std::function<void(std::string_view key, std::string_view packed)>& visit);

// The keys to try, in order, for one request path of the scheme (query and
// fragment dropped, one trailing "/" removed, percent-decoded).
std::vector<std::string> asset_candidates(std::string_view request_path);

// The MIME type of a served file, from its extension, else from its first bytes.
std::string asset_mime_type(std::string_view key, std::string_view body);

struct ServedAsset {
  std::string key;
  std::string body;
  std::string mime;
};

// The first candidate that reads, or absent (not found).
std::optional<ServedAsset> serve_asset(std::string_view request_path);

// Decompresses a whole brotli stream; absent when it is not one.
std::optional<std::string> brotli_decompress(std::string_view packed);

}  // namespace kavro::context
