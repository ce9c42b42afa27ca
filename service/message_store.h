// The message centre's data: announcements (for everyone, read marks per account),
// feedback threads per account with the support side's replies, and the temporary
// object-storage credentials that feedback uploads are signed with. Each call takes
// the database lock; the credentials live in memory under their own mutex.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "database.h"

namespace kavro::service {

struct UploadCredential {
  std::string secret_id, secret_key, session_token, user_id;
  int64_t expires_s = 0;
};

class MessageStore {
 public:
  static constexpr int kMaxImages = 4;
  static constexpr size_t kMaxText = 1000;
  static constexpr size_t kMaxContact = 100;
  static constexpr int64_t kCredentialSeconds = 1800;

  explicit MessageStore(Database& db) : db_(db) {}

  nlohmann::json unread(const std::string& user_id);
  nlohmann::json list(const std::string& user_id);
  void read_all(const std::string& user_id);
  // The newest announcement marked to pop up that the account has not read; null when none.
  nlohmann::json popup(const std::string& user_id);
  std::optional<nlohmann::json> announcement(const std::string& id);
  void mark_announcements_read(const std::string& user_id, const nlohmann::json& ids);

  nlohmann::json feedback_list(const std::string& user_id);
  // The account's own thread (replies become read); nullopt for another account's or an unknown id.
  std::optional<nlohmann::json> thread(const std::string& user_id, const std::string& feedback_id);
  // kUnknown for another account's or an unknown thread; kWaiting until the support side has answered.
  enum class Reply { kAdded, kUnknown, kWaiting };
  Reply add_user_message(const std::string& user_id, const std::string& feedback_id, const std::string& content,
                         const nlohmann::json& images, int64_t now);
  std::string create_feedback(const std::string& user_id, const nlohmann::json& contact, const std::string& content,
                              const nlohmann::json& images, const nlohmann::json& log_url, int64_t now);

  // Test hooks: an announcement, and a reply from the support side.
  std::string add_announcement(const nlohmann::json& body, int64_t now);
  // Replies to the thread, or to the account's newest one when `feedback_id` is empty; nullopt when none.
  std::optional<std::string> add_support_reply(const std::string& user_id, const std::string& feedback_id,
                                               const std::string& content, int64_t now);

  UploadCredential issue_credential(const std::string& user_id, int64_t now_s);
  std::optional<UploadCredential> credential(const std::string& secret_id, int64_t now_s);

 private:
  Database& db_;
  std::mutex credentials_mutex_;
  std::map<std::string, UploadCredential> credentials_;
};

// Code points of UTF-8 text (what the client's character limits count, at most).
size_t text_length(const std::string& text);

}  // namespace kavro::service
