/*
 * Serves the embedded web build from a perfect-hash table and a blob of brotli streams. A request
 * path becomes a short list of candidate keys; each is looked up, checked against the stored key
 * and decompressed, and the first that succeeds is returned with a MIME type. The table comes from
 * the generator, which must use the same hash, seeds and moduli as the lookup here. The table and
 * blob are constant, and each read decompresses into a string of its own.
 */
#include "context/asset_catalog.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "context/catalog_hash.h"

extern "C" {
extern const unsigned char kavro_asset_blob[];
extern const unsigned char kavro_asset_blob_end[];
}

namespace kavro::context {
namespace {

#include "context/asset_table.inc"

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A "%" not followed by two hex digits stays as it is.
std::string percent_decode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    // Both digits must lie inside the text, so a "%4" at the end is copied unchanged.
    if (in[i] == '%' && i + 2 < in.size()) {
      int hi = hex_value(in[i + 1]);
      int lo = hex_value(in[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // "%2F" gives 2 * 16 + 15 = 47, a "/". Output is not scanned again, so "%2541" becomes
        // "%41" and stays so.
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(in[i]);
  }
  return out;
}

std::string_view extension_of(std::string_view key) {
  auto slash = key.rfind('/');
  auto dot = key.rfind('.');
  // A dot before the last slash belongs to a folder: "/dir.v2/noext" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return key.substr(dot + 1);
}

}  // namespace

std::optional<std::string_view> lookup_asset(std::string_view key) {
  if (kEntryCount == 0) return std::nullopt;
  // The first hash, with seed 0, picks a bucket; the bucket's displacement is the seed of the
  // second, which picks the slot.
  const auto bucket = catalog_hash(key, 0) % kBucketCount;
  const auto& slot = kSlots[catalog_hash(key, kDisplacements[bucket]) % kEntryCount];
  // Any text hashes to some slot, so the full key decides whether it is really an entry.
  if (!slot.key || std::string_view(slot.key, slot.key_size) != key) return std::nullopt;
  const auto* base = kavro_asset_blob;
  return std::string_view(reinterpret_cast<const char*>(base + slot.offset), slot.size);
}

std::optional<std::string> brotli_decompress(std::string_view packed) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) return std::nullopt;
  // Sized at the stored length first, grown as needed.
  std::string out(std::max<size_t>(packed.size(), 64), '\0');
  size_t available_in = packed.size();
  const auto* next_in = reinterpret_cast<const uint8_t*>(packed.data());
  size_t written = 0;
  BrotliDecoderResult result;
  for (;;) {
    size_t available_out = out.size() - written;
    // Worked out anew each round, because the resize below may move the buffer.
    auto* next_out = reinterpret_cast<uint8_t*>(out.data() + written);
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
    written = out.size() - available_out;
    // All the input is given at once, so a request for more input means a cut-off stream; it
    // leaves the loop and is refused below.
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) break;
    out.resize(out.size() * 2);
  }
  BrotliDecoderDestroyInstance(state);
  // Trailing bytes after a finished stream mean the entry is not what was stored.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
  out.resize(written);
  return out;
}

std::optional<std::string> read_asset(std::string_view key) {
  auto packed = lookup_asset(key);
  if (!packed) return std::nullopt;
  return brotli_decompress(*packed);
}

std::size_t asset_count() { return kEntryCount; }

void for_each_asset(const std::function<void(std::string_view, std::string_view)>& visit) {
  if (kEntryCount == 0) return;
  for (const auto& slot : kSlots) {
    if (!slot.key) continue;
    visit(std::string_view(slot.key, slot.key_size),
          std::string_view(reinterpret_cast<const char*>(kavro_asset_blob + slot.offset), slot.size));
  }
}

std::vector<std::string> asset_candidates(std::string_view request_path) {
  // Cut before decoding, so that an encoded "%3F" stays part of the path instead of starting a
  // query.
  std::string_view path = request_path.substr(0, request_path.find_first_of("?#"));
  if (path.ends_with('/')) path.remove_suffix(1);
  std::string decoded = percent_decode(path);
  if (decoded.empty()) {
    decoded = "index.html";
  } else if (decoded.front() == '/') {
    decoded.erase(0, 1);
  }
  // The last key makes a path with no file of its own, such as "/app/records", answer with the
  // main page.
  return {"/" + decoded, "/" + decoded + ".html", "/" + decoded + "/index.html", "/index.html"};
}

std::string asset_mime_type(std::string_view key, std::string_view body) {
  struct Entry {
    std::string_view ext;
    std::string_view mime;
  };
  static constexpr std::array<Entry, 21> kTypes = {{
      {"html", "text/html"},      {"htm", "text/html"},       {"js", "text/javascript"},
      {"mjs", "text/javascript"}, {"css", "text/css"},        {"json", "application/json"},
      {"svg", "image/svg+xml"},   {"png", "image/png"},       {"webp", "image/webp"},
      {"jpg", "image/jpeg"},      {"jpeg", "image/jpeg"},     {"gif", "image/gif"},
      {"ico", "image/x-icon"},    {"ttf", "font/ttf"},        {"otf", "font/otf"},
      {"woff", "font/woff"},      {"woff2", "font/woff2"},    {"wasm", "application/wasm"},
      {"txt", "text/plain"},      {"mp3", "audio/mpeg"},      {"webmanifest", "application/manifest+json"},
  }};
  // A known extension wins over the content; the first bytes are looked at only when no entry
  // matches.
  const auto ext = extension_of(key);
  for (const auto& t : kTypes) {
    if (t.ext.size() != ext.size()) continue;
    bool same = true;
    // Setting bit 0x20 lowers ASCII letters, so "WEBP" matches "webp". Digits already have that
    // bit, which keeps "woff2" matching.
    for (size_t i = 0; i < ext.size(); ++i)
      if ((ext[i] | 0x20) != t.ext[i]) same = false;
    if (same) return std::string(t.mime);
  }
  if (body.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
  // RIFF also holds other formats, so the tag at offset 8 is needed as well. The length check
  // comes first because substr throws when the offset is past the end.
  if (body.size() >= 12 && body.starts_with("RIFF") && body.substr(8, 4) == "WEBP") return "image/webp";
  if (body.starts_with("\xff\xd8\xff")) return "image/jpeg";
  if (body.starts_with("<!doctype html") || body.starts_with("<!DOCTYPE html") || body.starts_with("<html"))
    return "text/html";
  return "application/octet-stream";
}

std::optional<ServedAsset> serve_asset(std::string_view request_path) {
  for (auto& key : asset_candidates(request_path)) {
    if (auto body = read_asset(key)) {
      // The type is worked out before key and body are moved into the result.
      auto mime = asset_mime_type(key, *body);
      return ServedAsset{std::move(key), std::move(*body), std::move(mime)};
    }
  }
  return std::nullopt;
}

}  // namespace kavro::context
