// A small QR code encoder for the sign-in picture: byte mode, error correction
// level L, versions 1 to 5 (up to 106 bytes), the mask chosen by the usual
// penalty rules. Pure; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavro::service {

// Row-major modules, true = dark; size 17 + 4 * version. Empty when the text
// is longer than version 5 holds.
std::vector<std::vector<bool>> qr_modules(std::string_view text);

// The error-correction codewords of `data` (QR's Reed-Solomon code over GF(256)).
std::vector<uint8_t> reed_solomon_remainder(const std::vector<uint8_t>& data, int degree);

// The modules as an SVG picture with a quiet zone of four modules.
std::string qr_svg(const std::vector<std::vector<bool>>& modules, int scale = 6);

}  // namespace kavro::service
