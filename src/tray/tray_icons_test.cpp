// The two status-item icons as a panel shows them: decoded from their PNG
// bytes and laid over a light and over a dark panel, each must leave clearly
// visible marks on both (an icon in one colour vanishes on a panel of that
// colour).
#include "tray/tray_icons.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kavro::tray {
namespace {

struct GreyAlpha {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // grey, alpha per pixel
};

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Enough of PNG for 8-bit grey with alpha, not interlaced.
GreyAlpha decode(std::span<const std::uint8_t> png) {
  GreyAlpha image;
  std::vector<std::uint8_t> compressed;
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = be32(png, at);
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    auto data = png.subspan(at + 8, length);
    if (type == "IHDR") {
      image.width = static_cast<int>(be32(data, 0));
      image.height = static_cast<int>(be32(data, 4));
      EXPECT_EQ(data[8], 8) << "bit depth";
      EXPECT_EQ(data[9], 4) << "grey with alpha";
      EXPECT_EQ(data[12], 0) << "not interlaced";
    } else if (type == "IDAT") {
      compressed.insert(compressed.end(), data.begin(), data.end());
    }
    at += 12 + length;
  }
  const std::size_t stride = static_cast<std::size_t>(image.width) * 2;
  std::vector<std::uint8_t> raw((stride + 1) * image.height);
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, compressed.data(), compressed.size()), Z_OK);
  std::vector<std::uint8_t> previous(stride, 0);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    std::vector<std::uint8_t> row(raw.begin() + y * (stride + 1) + 1, raw.begin() + (y + 1) * (stride + 1));
    for (std::size_t i = 0; i < stride; ++i) {
      const int left = i >= 2 ? row[i - 2] : 0, up = previous[i], corner = i >= 2 ? previous[i - 2] : 0;
      int add = 0;
      if (filter == 1) add = left;
      else if (filter == 2) add = up;
      else if (filter == 3) add = (left + up) / 2;
      else if (filter == 4) {
        const int p = left + up - corner, pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - corner);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      row[i] = static_cast<std::uint8_t>(row[i] + add);
    }
    image.pixels.insert(image.pixels.end(), row.begin(), row.end());
    previous = row;
  }
  return image;
}

// Pixels whose colour over `panel` differs from the panel by at least half the range.
int visible_over(const GreyAlpha& image, int panel) {
  int count = 0;
  for (std::size_t i = 0; i + 1 < image.pixels.size(); i += 2) {
    const double a = image.pixels[i + 1] / 255.0;
    const double shown = image.pixels[i] * a + panel * (1 - a);
    if (std::abs(shown - panel) >= 128) ++count;
  }
  return count;
}

TEST(TrayIcons, BothIconsShowOnLightAndDarkPanels) {
  struct Case {
    const char* name;
    std::span<const std::uint8_t> png;
  } cases[] = {{"idle", idle_icon_png()}, {"running", running_icon_png()}};
  for (const auto& c : cases) {
    GreyAlpha image = decode(c.png);
    ASSERT_EQ(image.width, 36) << c.name;
    ASSERT_EQ(image.height, 36) << c.name;
    // A twelfth of the icon's area at least (its outline or its body) stands out from either panel.
    for (int panel : {0, 40, 215, 255}) EXPECT_GE(visible_over(image, panel), 36 * 36 / 12) << c.name << " over " << panel;
  }
}

}  // namespace
}  // namespace kavro::tray
