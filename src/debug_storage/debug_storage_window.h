// The storage debug viewer's own window, created on demand by
// debug_storage_open. Constant; any thread.
#pragma once

#include "context/app_config.h"

namespace kavro::debug_storage {

// Everything not given here keeps the shell's default for a new window.
inline constexpr context::WindowDefinition kDebugStorageWindow = {
    .label = "debug-storage",
    .url = "index.html?window=debug-storage",
    .title = "存储数据调试",
    .size = {1100, 760},
    .min_size = context::Size{640, 420},
};

}  // namespace kavro::debug_storage
