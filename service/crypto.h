// Secrets and digests of the service: random tokens and codes, hashes for
// storing them, MD5 of stored objects, HMAC signatures of object URLs, and the
// self-signed certificate of the HTTPS listener. Stateless; any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lib/core/error.h"

namespace kavro::service {

std::string random_hex(size_t bytes);
// Uniform decimal code of the given number of digits ("042917").
std::string random_digits(int digits);
std::string sha256_hex(std::string_view data);
std::string md5_hex(std::string_view data);
std::string hmac_sha256_hex(std::string_view key, std::string_view data);
// SHA-1 and HMAC-SHA1: the object-storage request signature of feedback uploads needs them.
std::string sha1_hex(std::string_view data);
std::string hmac_sha1_hex(std::string_view key, std::string_view data);
// Comparison whose time does not depend on where the texts differ.
bool equal_secret(std::string_view a, std::string_view b);
std::string base64(std::string_view data);
// The bytes of standard base64 text (padding required); nullopt when it is not that.
std::optional<std::string> base64_decode(std::string_view text);

// Creates cert.pem and key.pem (0600) for 127.0.0.1 and localhost in `dir`
// unless both exist already.
Result<void> ensure_self_signed_certificate(const std::filesystem::path& cert,
                                            const std::filesystem::path& key);

}  // namespace kavro::service
