// The service's SQLite connection: WAL mode, numbered migrations applied at
// open, prepared statements and transactions. One connection, guarded by one
// mutex that callers hold for a whole unit of work (this is also the per-user
// lock of the sync rules). Any thread, while holding `lock()`.
#pragma once

#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "lib/core/error.h"

namespace kavro::service {

class Database;

// A mutex that hands itself to waiters in arrival order. A plain mutex lets a
// thread that unlocks and locks again at once (an upload between its batches)
// keep it while others wait on.
class FairMutex {
 public:
  void lock() {
    std::unique_lock guard(mutex_);
    const uint64_t ticket = next_++;
    turn_.wait(guard, [&] { return serving_ == ticket; });
  }
  void unlock() {
    {
      std::lock_guard guard(mutex_);
      ++serving_;
    }
    turn_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable turn_;
  uint64_t next_ = 0, serving_ = 0;
};

// A prepared statement; bind with 1-based indexes, step until it returns false.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, int64_t value);
  Statement& bind(int index, std::string_view value);
  Statement& bind_null(int index);
  // True while a row is available; throws DatabaseError on failure.
  bool step();
  void reset();
  int64_t int_at(int col) const;
  std::string text_at(int col) const;
  bool is_null(int col) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Raised by statements; caught at the route boundary and answered with 500.
struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Database {
 public:
  static Result<std::unique_ptr<Database>> open(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  std::unique_lock<FairMutex> lock() { return std::unique_lock<FairMutex>(mutex_); }
  Statement prepare(std::string_view sql) { return Statement(db_, sql); }
  void exec(std::string_view sql);
  int64_t changes() const { return sqlite3_changes64(db_); }

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  Result<void> migrate();

  sqlite3* db_;
  FairMutex mutex_;
};

// Commits at `commit()`, rolls back when left without it.
class Transaction {
 public:
  explicit Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) {
      try {
        db_.exec("ROLLBACK");
      } catch (...) {
      }
    }
  }
  void commit() {
    db_.exec("COMMIT");
    done_ = true;
  }

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace kavro::service
