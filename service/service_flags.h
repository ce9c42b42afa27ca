// Command-line flags of kavro_service. Pure parsing; main thread.
#pragma once

#include <string>
#include <vector>

#include "lib/core/error.h"
#include "service_context.h"

namespace kavro::service {

struct ParsedFlags {
  ServiceOptions options;
  bool help = false;
};

// `env_data_home` is $XDG_DATA_HOME, `home` is $HOME (either may be empty).
Result<ParsedFlags> parse_flags(const std::vector<std::string>& args, const std::string& env_data_home,
                                const std::string& home, const std::string& default_web_dir);

extern const char* const kUsage;

}  // namespace kavro::service
