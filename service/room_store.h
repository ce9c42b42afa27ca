// Focus rooms: rooms with their members, rules and leaves, each user's room
// profile (selected room, focus visibility, focus picture) and last presence,
// and the read models built from members' synced focus sessions (attendance,
// ranks, member focus). One remote-procedure entry point; every call takes the
// database lock and writes in one transaction. Any thread.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

#include "database.h"

namespace kavro::service {

class RoomStore {
 public:
  static constexpr int64_t kSizeLimit = 500;  // rooms at this capacity or member count take nobody
  static constexpr int64_t kCreateLimit = 3;
  static constexpr int64_t kJoinLimit = 10;
  static constexpr int64_t kPresenceFreshMs = 120'000;
  // Wrong passwords a user may try on one room per window; then even the right one waits.
  static constexpr int64_t kPasswordTries = 5;
  static constexpr int64_t kPasswordWindowMs = 3'600'000;

  explicit RoomStore(Database& db) : db_(db) {}

  // The address rooms' uploaded pictures are served from ("http://127.0.0.1:8787"); set
  // once before the listener starts. Replies name a picture by address instead of
  // carrying it inline (a directory of rooms would otherwise carry every picture).
  void set_base_url(std::string base) { base_url_ = std::move(base); }

  // The `result` of one method. Mutations answer {ok: true, ...} or
  // {ok: false, message}; queries throw ApiFailure (400 bad arguments or an
  // unknown method, 403 not a member, 404 no such room). Password digests
  // (deliberately slow) are worked out before the database lock is taken.
  nlohmann::json call(const std::string& user_id, const std::string& method, const nlohmann::json& args,
                      int64_t now);

  struct Picture {
    std::string content_type;
    std::string bytes;
  };
  // A room's uploaded picture (PNG, JPEG, GIF or WebP), nullopt for none.
  std::optional<Picture> picture(const std::string& room_id);

 private:
  Database& db_;
  std::string base_url_;
};

}  // namespace kavro::service
