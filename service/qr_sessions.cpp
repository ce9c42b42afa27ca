/*
 * Keeps sign-in sessions in a map and moves them through their states, with every method holding
 * the one mutex for its whole run. Running out of time is not written back: get, claim and
 * mark_scanned work it out from the clock and report it in the copy they return.
 */
#include "qr_sessions.h"

#include "crypto.h"

namespace kavro::service {

std::string QrSessions::create(int64_t now) {
  std::lock_guard lock(mutex_);
  // Sessions stay for one more lifetime after expiry, so a late poll still gets "expired" instead
  // of no session at all.
  std::erase_if(sessions_, [now](const auto& kv) { return kv.second.expires_at + kLifetimeMs < now; });
  std::string id = random_hex(16);
  QrSession session;
  session.expires_at = now + kLifetimeMs;
  sessions_[id] = session;
  latest_ = id;
  return id;
}

std::optional<QrSession> QrSessions::get(const std::string& id, int64_t now) {
  std::lock_guard lock(mutex_);
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return std::nullopt;
  QrSession s = it->second;
  // A failed session keeps its status after its time is up, but a consumed one reads as expired
  // whatever its status.
  if (s.consumed || (now >= s.expires_at && s.status != "failed")) s.status = "expired";
  return s;
}

std::optional<QrSession> QrSessions::claim(const std::string& id, int64_t now) {
  std::lock_guard lock(mutex_);
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return std::nullopt;
  QrSession s = it->second;
  if (s.consumed || (now >= s.expires_at && s.status != "failed")) s.status = "expired";
  // Only the stored session is marked; the copy made earlier still says "confirmed", so this
  // caller alone sees it.
  if (s.status == "confirmed") it->second.consumed = true;
  return s;
}

bool QrSessions::advance(const std::string& id, const std::string& status, const std::string& email, int64_t now) {
  if (status != "pending" && status != "scanned" && status != "confirmed" && status != "expired" &&
      status != "failed")
    return false;
  std::lock_guard lock(mutex_);
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return false;
  it->second.status = status;
  // Moving the deadline makes the expiry last: confirm refuses the session from now on, even if
  // its status is set back to pending.
  if (status == "expired") it->second.expires_at = now;
  if (status == "confirmed") it->second.email = email;
  return true;
}

std::optional<QrSession> QrSessions::mark_scanned(const std::string& id, int64_t now) {
  std::lock_guard lock(mutex_);
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return std::nullopt;
  QrSession& s = it->second;
  const bool live = !s.consumed && now < s.expires_at;
  if (live && s.status == "pending") s.status = "scanned";
  QrSession seen = s;
  if (!live && seen.status != "failed") seen.status = "expired";
  return seen;
}

bool QrSessions::confirm(const std::string& id, const std::string& email, int64_t now) {
  std::lock_guard lock(mutex_);
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return false;
  QrSession& s = it->second;
  // A second confirmation is refused here, so the first e-mail stays.
  if (s.consumed || now >= s.expires_at || (s.status != "pending" && s.status != "scanned")) return false;
  s.status = "confirmed";
  s.email = email;
  return true;
}

std::string QrSessions::latest() {
  std::lock_guard lock(mutex_);
  return latest_;
}

}  // namespace kavro::service
