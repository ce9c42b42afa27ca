/*
 * Turns text into a grid of QR modules and draws that grid as SVG. qr_modules packs the text into
 * codewords, appends the Reed-Solomon remainder, draws the fixed patterns, threads the codeword
 * bits through the modules left free, and then keeps the mask with the lowest penalty. Matrix
 * carries two grids through these steps: the colours, and a record of which modules belong to
 * fixed patterns. That record must be complete before data is placed, because both placement and
 * masking skip the modules it marks.
 */
#include "qr_code.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace kavro::service {

namespace {

using Grid = std::vector<std::vector<bool>>;

// Level L, one block per version: data and error-correction codewords.
constexpr std::array<int, 6> kDataCodewords = {0, 19, 34, 55, 80, 108};
// Both tables are indexed by version, with slot 0 as filler. Together they fill the symbol:
// version 1 has 19 + 7 = 26 codewords.
constexpr std::array<int, 6> kEccCodewords = {0, 7, 10, 15, 20, 26};
constexpr int kFormatLevelL = 1;

// Multiplies in GF(256) by shift and add, from the top bit of y down. Whenever bit 7 is about to
// be shifted out, 0x11D folds the value back below 256: 0x80 times 2 gives 0x100 ^ 0x11D = 0x1D.
uint8_t gf_multiply(uint8_t x, uint8_t y) {
  int z = 0;
  for (int i = 7; i >= 0; --i) {
    z = (z << 1) ^ ((z >> 7) * 0x11D);
    z ^= ((y >> i) & 1) * x;
  }
  return static_cast<uint8_t>(z);
}

}  // namespace

// First builds the generator polynomial with roots 1, 2, 4 and so on, then divides the data by it.
// The divisor is stored highest power first without its leading 1, so degree 2 gives {3, 2} for
// x^2 + 3x + 2. degree must be at least 1.
std::vector<uint8_t> reed_solomon_remainder(const std::vector<uint8_t>& data, int degree) {
  std::vector<uint8_t> divisor(degree, 0);
  divisor[degree - 1] = 1;
  uint8_t root = 1;
  for (int i = 0; i < degree; ++i) {
    for (int j = 0; j < degree; ++j) {
      divisor[j] = gf_multiply(divisor[j], root);
      if (j + 1 < degree) divisor[j] ^= divisor[j + 1];
    }
    root = gf_multiply(root, 0x02);
  }
  std::vector<uint8_t> result(degree, 0);
  for (uint8_t b : data) {
    // One step of long division: the leading term is cancelled, the remainder moves up one place,
    // and the divisor times the factor is added, which is XOR in this field.
    const uint8_t factor = b ^ result[0];
    result.erase(result.begin());
    result.push_back(0);
    for (int i = 0; i < degree; ++i) result[i] ^= gf_multiply(divisor[i], factor);
  }
  return result;
}

namespace {

struct Matrix {
  int size;
  Grid dark;
  Grid function;
  explicit Matrix(int n) : size(n), dark(n, std::vector<bool>(n)), function(n, std::vector<bool>(n)) {}
  // Also marks the module as fixed, which shields it from data and masks. A later call for the
  // same module overwrites its colour.
  void set(int x, int y, bool on) {
    dark[y][x] = on;
    function[y][x] = true;
  }
};

void draw_finder(Matrix& m, int cx, int cy) {
  for (int dy = -4; dy <= 4; ++dy) {
    for (int dx = -4; dx <= 4; ++dx) {
      const int x = cx + dx, y = cy + dy;
      if (x < 0 || y < 0 || x >= m.size || y >= m.size) continue;
      // The distance from the centre in square rings: 0, 1 and 3 are dark, 2 is the light ring and
      // 4 the light separator. Parts of the separator that fall outside the symbol are skipped
      // above.
      const int d = std::max(std::abs(dx), std::abs(dy));
      m.set(x, y, d != 2 && d != 4);
    }
  }
}

void draw_alignment(Matrix& m, int cx, int cy) {
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) m.set(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
}

// Writes the level and mask as 15 bits, twice, so that a reader can recover them if one copy is
// damaged. Five data bits are followed by a ten-bit BCH remainder, and the whole is XORed with a
// fixed pattern. For mask 0 the data is 8, the remainder 0x3D6, and the result 0x23D6 ^ 0x5412 =
// 0x77C4.
void draw_format(Matrix& m, int mask) {
  const int data = kFormatLevelL << 3 | mask;
  int rem = data;
  for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * 0x537);
  const int bits = (data << 10 | rem) ^ 0x5412;
  auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
  // The first copy bends round the top-left finder and steps over row 6 and column 6, which hold
  // the timing patterns.
  for (int i = 0; i <= 5; ++i) m.set(8, i, bit(i));
  m.set(8, 7, bit(6));
  m.set(8, 8, bit(7));
  m.set(7, 8, bit(8));
  for (int i = 9; i < 15; ++i) m.set(14 - i, 8, bit(i));
  // The second copy is split between the end of row 8 and the foot of column 8.
  for (int i = 0; i < 8; ++i) m.set(m.size - 1 - i, 8, bit(i));
  for (int i = 8; i < 15; ++i) m.set(8, m.size - 15 + i, bit(i));
  m.set(8, m.size - 8, true);  // the dark module
}

bool mask_bit(int mask, int x, int y) {
  switch (mask) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (x / 3 + y / 2) % 2 == 0;
    case 5: return x * y % 2 + x * y % 3 == 0;
    case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
    default: return ((x + y) % 2 + x * y % 3) % 2 == 0;
  }
}

void apply_mask(Matrix& m, int mask) {
  for (int y = 0; y < m.size; ++y)
    for (int x = 0; x < m.size; ++x)
      if (!m.function[y][x] && mask_bit(mask, x, y)) m.dark[y][x] = !m.dark[y][x];
}

long penalty(const Matrix& m) {
  const int n = m.size;
  long score = 0;
  auto at = [&](bool rows, int line, int i) { return rows ? m.dark[line][i] : m.dark[i][line]; };
  for (bool rows : {true, false}) {
    for (int line = 0; line < n; ++line) {
      int run = 1;
      // i goes one past the end so that a run touching the edge is closed and scored too. A run of
      // 5 costs 3 and a run of 7 costs 5.
      for (int i = 1; i <= n; ++i) {
        if (i < n && at(rows, line, i) == at(rows, line, i - 1)) {
          ++run;
          continue;
        }
        if (run >= 5) score += 3 + (run - 5);
        run = 1;
      }
      // Finder-like 1:1:3:1:1 with four light modules on one side.
      static constexpr bool kPattern[] = {true, false, true, true, true, false, true};
      for (int i = 0; i + 7 <= n; ++i) {
        bool match = true;
        for (int k = 0; k < 7 && match; ++k) match = at(rows, line, i + k) == kPattern[k];
        if (!match) continue;
        // Positions outside the symbol count as light, since the quiet zone lies there.
        auto light = [&](int from, int to) {
          for (int k = from; k < to; ++k)
            if (k >= 0 && k < n && at(rows, line, k)) return false;
          return true;
        };
        if (light(i - 4, i) || light(i + 7, i + 11)) score += 40;
      }
    }
  }
  for (int y = 0; y + 1 < n; ++y)
    for (int x = 0; x + 1 < n; ++x) {
      const bool c = m.dark[y][x];
      // Blocks overlap, so a 3 x 3 area of one colour holds four of them and costs 12.
      if (c == m.dark[y][x + 1] && c == m.dark[y + 1][x] && c == m.dark[y + 1][x + 1]) score += 3;
    }
  long dark = 0;
  for (const auto& row : m.dark)
    for (bool b : row) dark += b;
  const long total = static_cast<long>(n) * n;
  // Ten points for each full 5% that the dark share is away from half. With 250 dark modules of
  // 441, 590 / 441 is 1, which costs 10.
  score += 10 * (std::labs(dark * 20 - total * 10) / total);
  return score;
}

}  // namespace

std::vector<std::vector<bool>> qr_modules(std::string_view text) {
  int version = 0;
  for (int v = 1; v <= 5; ++v) {
    // The mode takes 4 bits and the count 8. Version 1 has 152 bits, so 17 bytes (148 bits) fit
    // and 18 (156 bits) do not.
    if (4 + 8 + 8 * static_cast<int>(text.size()) <= kDataCodewords[v] * 8) {
      version = v;
      break;
    }
  }
  if (version == 0) return {};

  // Byte mode, 8-bit count, the bytes, up to four terminator bits, then pad codewords.
  std::vector<bool> bits;
  auto put = [&bits](unsigned value, int count) {
    for (int i = count - 1; i >= 0; --i) bits.push_back(((value >> i) & 1) != 0);
  };
  put(0b0100, 4);
  put(static_cast<unsigned>(text.size()), 8);
  for (unsigned char c : text) put(c, 8);
  const int capacity = kDataCodewords[version] * 8;
  // Header and text end four bits short of a byte boundary, so there is room for all four
  // terminator bits and they complete the byte.
  put(0, std::min(4, capacity - static_cast<int>(bits.size())));
  while (bits.size() % 8 != 0) bits.push_back(false);
  // The XOR switches the pad byte between 0xEC and 0x11.
  for (unsigned pad = 0xEC; static_cast<int>(bits.size()) < capacity; pad ^= 0xEC ^ 0x11) put(pad, 8);
  std::vector<uint8_t> codewords(bits.size() / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i) codewords[i / 8] |= static_cast<uint8_t>(bits[i] << (7 - i % 8));
  const auto ecc = reed_solomon_remainder(codewords, kEccCodewords[version]);
  codewords.insert(codewords.end(), ecc.begin(), ecc.end());

  Matrix m(17 + 4 * version);
  // Timing lines run the full width and must come before the finders, which overwrite their ends.
  for (int i = 0; i < m.size; ++i) {
    m.set(6, i, i % 2 == 0);
    m.set(i, 6, i % 2 == 0);
  }
  draw_finder(m, 3, 3);
  draw_finder(m, m.size - 4, 3);
  draw_finder(m, 3, m.size - 4);
  if (version >= 2) draw_alignment(m, m.size - 7, m.size - 7);
  draw_format(m, 0);  // reserves the format modules before the data goes in

  size_t i = 0;
  for (int right = m.size - 1; right >= 1; right -= 2) {
    // Column 6 is all timing pattern, so the column pairs to its left shift by one.
    if (right == 6) right = 5;
    for (int vert = 0; vert < m.size; ++vert) {
      for (int j = 0; j < 2; ++j) {
        const int x = right - j;
        // The size is always one more than a multiple of 4, so the rightmost pair runs upward and
        // the direction then alternates, also across the shift at column 6.
        const bool upward = ((right + 1) & 2) == 0;
        const int y = upward ? m.size - 1 - vert : vert;
        // Modules left over after the last codeword bit stay light here but are still masked.
        if (m.function[y][x] || i >= codewords.size() * 8) continue;
        m.dark[y][x] = ((codewords[i >> 3] >> (7 - (i & 7))) & 1) != 0;
        ++i;
      }
    }
  }

  int best = 0;
  long best_score = -1;
  for (int mask = 0; mask < 8; ++mask) {
    Matrix trial = m;
    apply_mask(trial, mask);
    // Each trial needs its own format bits, because they name the mask and count towards the
    // penalty.
    draw_format(trial, mask);
    const long score = penalty(trial);
    // On a tie the lower mask number stays.
    if (best_score < 0 || score < best_score) {
      best = mask;
      best_score = score;
    }
  }
  apply_mask(m, best);
  draw_format(m, best);
  return m.dark;
}

// Each dark module becomes a unit square in one path, shifted by 4 for the quiet zone. The viewBox
// counts modules, so scale changes only the outer width and height.
std::string qr_svg(const std::vector<std::vector<bool>>& modules, int scale) {
  const int n = static_cast<int>(modules.size());
  const int side = (n + 8) * scale;
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(side) + "' height='" +
                    std::to_string(side) + "' viewBox='0 0 " + std::to_string(n + 8) + " " + std::to_string(n + 8) +
                    "' shape-rendering='crispEdges'><rect width='100%' height='100%' fill='#fff'/><path fill='#000' d='";
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (modules[y][x]) svg += "M" + std::to_string(x + 4) + " " + std::to_string(y + 4) + "h1v1h-1z";
  svg += "'/></svg>";
  return svg;
}

}  // namespace kavro::service
