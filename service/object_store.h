// Attachment bytes on disk under <data>/objects, reached over the HTTPS
// listener through URLs signed with the service's own key and an expiry.
// Thread-safe after `set_base_url` (called once the listener is bound).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "lib/core/error.h"

namespace kavro::service {

class ObjectStore {
 public:
  static constexpr int64_t kMaxObjectBytes = 20 * 1024 * 1024;

  ObjectStore(std::filesystem::path dir, std::string signing_key);

  void set_base_url(std::string base) { base_url_ = std::move(base); }
  const std::string& base_url() const { return base_url_; }
  // "https://127.0.0.1:port/objects/<key>?expires=<ms>&signature=<hex>"
  std::string signed_url(const std::string& method, const std::string& key, int64_t expires_ms) const;
  bool verify(const std::string& method, const std::string& key, const std::string& expires,
              const std::string& signature, int64_t now) const;

  static bool valid_key(const std::string& key);
  Result<void> write(const std::string& key, const std::string& bytes);
  std::optional<std::string> read(const std::string& key) const;

 private:
  std::filesystem::path dir_;
  std::string signing_key_;
  std::string base_url_;
};

}  // namespace kavro::service
