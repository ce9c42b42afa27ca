// PNG encoding for the build-time icon tools: 8-bit grey with alpha or RGBA,
// one IDAT, no filtering. Build tools only.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace kavro::png {

// The values are the PNG colour type codes and go into IHDR as they are. At 8 bits a channel, a
// GreyAlpha pixel takes 2 bytes and an Rgba pixel 4.
enum class Colour : std::uint8_t { GreyAlpha = 4, Rgba = 6 };

// PNG stores integers high byte first, whatever the host order: 258 becomes 0, 0, 1, 2.
inline void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length counts the data alone, but the CRC also covers the four type letters, which is why
// both are joined in `body` first.
inline void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put_u32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// `rows`: per row a filter byte 0 and the pixels. Empty on failure.
inline std::vector<std::uint8_t> encode(int width, int height, Colour colour, const std::vector<std::uint8_t>& rows) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  // The caller must size `rows` to match: a 2 by 2 Rgba image needs 2 * (1 + 2 * 4) = 18 bytes.
  put_u32(ihdr, static_cast<std::uint32_t>(width));
  put_u32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, static_cast<std::uint8_t>(colour), 0, 0, 0});
  put_chunk(png, "IHDR", ihdr);
  // `len` goes in as the room available and comes back as the bytes used; without the resize
  // below, IDAT would carry leftover zeros.
  uLongf len = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> z(len);
  if (compress2(z.data(), &len, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
  z.resize(len);
  put_chunk(png, "IDAT", z);
  put_chunk(png, "IEND", {});
  return png;
}

inline bool write_file(const char* path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes buffered bytes and can fail itself, and it comes first so that a short write
  // still closes the file.
  return std::fclose(f) == 0 && ok;
}

inline void write_array(std::FILE* f, const char* name, const std::vector<std::uint8_t>& bytes) {
  std::fprintf(f, "const std::uint8_t %s[] = {", name);
  for (std::size_t i = 0; i < bytes.size(); ++i) std::fprintf(f, "%s%u,", i % 20 == 0 ? "\n    " : "", bytes[i]);
  std::fprintf(f, "\n};\n");
}

}  // namespace kavro::png
