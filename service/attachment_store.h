// Attachment records of each user and the three-step apply protocol
// (register, reserve an upload, commit after checking the stored object).
// Each call takes the database lock.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "database.h"
#include "lib/core/error.h"
#include "object_store.h"

namespace kavro::service {

class AttachmentStore {
 public:
  static constexpr int64_t kUploadUrlLifetimeMs = 15 * 60 * 1000;
  static constexpr int64_t kDownloadUrlLifetimeMs = 60 * 60 * 1000;

  AttachmentStore(Database& db, ObjectStore& objects) : db_(db), objects_(objects) {}

  // The reply data of one apply step; an error is answered 400 with its text.
  Result<nlohmann::json> apply(const std::string& user_id, const nlohmann::json& body, int64_t now);
  // Signed download URL of a committed attachment, nullopt when there is none.
  std::optional<std::string> download_url(const std::string& user_id, const std::string& id, int64_t now);

 private:
  Database& db_;
  ObjectStore& objects_;
};

}  // namespace kavro::service
