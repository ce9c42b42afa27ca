// Checks minisign (Ed25519) signatures of update packages with libsodium: the
// public key is the program's configuration, never something a feed sends.
// Both signature kinds are read: "ED" (the file's BLAKE2b-512, minisign's
// default) and the legacy "Ed" (the bytes themselves). Pure; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "lib/core/error.h"

namespace kavro::updater {

struct MinisignKey {
  std::array<uint8_t, 8> key_id{};
  std::array<uint8_t, 32> key{};
};

// The key from the Base64 of a minisign public-key file (as configured), or
// from the key line alone ("RW..." , as minisign prints it).
Result<MinisignKey> parse_minisign_key(std::string_view text);

// Verifies `signature` (the text of a .minisig file) over the file at `path`,
// including the trusted comment's global signature. Any doubt fails.
Result<void> verify_minisign_file(const MinisignKey& key, std::string_view signature,
                                  const std::filesystem::path& path);

// The messages the page shows (the update client passes them through).
inline constexpr std::string_view kBadSignature = "安装包签名校验失败，已拒绝安装";
inline constexpr std::string_view kMalformedSignature = "安装包签名格式无效，已拒绝安装";
inline constexpr std::string_view kUnsigned = "安装包没有签名，已拒绝安装";
inline constexpr std::string_view kWrongKey = "安装包不是用本程序的发布密钥签名的，已拒绝安装";

}  // namespace kavro::updater
