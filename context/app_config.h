// The compiled-in application context: identity, the two windows created at
// start-up and the updater settings. Constants only; any thread.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "context/build_settings.h"

namespace kavro::context {

inline constexpr std::string_view kProductName = "卡沃zu";
inline constexpr std::string_view kBinaryName = "kavro_time";
// The release this program is: its version and (below) the key its updates must be signed
// with. Defined in one translation unit, release.cpp, so that the update tests can link
// programs that differ from this one in that unit alone.
extern const std::string_view kVersion;
inline constexpr std::string_view kIdentifier = "com.qorvantil.virodozid.desktop";
inline constexpr std::string_view kDescription = "卡沃zu桌面端";
inline constexpr std::string_view kPlatform = "linux";
inline constexpr std::string_view kArch = KAVRO_ARCH;
inline constexpr std::string_view kUpdaterTarget = "linux";
inline constexpr std::string_view kApiBase = KAVRO_API_BASE;

struct SemanticVersion {
  int major = 0;
  int minor = 0;
  int patch = 0;
};

// "1.20.2" -> {1, 20, 2}; nullopt unless three dot-separated decimal numbers.
constexpr std::optional<SemanticVersion> parse_version(std::string_view text) {
  int parts[3] = {0, 0, 0};
  int index = 0;
  bool digit_seen = false;
  for (char c : text) {
    if (c == '.') {
      if (!digit_seen || index == 2) return std::nullopt;
      ++index;
      digit_seen = false;
    } else if (c >= '0' && c <= '9') {
      parts[index] = parts[index] * 10 + (c - '0');
      if (parts[index] > 99999) return std::nullopt;
      digit_seen = true;
    } else {
      return std::nullopt;
    }
  }
  if (index != 2 || !digit_seen) return std::nullopt;
  return SemanticVersion{parts[0], parts[1], parts[2]};
}

// The numeric version sent to the service: major * 10000 + minor * 100 + patch.
constexpr int version_code(SemanticVersion v) { return v.major * 10000 + v.minor * 100 + v.patch; }

extern const int kVersionCode;

struct Size {
  int width = 0;
  int height = 0;
};

// One window created by the host when the application starts.
struct WindowDefinition {
  std::string_view label;
  std::string_view url;  // relative to kavro://localhost/
  std::string_view title;
  Size size;
  std::optional<Size> min_size;
  bool center = false;
  bool resizable = true;
  bool focused = true;
  bool visible = true;
  bool transparent = false;
  bool decorations = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool shell_handles_file_drop = false;
  // A web process of its own; the other windows share one between them.
  bool own_web_process = false;
};

inline constexpr std::array<WindowDefinition, 2> kWindows = {{
    {.label = "main",
     .url = "index.html",
     .title = kProductName,
     .size = {1280, 820},
     .min_size = Size{1080, 720},
     .center = true,
     .resizable = true,
     .focused = true,
     .visible = true,
     .transparent = false,
     .decorations = true,
     .always_on_top = false,
     .skip_taskbar = false,
     .shell_handles_file_drop = false,
     .own_web_process = true},
    {.label = "tray-panel",
     .url = "index.html?window=tray",
     .title = kProductName,
     .size = {340, 580},
     .min_size = std::nullopt,
     .center = false,
     .resizable = false,
     .focused = false,
     .visible = false,
     .transparent = true,
     .decorations = false,
     .always_on_top = true,
     .skip_taskbar = true,
     .shell_handles_file_drop = true,
     .own_web_process = false},
}};

constexpr const WindowDefinition* find_window(std::string_view label) {
  for (const auto& w : kWindows)
    if (w.label == label) return &w;
  return nullptr;
}

// Updater: one endpoint on the service host; "{{...}}" are filled per check.
inline constexpr std::string_view kUpdateEndpoint =
    KAVRO_UPDATE_HOST "/api/app-update/" KAVRO_UPDATE_FORMAT
    "?current_version_name={{current_version}}&platform={{target}}&arch={{arch}}&client=desktop";
// Base64 of the minisign public-key file, 152 characters (checked at configure time).
extern const std::string_view kUpdatePublicKey;
inline constexpr std::string_view kUpdateInstallMode = "passive";

}  // namespace kavro::context
