// The release this program is. The update tests compile this file again with their own
// KAVRO_RELEASE_VERSION and KAVRO_RELEASE_PUBKEY into programs of their own; the program
// itself takes the build's settings.
#include "context/app_config.h"

#ifndef KAVRO_RELEASE_VERSION
#define KAVRO_RELEASE_VERSION KAVRO_VERSION
#define KAVRO_RELEASE_PUBKEY KAVRO_UPDATE_PUBKEY
#endif

namespace kavro::context {
namespace {
constexpr std::string_view kVersionText = KAVRO_RELEASE_VERSION;
constexpr std::string_view kKeyText = KAVRO_RELEASE_PUBKEY;
static_assert(parse_version(kVersionText).has_value(), "the version must be three numbers: 1.20.2");
static_assert(kKeyText.size() == 152, "the key must be the Base64 of a minisign public-key file");
}  // namespace

constinit const std::string_view kVersion = kVersionText;
constinit const int kVersionCode = version_code(*parse_version(kVersionText));
constinit const std::string_view kUpdatePublicKey = kKeyText;

}  // namespace kavro::context
