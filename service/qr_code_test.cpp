/*
 * Checks the encoder from the inside out: the Reed-Solomon remainder against known codewords, the
 * version choice and fixed patterns by length, a full decode by an external reader, and the SVG
 * text. The decode test is the one that covers data placement, masking and format bits together,
 * and it is skipped where the reader is not installed.
 */
#include "qr_code.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kavro::service {
namespace {

TEST(QrCodeTest, ErrorCorrectionMatchesTheWorkedExample) {
  // "HELLO WORLD" at 1-M: its 16 data codewords and their 10 error-correction codewords.
  const std::vector<uint8_t> data = {32, 91, 11, 120, 209, 114, 220, 77, 67, 64, 236, 17, 236, 17, 236, 17};
  EXPECT_EQ(reed_solomon_remainder(data, 10), (std::vector<uint8_t>{196, 35, 39, 119, 235, 215, 231, 226, 93, 23}));
}

TEST(QrCodeTest, PicksTheSmallestVersionAndDrawsTheFixedPatterns) {
  struct Case {
    size_t length;
    size_t size;
  };
  // Byte mode at level L holds 17, 32, 53, 78 and 106 bytes in versions 1 to 5.
  for (const Case c : {Case{1, 21}, Case{17, 21}, Case{18, 25}, Case{41, 29}, Case{78, 33}, Case{79, 37}, Case{106, 37}, Case{107, 0}}) {
    const auto m = qr_modules(std::string(c.length, 'k'));
    ASSERT_EQ(m.size(), c.size) << c.length;
    if (m.empty()) continue;
    const size_t n = m.size();
    // Finder corners: a dark ring, a light ring, a dark centre; the separator is light.
    for (auto [x, y] : std::array<std::pair<size_t, size_t>, 3>{{{0, 0}, {n - 7, 0}, {0, n - 7}}}) {
      EXPECT_TRUE(m[y][x] && m[y + 6][x + 6] && m[y + 3][x + 3]);
      EXPECT_FALSE(m[y + 1][x + 1] || m[y + 5][x + 5]);
    }
    // Only the stretch between the separators is checked, as the finders cover both ends of the
    // line.
    for (size_t i = 8; i < n - 8; ++i) EXPECT_EQ(m[6][i], i % 2 == 0) << "timing at " << i;
    EXPECT_TRUE(m[n - 8][8]) << "dark module";
  }
}

TEST(QrCodeTest, AReaderDecodesTheSessionCode) {
  if (!std::filesystem::exists("/usr/bin/zbarimg")) GTEST_SKIP() << "zbarimg not installed (scripts/setup.sh installs it)";
  // 41 bytes need 340 bits, more than the 272 of version 2, so this exercises version 3.
  const std::string text = "kavro-qr:0123456789abcdef0123456789abcdef";
  const auto m = qr_modules(text);
  ASSERT_FALSE(m.empty());
  // A plain bitmap, four modules of quiet zone, each module 4 x 4 pixels.
  const int n = static_cast<int>(m.size()), scale = 4, side = (n + 8) * scale;
  const auto path = std::filesystem::temp_directory_path() / ("kavro-qr-" + std::to_string(::getpid()) + ".pbm");
  {
    // The inner scope closes the stream, so the bitmap is fully written before the reader opens
    // it.
    std::ofstream out(path);
    out << "P1\n" << side << " " << side << "\n";
    for (int py = 0; py < side; ++py) {
      for (int px = 0; px < side; ++px) {
        // Pixels 0 to 15 give negative coordinates, which is the quiet zone; pixel 16 is the first
        // of module 0. In this format 1 is black.
        const int x = px / scale - 4, y = py / scale - 4;
        out << ((x >= 0 && y >= 0 && x < n && y < n && m[y][x]) ? '1' : '0');
      }
      out << "\n";
    }
  }
  FILE* pipe = ::popen(("/usr/bin/zbarimg --quiet --raw -Sdisable -Sqrcode.enable " + path.string() + " 2>/dev/null").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  ::pclose(pipe);
  std::filesystem::remove(path);
  // The reader ends its raw output with a newline.
  EXPECT_EQ(output, text + "\n");
}

TEST(QrCodeTest, ThePictureIsAnSvgOfTheModules) {
  const auto m = qr_modules("x");
  const std::string svg = qr_svg(m, 6);
  // Version 1 has 21 modules, so the view is 21 + 8 = 29 wide and 29 * 6 = 174 pixels.
  EXPECT_TRUE(svg.starts_with("<svg xmlns='http://www.w3.org/2000/svg' width='174' height='174' viewBox='0 0 29 29'"));
  EXPECT_NE(svg.find("M4 4h1v1h-1z"), std::string::npos);  // the top-left finder's corner
}

}  // namespace
}  // namespace kavro::service
