// Test-only: signs bytes in minisign's formats with a key made for the test,
// so that every fault (another key, a changed byte, a changed comment) can be
// built on purpose. One test thread.
#pragma once

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

namespace kavro::updater {

inline std::string b64(const std::string& bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

// A signer that writes minisign's formats, so each fault can be built on purpose.
struct Signer {
  uint8_t pk[crypto_sign_PUBLICKEYBYTES];
  uint8_t sk[crypto_sign_SECRETKEYBYTES];
  std::string key_id;
  explicit Signer(char id) : key_id(8, id) {
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(pk, sk);
  }
  // The configured form: Base64 of the whole public-key file.
  std::string public_key_config() const {
    const std::string line = b64("Ed" + key_id + std::string(reinterpret_cast<const char*>(pk), sizeof pk));
    return b64("untrusted comment: minisign public key\n" + line + "\n");
  }
  std::string sign(const std::string& bytes, bool prehash = true, const std::string& trusted = "timestamp:1 file:p") const {
    std::string message = bytes;
    if (prehash) {
      uint8_t digest[crypto_generichash_BYTES_MAX];
      crypto_generichash(digest, sizeof digest, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr, 0);
      message.assign(reinterpret_cast<const char*>(digest), sizeof digest);
    }
    uint8_t sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const uint8_t*>(message.data()), message.size(), sk);
    const std::string sig_text(reinterpret_cast<const char*>(sig), sizeof sig);
    const std::string global_message = sig_text + trusted;
    uint8_t global[crypto_sign_BYTES];
    crypto_sign_detached(global, nullptr, reinterpret_cast<const uint8_t*>(global_message.data()), global_message.size(), sk);
    return "untrusted comment: signature from minisign secret key\n" +
           b64(std::string(prehash ? "ED" : "Ed") + key_id + sig_text) + "\ntrusted comment: " + trusted + "\n" +
           b64(std::string(reinterpret_cast<const char*>(global), sizeof global)) + "\n";
  }
};

}  // namespace kavro::updater
