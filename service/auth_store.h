// Accounts, bearer tokens and e-mail codes. Tokens and codes are stored only
// as SHA-256 hashes. Callers hold the database lock for each call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database.h"

namespace kavro::service {

struct User {
  std::string id;
  std::string email;
};

enum class CodeCheck { kOk, kNoCode, kExpired, kTooManyTries, kWrong };

// Who is asking, for the per-caller limits: the remote IPv4 address, or the
// /64 network of an IPv6 one (one machine holds a whole /64).
std::string caller_key(const std::string& remote_addr);

class AuthStore {
 public:
  static constexpr int64_t kCodeLifetimeMs = 10 * 60 * 1000;
  // Per address and window: codes sent, and wrong tries over all of them.
  static constexpr int kMaxCodeTries = 5;
  static constexpr int kMaxCodeSends = 5;
  static constexpr int64_t kCodeWindowMs = 60 * 60 * 1000;
  // Per caller and window: code sends to any addresses. Without it one caller
  // could use up (and so lock) the sends of address after address.
  static constexpr int kMaxCallerSends = 30;
  static constexpr int64_t kTokenLifetimeMs = 30LL * 24 * 3600 * 1000;

  explicit AuthStore(Database& db) : db_(db) {}

  std::optional<User> find_user_by_email(const std::string& email);
  User ensure_user(const std::string& email, int64_t now);
  // Counts a send for `caller` (see caller_key); false when its window's sends
  // are used up (then nothing is sent to any address).
  bool count_caller_send(const std::string& caller, int64_t now);
  // Replaces any earlier code of the address; the wrong tries of the window
  // stay. false (nothing saved) when the window's sends are used up.
  bool save_code(const std::string& email, const std::string& code, int64_t now);
  // A right code is consumed; a wrong one counts a try.
  CodeCheck check_code(const std::string& email, const std::string& code, int64_t now);
  // Returns the plain token; only its hash is kept.
  std::string issue_token(const std::string& user_id, int64_t now);
  std::optional<User> user_for_token(const std::string& token, int64_t now);
  // Removes everything the user synced or stored; the account and its tokens stay.
  void reset_user_data(const std::string& user_id);

 private:
  Database& db_;
};

}  // namespace kavro::service
