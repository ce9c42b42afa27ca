// QR sign-in sessions, kept in memory (they live five minutes). The confirm page
// the code points to moves a session on (opened: scanned; e-mail code checked:
// confirmed), and so do the test hooks. Thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace kavro::service {

struct QrSession {
  std::string status = "pending";  // pending, scanned, confirmed, expired, failed
  std::string email;               // the account a confirmation signs in
  int64_t expires_at = 0;
  bool consumed = false;           // the token of a confirmation is handed out once
};

class QrSessions {
 public:
  static constexpr int64_t kLifetimeMs = 5 * 60 * 1000;

  std::string create(int64_t now);
  // The session as seen at `now` (expired once its time ran out).
  std::optional<QrSession> get(const std::string& id, int64_t now);
  // As get(), and a confirmed session is consumed by this call: of several
  // concurrent polls one sees "confirmed", the others "expired".
  std::optional<QrSession> claim(const std::string& id, int64_t now);
  // false when there is no such session or the status is unknown.
  bool advance(const std::string& id, const std::string& status, const std::string& email, int64_t now);
  // The confirm page was opened: a pending session becomes scanned. Returns the
  // session as seen at `now` (nullopt when unknown).
  std::optional<QrSession> mark_scanned(const std::string& id, int64_t now);
  // Confirms a pending or scanned session that has not run out for `email`;
  // false otherwise (expired, failed, already confirmed or unknown).
  bool confirm(const std::string& id, const std::string& email, int64_t now);
  // The id of the session made last (empty before the first), for the test hooks: a test
  // driving a real window cannot read the id the window received.
  std::string latest();

 private:
  std::mutex mutex_;
  std::map<std::string, QrSession> sessions_;
  std::string latest_;
};

}  // namespace kavro::service
