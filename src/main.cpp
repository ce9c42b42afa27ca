// kavro_time: the desktop host. Start-up lives in src/lib/startup once the
// shell exists; until then the binary only reports what it is.
#include <cstdio>
#include <cstring>

#include "app_config.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%.*s %.*s\n", static_cast<int>(kavro::context::kBinaryName.size()),
                  kavro::context::kBinaryName.data(), static_cast<int>(kavro::context::kVersion.size()),
                  kavro::context::kVersion.data());
      return 0;
    }
  }
  return 0;
}
