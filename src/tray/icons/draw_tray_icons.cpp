// Build-time tool: draws the two status-item icons (36 x 36, 8-bit grey with
// alpha: white shapes with a dark outline on transparent, so they show on
// light and dark panels alike) and writes them as a C++ source holding the
// PNG bytes, plus the PNG files beside it for a look by eye.
// Usage: kavro_draw_tray_icons OUT.cpp OUT_DIR
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 36;
constexpr int kSamples = 4;  // per axis, for anti-aliased edges

using Shape = std::function<bool(double x, double y)>;  // pixel units, centre 18,18

double dist(double x, double y) { return std::hypot(x - 18.0, y - 18.0); }

// Distance from (x, y) to the segment a-b.
double segment_dist(double x, double y, double ax, double ay, double bx, double by) {
  double vx = bx - ax, vy = by - ay;
  double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  return std::hypot(x - (ax + t * vx), y - (ay + t * vy));
}

bool clock_hands(double x, double y) {
  return segment_dist(x, y, 18, 18, 18, 9.5) <= 1.6 || segment_dist(x, y, 18, 18, 24.5, 18) <= 1.6;
}

// The stopwatch crown: a stem with a bar across it.
bool crown(double x, double y) {
  return segment_dist(x, y, 18, 1.5, 18, 4.5) <= 1.6 || segment_dist(x, y, 14, 3, 22, 3) <= 1.4;
}

// Idle: an open stopwatch face with two hands.
bool idle_shape(double x, double y) {
  double d = dist(x, y - 1.5);
  return (d >= 11.5 && d <= 14.5) || crown(x, y) || clock_hands(x, y - 1.5);
}

// Running: a solid stopwatch with a play mark cut out.
bool running_shape(double x, double y) {
  if (crown(x, y)) return true;
  if (dist(x, y - 1.5) > 14.5) return false;
  // The triangle (14, 12.5) (14, 26.5) (25, 19.5) is cut out.
  double py = y - 1.5;
  auto side = [&](double ax, double ay, double bx, double by) { return (bx - ax) * (py - ay) - (by - ay) * (x - ax); };
  bool in_triangle = side(14, 12.5, 25, 19.5) >= 0 && side(25, 19.5, 14, 26.5) >= 0 && side(14, 26.5, 14, 12.5) >= 0;
  return !in_triangle;
}

constexpr double kScale = 0.88;     // the shapes shrink about the centre to leave room for the outline
constexpr double kOutline = 1.5;    // pixels of dark edge around every shape
constexpr std::uint8_t kEdgeGrey = 34;

// The shape drawn at kScale about the centre.
bool scaled(const Shape& shape, double x, double y) { return shape(18 + (x - 18) / kScale, 18 + (y - 18) / kScale); }

// Within kOutline of the shape, probed on two rings.
bool near_shape(const Shape& shape, double x, double y) {
  constexpr int kDirections = 16;
  for (double r : {kOutline, kOutline / 2}) {
    for (int i = 0; i < kDirections; ++i) {
      double a = 2 * 3.14159265358979 * i / kDirections;
      if (scaled(shape, x + r * std::cos(a), y + r * std::sin(a))) return true;
    }
  }
  return false;
}

std::vector<std::uint8_t> rasterise(const Shape& shape) {
  std::vector<std::uint8_t> rows;  // filter byte + (grey, alpha) per pixel
  for (int py = 0; py < kSize; ++py) {
    rows.push_back(0);
    for (int px = 0; px < kSize; ++px) {
      int fill = 0, edge = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          double x = px + (sx + 0.5) / kSamples, y = py + (sy + 0.5) / kSamples;
          if (scaled(shape, x, y)) ++fill;
          else if (near_shape(shape, x, y)) ++edge;
        }
      }
      const int covered = fill + edge;
      rows.push_back(covered ? static_cast<std::uint8_t>(std::lround((255.0 * fill + kEdgeGrey * edge) / covered)) : 0);
      rows.push_back(static_cast<std::uint8_t>(std::lround(255.0 * covered / (kSamples * kSamples))));
    }
  }
  return rows;
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put_u32(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

std::vector<std::uint8_t> encode_png(const std::vector<std::uint8_t>& rows) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> ihdr;
  put_u32(ihdr, kSize);
  put_u32(ihdr, kSize);
  ihdr.insert(ihdr.end(), {8, 4, 0, 0, 0});  // 8-bit, grey + alpha, deflate, no filter method, no interlace
  put_chunk(png, "IHDR", ihdr);
  uLongf len = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> z(len);
  if (compress2(z.data(), &len, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
  z.resize(len);
  put_chunk(png, "IDAT", z);
  put_chunk(png, "IEND", {});
  return png;
}

void write_array(std::FILE* f, const char* name, const std::vector<std::uint8_t>& bytes) {
  std::fprintf(f, "const std::uint8_t %s[] = {", name);
  for (std::size_t i = 0; i < bytes.size(); ++i) std::fprintf(f, "%s%u,", i % 20 == 0 ? "\n    " : "", bytes[i]);
  std::fprintf(f, "\n};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUT.cpp OUT_DIR\n", argv[0]);
    return 2;
  }
  auto idle = encode_png(rasterise(idle_shape));
  auto running = encode_png(rasterise(running_shape));
  if (idle.empty() || running.empty()) return 1;

  for (auto [name, bytes] : {std::pair{"tray-idle.png", &idle}, std::pair{"tray-running.png", &running}}) {
    std::string path = std::string(argv[2]) + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes->data(), 1, bytes->size(), f) != bytes->size()) return 1;
    std::fclose(f);
  }
  std::FILE* f = std::fopen(argv[1], "w");
  if (!f) return 1;
  std::fprintf(f, "// Generated by draw_tray_icons; do not edit.\n#include \"tray_icons.h\"\n\nnamespace kavro::tray {\nnamespace {\n");
  write_array(f, "kIdle", idle);
  write_array(f, "kRunning", running);
  std::fprintf(f,
               "}  // namespace\n\nstd::span<const std::uint8_t> idle_icon_png() { return kIdle; }\n"
               "std::span<const std::uint8_t> running_icon_png() { return kRunning; }\n\n}  // namespace kavro::tray\n");
  return std::fclose(f) == 0 ? 0 : 1;
}
