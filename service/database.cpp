#include "database.h"

#include <array>

namespace kavro::service {
namespace {

// Numbered migrations: entry i brings the schema from version i to i + 1.
// Never edit an entry once shipped; append a new one.
constexpr std::array<const char*, 8> kMigrations = {
    R"sql(
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  created_at INTEGER NOT NULL,
  last_stamp INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE tokens (
  token_hash TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id),
  expires_at INTEGER NOT NULL
);
CREATE TABLE email_codes (
  email TEXT PRIMARY KEY,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  tries INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE rows (
  user_id TEXT NOT NULL,
  collection TEXT NOT NULL,
  id TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  server_ms INTEGER NOT NULL,
  body TEXT NOT NULL,
  PRIMARY KEY (user_id, collection, id)
) WITHOUT ROWID;
CREATE INDEX rows_by_stamp ON rows (user_id, collection, server_ms);
CREATE TABLE effort_accounts (
  user_id TEXT PRIMARY KEY,
  balance INTEGER NOT NULL DEFAULT 0,
  lifetime_earned INTEGER NOT NULL DEFAULT 0,
  fruit_unlocks TEXT NOT NULL DEFAULT '[]',
  jar_unlocks TEXT NOT NULL DEFAULT '[]',
  selected_fruit_skin TEXT NOT NULL DEFAULT 'default',
  selected_jar_skin TEXT NOT NULL DEFAULT 'GRAY'
);
CREATE TABLE effort_days (
  user_id TEXT NOT NULL,
  day TEXT NOT NULL,
  earned INTEGER NOT NULL,
  PRIMARY KEY (user_id, day)
);
CREATE TABLE settings (
  user_id TEXT NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, key)
);
CREATE TABLE reminders (
  user_id TEXT NOT NULL,
  target_type TEXT NOT NULL,
  target_id TEXT NOT NULL,
  id TEXT NOT NULL,
  title TEXT NOT NULL,
  config TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, target_type, target_id)
);
CREATE TABLE attachments (
  user_id TEXT NOT NULL,
  id TEXT NOT NULL,
  owner_kind TEXT NOT NULL,
  owner_id TEXT NOT NULL,
  name TEXT NOT NULL,
  mime_type TEXT NOT NULL,
  version INTEGER NOT NULL,
  checksum TEXT,
  size INTEGER,
  operation_id TEXT,
  object_key TEXT,
  remote_key TEXT,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, id)
);
)sql",
    R"sql(
CREATE TABLE effort_redemptions (
  user_id TEXT NOT NULL,
  event_uuid TEXT NOT NULL,
  skin_type TEXT NOT NULL,
  skin_id TEXT NOT NULL,
  price INTEGER NOT NULL,
  PRIMARY KEY (user_id, event_uuid)
);
)sql",
    // Sends and wrong tries of e-mail codes count per address and window.
    R"sql(
ALTER TABLE email_codes ADD COLUMN window_start INTEGER NOT NULL DEFAULT 0;
ALTER TABLE email_codes ADD COLUMN sends INTEGER NOT NULL DEFAULT 0;
)sql",
    // Focus rooms with their members, leaves and presence.
    R"sql(
CREATE TABLE rooms (
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL,
  name TEXT NOT NULL UNIQUE,
  avatar TEXT NOT NULL,
  introduction TEXT NOT NULL,
  category INTEGER NOT NULL,
  capacity INTEGER NOT NULL,
  public INTEGER NOT NULL,
  password TEXT,
  invite_code TEXT NOT NULL UNIQUE,
  rules TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE room_members (
  room_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  joined_at INTEGER NOT NULL,
  PRIMARY KEY (room_id, user_id)
);
CREATE INDEX room_members_by_user ON room_members (user_id);
CREATE TABLE room_leaves (
  room_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  day TEXT NOT NULL,
  PRIMARY KEY (room_id, user_id, day)
);
CREATE TABLE room_profiles (
  user_id TEXT PRIMARY KEY,
  selected_room TEXT,
  share_focus INTEGER NOT NULL DEFAULT 1,
  focus_image_type INTEGER NOT NULL DEFAULT 0,
  presence TEXT,
  presence_at INTEGER NOT NULL DEFAULT 0
);
)sql",
    // Wrong room passwords count per user and room and window.
    R"sql(
CREATE TABLE room_password_tries (
  room_id TEXT NOT NULL,
  user_id TEXT NOT NULL,
  window_start INTEGER NOT NULL,
  wrong INTEGER NOT NULL,
  PRIMARY KEY (room_id, user_id)
);
)sql",
    // The wall time of each focus session that earned effort: it earns once.
    R"sql(
CREATE TABLE effort_spans (
  user_id TEXT NOT NULL,
  id TEXT NOT NULL,
  start_ms INTEGER NOT NULL,
  end_ms INTEGER NOT NULL,
  PRIMARY KEY (user_id, id)
);
CREATE INDEX effort_spans_by_end ON effort_spans (user_id, end_ms);
)sql",
    // Code sends count per caller (network address) too, not only per e-mail address.
    R"sql(
CREATE TABLE code_callers (
  caller TEXT PRIMARY KEY,
  window_start INTEGER NOT NULL,
  sends INTEGER NOT NULL
);
)sql",
    // The message centre: announcements with read marks per account, feedback threads.
    R"sql(
CREATE TABLE announcements (
  id TEXT PRIMARY KEY,
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  images TEXT NOT NULL,
  link_url TEXT,
  popup INTEGER NOT NULL,
  published_at INTEGER NOT NULL
);
CREATE TABLE announcement_reads (
  user_id TEXT NOT NULL,
  announcement_id TEXT NOT NULL,
  PRIMARY KEY (user_id, announcement_id)
);
CREATE TABLE feedback (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  contact TEXT,
  content TEXT NOT NULL,
  images TEXT NOT NULL,
  log_url TEXT,
  created_at INTEGER NOT NULL
);
CREATE INDEX feedback_by_user ON feedback (user_id, created_at);
CREATE TABLE feedback_messages (
  id TEXT PRIMARY KEY,
  feedback_id TEXT NOT NULL,
  sender_type TEXT NOT NULL,
  content TEXT NOT NULL,
  images TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  is_read INTEGER NOT NULL
);
CREATE INDEX feedback_messages_by_thread ON feedback_messages (feedback_id, created_at);
)sql",
};

}  // namespace

// The length is passed along, so the view need not end in a zero byte. Only the first statement of
// the text is compiled; several at once belong in Database::exec. On an error SQLite leaves stmt_
// null, so the throw leaks nothing although the destructor will not run.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
    throw DatabaseError(sqlite3_errmsg(db));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// Parameters count from 1, whereas the columns in int_at, text_at and is_null count from 0.
Statement& Statement::bind(int index, int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may be gone by the time
  // step() runs.
  sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::bind_null(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

// True means a row is ready to be read, false that the statement has finished, which is also the
// normal result of an INSERT or UPDATE without RETURNING. Anything else throws, including a broken
// constraint or a lock still held after the busy timeout.
bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DatabaseError(sqlite3_errmsg(db_));
}

// sqlite3_reset alone keeps the old bindings. Clearing them makes a parameter that is not bound
// again NULL instead of a value left from the previous run.
void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

// NULL reads as 0; is_null tells the two apart.
int64_t Statement::int_at(int col) const { return sqlite3_column_int64(stmt_, col); }

// The text is fetched before its byte count, because fetching may convert the value and the count
// must be that of the converted form. The result is copied since SQLite's pointer does not outlive
// the next step. NULL becomes an empty string.
std::string Statement::text_at(int col) const {
  const auto* p = sqlite3_column_text(stmt_, col);
  return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(stmt_, col)) : std::string();
}

// Ask this before text_at or int_at on the same column: SQLite leaves the type undefined once a
// read has converted the value.
bool Statement::is_null(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

Result<std::unique_ptr<Database>> Database::open(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  // NOMUTEX switches off SQLite's own locking of the connection, so two threads must not use it at
  // the same time; the callers' database lock provides for that.
  const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the message and must be closed. The
    // text is copied before the close, and closing a null handle does nothing.
    std::string why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    sqlite3_close(raw);
    return fail("cannot open database " + file.string() + ": " + why);
  }
  // From here on the object owns the handle, so each early return below closes it too.
  std::unique_ptr<Database> db(new Database(raw));
  try {
    // Waits up to five seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(raw, 5000);
    // WAL plus FULL sync: a reply is sent only after its rows are durable.
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=FULL");
    db->exec("PRAGMA foreign_keys=ON");
    if (auto r = db->migrate(); !r) return std::unexpected(r.error());
  } catch (const DatabaseError& e) {
    return fail("cannot open database " + file.string() + ": " + e.what());
  }
  return db;
}

// Statements must be destroyed before this runs: sqlite3_close refuses to close a connection that
// still has unfinalized ones.
Database::~Database() { sqlite3_close(db_); }

// Runs all statements in the text one after another, as the migrations need, and discards result
// rows. The copy into a std::string supplies the ending zero byte that sqlite3_exec expects.
void Database::exec(std::string_view sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    // The message belongs to SQLite's allocator, so it is copied first and then released before
    // the throw.
    std::string why = err ? err : "unknown";
    sqlite3_free(err);
    throw DatabaseError(why);
  }
}

// A new file has user_version 0 and gets all the entries; a file at 6 gets entries 6 and 7 and
// ends at 8. Steps already committed stay when a later one fails, and the next open resumes at the
// failed one.
Result<void> Database::migrate() {
  Statement version(db_, "PRAGMA user_version");
  version.step();
  const int64_t current = version.int_at(0);
  // A higher number means the file was written with migrations this program does not know, so it
  // is refused before anything is changed.
  if (current > static_cast<int64_t>(kMigrations.size()))
    return fail("database schema " + std::to_string(current) + " is newer than this service");
  for (auto v = current; v < static_cast<int64_t>(kMigrations.size()); ++v) {
    Transaction tx(*this);
    exec(kMigrations[v]);
    exec("PRAGMA user_version=" + std::to_string(v + 1));
    tx.commit();
  }
  return {};
}

}  // namespace kavro::service
