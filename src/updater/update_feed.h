// The update feed the updater asks (configured endpoint, our own JSON) and the
// rules for what it may offer: a newer version, a package URL on the feed's
// own origin, https only except a loopback address. Pure; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "lib/core/error.h"
#include "lib/core/semver.h"

namespace kavro::updater {

struct UpdateOffer {
  std::string version;
  std::string notes;
  std::string url;        // where the package is downloaded from
  std::string signature;  // the .minisig text the package must verify against
  nlohmann::json raw;     // the feed's record (title, notes, is_force_update)
};

// scheme://host[:port] of an http(s) URL, lower-cased; nullopt when it is not one.
std::optional<std::string> url_origin(std::string_view url);

// True for https, and for http on 127.0.0.0/8, localhost or [::1] (tests, the local service).
bool allowed_update_url(std::string_view url);

// Reads the feed's answer: nullopt for "no update" (204, or a version not above
// `current`); an error (English, as the shell's own messages) for anything malformed.
Result<std::optional<UpdateOffer>> parse_update_feed(int status, std::string_view body, std::string_view current,
                                                     std::string_view endpoint);

// The endpoint with {{current_version}}, {{target}} and {{arch}} filled in.
std::string fill_endpoint(std::string_view endpoint, std::string_view version, std::string_view target,
                          std::string_view arch);

}  // namespace kavro::updater
