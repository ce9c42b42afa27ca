/*
 * Keeps the sign-in state in the database: users, one current code per e-mail address, send counts
 * per caller, and bearer tokens. Codes and tokens are stored as SHA-256 hashes, and issue_token's
 * return value is where the caller gets the plain token. A login runs save_code, check_code,
 * ensure_user and issue_token in that order, and user_for_token later turns the token back into a
 * user. Time comes in as now, and none of the methods takes the database lock, so callers that
 * need several calls to act as one must hold it.
 */
#include "auth_store.h"

#include <arpa/inet.h>

#include "crypto.h"

namespace kavro::service {

// The key under which sends are counted. IPv6 addresses are cut to their first 64 bits, so a
// caller cannot get a new count by changing the lower half. Text that does not parse as IPv6, such
// as plain IPv4, is returned unchanged.
std::string caller_key(const std::string& remote_addr) {
  in6_addr v6{};
  if (inet_pton(AF_INET6, remote_addr.c_str(), &v6) != 1) return remote_addr;
  // Must come before the zeroing: a mapped IPv4 address sits in the last four bytes, and clearing
  // them would put all such callers under one key.
  if (IN6_IS_ADDR_V4MAPPED(&v6)) return remote_addr.substr(remote_addr.rfind(':') + 1);
  for (int i = 8; i < 16; ++i) v6.s6_addr[i] = 0;
  char text[INET6_ADDRSTRLEN];
  return std::string(inet_ntop(AF_INET6, &v6, text, sizeof text)) + "/64";
}

bool AuthStore::count_caller_send(const std::string& caller, int64_t now) {
  auto find = db_.prepare("SELECT window_start, sends FROM code_callers WHERE caller = ?");
  find.bind(1, caller);
  // The window is fixed at its first send and later sends do not extend it. With no row, step() is
  // false and int_at is not reached.
  const bool same_window = find.step() && now < find.int_at(0) + kCodeWindowMs;
  if (same_window && find.int_at(1) >= kMaxCallerSends) return false;
  auto st = db_.prepare(
      "INSERT INTO code_callers (caller, window_start, sends) VALUES (?, ?, 1) ON CONFLICT(caller) DO UPDATE SET "
      "sends = CASE WHEN ? THEN sends + 1 ELSE 1 END, "
      "window_start = CASE WHEN ? THEN window_start ELSE excluded.window_start END");
  st.bind(1, caller).bind(2, now).bind(3, int64_t{same_window}).bind(4, int64_t{same_window});
  st.step();
  return true;
}

std::optional<User> AuthStore::find_user_by_email(const std::string& email) {
  auto st = db_.prepare("SELECT id, email FROM users WHERE email = ?");
  st.bind(1, email);
  if (!st.step()) return std::nullopt;
  return User{st.text_at(0), st.text_at(1)};
}

User AuthStore::ensure_user(const std::string& email, int64_t now) {
  if (auto u = find_user_by_email(email)) return *u;
  User user{"u" + random_hex(8), email};
  auto st = db_.prepare("INSERT INTO users (id, email, created_at) VALUES (?, ?, ?)");
  st.bind(1, user.id).bind(2, email).bind(3, now);
  st.step();
  return user;
}

// Returns false at the send limit without writing, so the code sent before stays valid. Within a
// window a new code keeps the old tries: after three wrong guesses, asking again leaves two of
// five.
bool AuthStore::save_code(const std::string& email, const std::string& code, int64_t now) {
  auto find = db_.prepare("SELECT window_start, sends FROM email_codes WHERE email = ?");
  find.bind(1, email);
  const bool same_window = find.step() && now < find.int_at(0) + kCodeWindowMs;
  if (same_window && find.int_at(1) >= kMaxCodeSends) return false;
  // A new window starts with no sends and no wrong tries.
  auto st = db_.prepare(
      "INSERT INTO email_codes (email, code_hash, expires_at, tries, window_start, sends) VALUES (?, ?, ?, 0, ?, 1) "
      "ON CONFLICT(email) DO UPDATE SET code_hash = excluded.code_hash, expires_at = excluded.expires_at, "
      "tries = CASE WHEN ? THEN tries ELSE 0 END, "
      "window_start = CASE WHEN ? THEN window_start ELSE excluded.window_start END, "
      "sends = CASE WHEN ? THEN sends + 1 ELSE 1 END");
  // The address is part of the hash, so equal codes for two addresses are stored differently.
  st.bind(1, email).bind(2, sha256_hex(email + ":" + code)).bind(3, now + kCodeLifetimeMs).bind(4, now);
  st.bind(5, int64_t{same_window}).bind(6, int64_t{same_window}).bind(7, int64_t{same_window});
  st.step();
  return true;
}

CodeCheck AuthStore::check_code(const std::string& email, const std::string& code, int64_t now) {
  auto st = db_.prepare("SELECT code_hash, expires_at, tries FROM email_codes WHERE email = ?");
  st.bind(1, email);
  if (!st.step()) return CodeCheck::kNoCode;
  const std::string hash = st.text_at(0);
  const int64_t expires_at = st.int_at(1);
  const int64_t tries = st.int_at(2);
  // Expiry is tested before the tries, so a locked code that is past its lifetime reads as
  // kExpired.
  if (now >= expires_at) return CodeCheck::kExpired;
  if (tries >= kMaxCodeTries) return CodeCheck::kTooManyTries;
  if (!equal_secret(hash, sha256_hex(email + ":" + code))) {
    auto up = db_.prepare("UPDATE email_codes SET tries = tries + 1 WHERE email = ?");
    up.bind(1, email);
    up.step();
    // tries is the value read before the update. With a limit of five, a wrong code at 4 stores 5
    // and already reports kTooManyTries.
    return tries + 1 >= kMaxCodeTries ? CodeCheck::kTooManyTries : CodeCheck::kWrong;
  }
  auto del = db_.prepare("DELETE FROM email_codes WHERE email = ?");
  del.bind(1, email);
  del.step();
  return CodeCheck::kOk;
}

std::string AuthStore::issue_token(const std::string& user_id, int64_t now) {
  const std::string token = random_hex(32);
  auto st = db_.prepare("INSERT INTO tokens (token_hash, user_id, expires_at) VALUES (?, ?, ?)");
  st.bind(1, sha256_hex(token)).bind(2, user_id).bind(3, now + kTokenLifetimeMs);
  st.step();
  // Clears expired tokens of all users at each sign-in. The bound matches user_for_token, which
  // accepts expires_at > now.
  auto purge = db_.prepare("DELETE FROM tokens WHERE expires_at <= ?");
  purge.bind(1, now);
  purge.step();
  return token;
}

std::optional<User> AuthStore::user_for_token(const std::string& token, int64_t now) {
  if (token.empty()) return std::nullopt;
  auto st = db_.prepare(
      "SELECT users.id, users.email FROM tokens JOIN users ON users.id = tokens.user_id "
      "WHERE tokens.token_hash = ? AND tokens.expires_at > ?");
  st.bind(1, sha256_hex(token)).bind(2, now);
  if (!st.step()) return std::nullopt;
  return User{st.text_at(0), st.text_at(1)};
}

// Empties the user's data tables in one transaction. The users and tokens rows stay, so the
// account remains signed in.
void AuthStore::reset_user_data(const std::string& user_id) {
  Transaction tx(db_);
  for (const char* table : {"rows", "effort_accounts", "effort_days", "effort_spans", "effort_redemptions", "settings",
                            "reminders", "attachments"}) {
    // A placeholder cannot stand for a table name, so the name is joined in from the fixed list
    // above.
    auto st = db_.prepare(std::string("DELETE FROM ") + table + " WHERE user_id = ?");
    st.bind(1, user_id);
    st.step();
  }
  tx.commit();
}

}  // namespace kavro::service
