/*
 * Keeps announcements, read marks and feedback threads in SQLite tables and turns them into the
 * JSON of the message centre; upload credentials live only in memory, under their own mutex.
 * Methods that use the tables hold the database lock while their statements run. Whether a thread
 * is answered is not stored but follows from the sender of its newest message, and the list, the
 * thread view and the follow-up check share that rule. An announcement is read once a row links it
 * to the user, a support reply once its own flag is set.
 */
#include "message_store.h"

#include <algorithm>
#include <vector>

#include "clock.h"
#include "crypto.h"

namespace kavro::service {

using nlohmann::json;

namespace {

// Counted in code points, not bytes, since it is passed to head().
constexpr size_t kSummary = 80;

// The first `count` code points of UTF-8 text.
std::string head(const std::string& text, size_t count) {
  // The lead byte tells how long a character is, so the cut never splits one. With `count` 2,
  // "反馈有" stops at byte 6 of 9 and gives "反馈…", while text of exactly `count` characters comes
  // back without the ellipsis. A sequence cut short at the end may carry `i` past the size, and
  // then the whole text is returned.
  size_t i = 0, seen = 0;
  while (i < text.size() && seen < count) {
    const auto c = static_cast<unsigned char>(text[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++seen;
  }
  return i < text.size() ? text.substr(0, i) + "…" : text;
}

// Parsing without exceptions gives a discarded value for bad text. That is not an array, so one
// unreadable column becomes an empty list and does not fail the whole reply.
json images_of(const std::string& stored) {
  json parsed = json::parse(stored, nullptr, false);
  return parsed.is_array() ? parsed : json::array();
}

std::string status_label(bool replied) { return replied ? "已回复" : "待回复"; }

}  // namespace

// Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continuation bytes
// have. "字" is E5 AD 97: the first byte counts, the other two do not, so the length is 1.
size_t text_length(const std::string& text) {
  size_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

json MessageStore::unread(const std::string& user_id) {
  auto lock = db_.lock();
  // Unread means that no mark exists, so a new account starts with all earlier announcements
  // unread. COUNT gives exactly one row even for empty tables, so the result of step needs no
  // test.
  auto a = db_.prepare(
      "SELECT COUNT(*) FROM announcements a WHERE NOT EXISTS "
      "(SELECT 1 FROM announcement_reads r WHERE r.user_id = ? AND r.announcement_id = a.id)");
  a.bind(1, user_id);
  a.step();
  // Support replies keep the read flag on the message itself, as a thread has one reader. The join
  // limits the count to the user's own feedback.
  auto f = db_.prepare(
      "SELECT COUNT(*) FROM feedback_messages m JOIN feedback f ON f.id = m.feedback_id "
      "WHERE f.user_id = ? AND m.sender_type <> 'user' AND m.is_read = 0");
  f.bind(1, user_id);
  f.step();
  const int64_t announcements = a.int_at(0), feedback = f.int_at(0);
  return {{"total", announcements + feedback}, {"feedback", feedback}, {"announcement", announcements}};
}

json MessageStore::list(const std::string& user_id) {
  auto lock = db_.lock();
  // The number beside each item is its raw time for sorting, because the item itself holds only
  // formatted text.
  std::vector<std::pair<int64_t, json>> items;
  auto a = db_.prepare(
      "SELECT a.id, a.title, a.content, a.published_at, EXISTS (SELECT 1 FROM announcement_reads r "
      "WHERE r.user_id = ? AND r.announcement_id = a.id) FROM announcements a");
  a.bind(1, user_id);
  while (a.step()) {
    // The prefix keeps announcement ids and reply ids apart in the merged list; `target_id` holds
    // the plain id that the detail routes take.
    items.emplace_back(a.int_at(3), json{{"id", "announcement-" + a.text_at(0)},
                                         {"type", "announcement"},
                                         {"target_id", a.text_at(0)},
                                         {"title", a.text_at(1)},
                                         {"summary", head(a.text_at(2), kSummary)},
                                         {"subtitle", ""},
                                         {"is_read", a.int_at(4) != 0},
                                         {"time", shanghai_time(a.int_at(3))}});
  }
  auto m = db_.prepare(
      "SELECT m.id, f.id, m.content, f.content, m.created_at, m.is_read FROM feedback_messages m "
      "JOIN feedback f ON f.id = m.feedback_id WHERE f.user_id = ? AND m.sender_type <> 'user'");
  m.bind(1, user_id);
  while (m.step()) {
    // The target is the feedback and not the message, since a reply is opened through its thread.
    items.emplace_back(m.int_at(4), json{{"id", "reply-" + m.text_at(0)},
                                         {"type", "feedback_reply"},
                                         {"target_id", m.text_at(1)},
                                         {"title", "反馈有新回复"},
                                         {"summary", head(m.text_at(2), kSummary)},
                                         {"subtitle", "我的反馈：" + head(m.text_at(3), 30)},
                                         {"is_read", m.int_at(5) != 0},
                                         {"time", shanghai_time(m.int_at(4))}});
  }
  // Newest first. The sort is stable, so at equal times announcements stay ahead of replies, in
  // the order they were added.
  std::stable_sort(items.begin(), items.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  json out = json::array();
  for (auto& [_, item] : items) out.push_back(std::move(item));
  return {{"items", out}};
}

void MessageStore::read_all(const std::string& user_id) {
  auto lock = db_.lock();
  // One transaction covers both updates, so announcements and replies become read together.
  Transaction tx(db_);
  // OR IGNORE passes over announcements that already have a mark, so repeating the call changes
  // nothing.
  auto a = db_.prepare(
      "INSERT OR IGNORE INTO announcement_reads (user_id, announcement_id) SELECT ?, id FROM announcements");
  a.bind(1, user_id);
  a.step();
  auto m = db_.prepare(
      "UPDATE feedback_messages SET is_read = 1 WHERE sender_type <> 'user' AND feedback_id IN "
      "(SELECT id FROM feedback WHERE user_id = ?)");
  m.bind(1, user_id);
  m.step();
  tx.commit();
}

json MessageStore::popup(const std::string& user_id) {
  std::string id;
  {
    // The inner block ends the statement and the lock before announcement() takes the lock itself.
    auto lock = db_.lock();
    // The newest unread popup wins, and at equal times the one inserted last. Nothing is marked
    // here, so the same one comes back until the user marks it read.
    auto st = db_.prepare(
        "SELECT a.id FROM announcements a WHERE a.popup = 1 AND NOT EXISTS (SELECT 1 FROM announcement_reads r "
        "WHERE r.user_id = ? AND r.announcement_id = a.id) ORDER BY a.published_at DESC, a.rowid DESC LIMIT 1");
    st.bind(1, user_id);
    if (!st.step()) return nullptr;
    id = st.text_at(0);
  }
  return *announcement(id);
}

std::optional<json> MessageStore::announcement(const std::string& id) {
  auto lock = db_.lock();
  auto st = db_.prepare("SELECT title, content, images, link_url, published_at FROM announcements WHERE id = ?");
  st.bind(1, id);
  if (!st.step()) return std::nullopt;
  return json{{"id", id},
              {"title", st.text_at(0)},
              {"content", st.text_at(1)},
              {"images", images_of(st.text_at(2))},
              {"link_url", st.is_null(3) ? json(nullptr) : json(st.text_at(3))},
              {"published_at", shanghai_time(st.int_at(4))}};
}

void MessageStore::mark_announcements_read(const std::string& user_id, const json& ids) {
  auto lock = db_.lock();
  Transaction tx(db_);
  // Selecting from `announcements` makes an unknown id yield no row, so no mark is written for
  // something that does not exist.
  auto st = db_.prepare(
      "INSERT OR IGNORE INTO announcement_reads (user_id, announcement_id) "
      "SELECT ?, id FROM announcements WHERE id = ?");
  // Each id must be a string, which the route checks beforehand; get throws on other types. The
  // reset makes the one prepared statement ready for the next id.
  for (const auto& id : ids) {
    st.bind(1, user_id).bind(2, id.get<std::string>());
    st.step();
    st.reset();
  }
  tx.commit();
}

json MessageStore::feedback_list(const std::string& user_id) {
  auto lock = db_.lock();
  // The last two subqueries use the same order, so sender and text come from the same message;
  // rowid decides between messages of the same moment. Both are null when the thread has no
  // message yet.
  auto st = db_.prepare(
      "SELECT f.id, f.content, f.created_at, "
      "(SELECT COUNT(*) FROM feedback_messages m WHERE m.feedback_id = f.id AND m.sender_type <> 'user' "
      "AND m.is_read = 0), "
      "(SELECT sender_type FROM feedback_messages m WHERE m.feedback_id = f.id ORDER BY created_at DESC, rowid DESC LIMIT 1), "
      "(SELECT content FROM feedback_messages m WHERE m.feedback_id = f.id ORDER BY created_at DESC, rowid DESC LIMIT 1) "
      "FROM feedback f WHERE f.user_id = ? ORDER BY f.created_at DESC, f.rowid DESC");
  st.bind(1, user_id);
  json out = json::array();
  while (st.step()) {
    const bool has_last = !st.is_null(4);
    // Without a message, or with the user's own as the newest, the label says that an answer is
    // due.
    out.push_back({{"id", st.text_at(0)},
                   {"status_label", status_label(has_last && st.text_at(4) != "user")},
                   {"content", st.text_at(1)},
                   {"unread_count", st.int_at(3)},
                   {"last_message", has_last ? json{{"sender_type", st.text_at(4)}, {"content", st.text_at(5)}}
                                             : json(nullptr)},
                   {"created_at", shanghai_time(st.int_at(2))}});
  }
  return out;
}

std::optional<json> MessageStore::thread(const std::string& user_id, const std::string& feedback_id) {
  auto lock = db_.lock();
  // The owner is checked here alone. The statements below filter only by feedback id, so this has
  // to succeed before they run.
  auto f = db_.prepare("SELECT content, images, created_at FROM feedback WHERE id = ? AND user_id = ?");
  f.bind(1, feedback_id).bind(2, user_id);
  if (!f.step()) return std::nullopt;
  json messages = json::array();
  auto m = db_.prepare(
      "SELECT id, sender_type, content, images, created_at FROM feedback_messages WHERE feedback_id = ? "
      "ORDER BY created_at, rowid");
  m.bind(1, feedback_id);
  std::string last_sender;
  // Rows arrive oldest first, so after the loop `last_sender` is the sender of the newest message,
  // or empty when there is none.
  while (m.step()) {
    last_sender = m.text_at(1);
    messages.push_back({{"id", m.text_at(0)},
                        {"sender_type", last_sender},
                        {"content", m.text_at(2)},
                        {"images", images_of(m.text_at(3))},
                        {"created_at", shanghai_time(m.int_at(4))}});
  }
  // Opening a thread is what reads its replies. The user's own messages are left out, as they are
  // stored as read.
  auto read = db_.prepare("UPDATE feedback_messages SET is_read = 1 WHERE feedback_id = ? AND sender_type <> 'user'");
  read.bind(1, feedback_id);
  read.step();
  // This is the rule add_user_message applies, so `can_reply` tells whether a follow-up would be
  // accepted at this moment.
  const bool replied = !last_sender.empty() && last_sender != "user";
  return json{{"feedback",
               {{"content", f.text_at(0)},
                {"images", images_of(f.text_at(1))},
                {"created_at", shanghai_time(f.int_at(2))},
                {"status_label", status_label(replied)}}},
              {"messages", messages},
              {"can_reply", replied}};
}

MessageStore::Reply MessageStore::add_user_message(const std::string& user_id, const std::string& feedback_id,
                                                   const std::string& content, const json& images, int64_t now) {
  // The lock spans both the check and the insert, so two follow-ups sent at once cannot both pass
  // as the one allowed.
  auto lock = db_.lock();
  // The outer row shows that the feedback exists and belongs to the user. The inner value is its
  // newest sender, null when nobody has written yet, so no row and a null lead to different
  // results.
  auto f = db_.prepare(
      "SELECT (SELECT sender_type FROM feedback_messages m WHERE m.feedback_id = f.id "
      "ORDER BY created_at DESC, rowid DESC LIMIT 1) FROM feedback f WHERE f.id = ? AND f.user_id = ?");
  f.bind(1, feedback_id).bind(2, user_id);
  if (!f.step()) return Reply::kUnknown;
  // One follow-up per reply, as the client offers it.
  if (f.is_null(0) || f.text_at(0) == "user") return Reply::kWaiting;
  // Stored as read from the start, because the unread counts concern only what others wrote.
  auto put = db_.prepare(
      "INSERT INTO feedback_messages (id, feedback_id, sender_type, content, images, created_at, is_read) "
      "VALUES (?, ?, 'user', ?, ?, ?, 1)");
  put.bind(1, random_hex(16)).bind(2, feedback_id).bind(3, content).bind(4, images.dump()).bind(5, now);
  put.step();
  return Reply::kAdded;
}

std::string MessageStore::create_feedback(const std::string& user_id, const json& contact, const std::string& content,
                                          const json& images, const json& log_url, int64_t now) {
  auto lock = db_.lock();
  const std::string id = random_hex(16);
  auto put = db_.prepare(
      "INSERT INTO feedback (id, user_id, contact, content, images, log_url, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
  // Positions 3 and 6 are left for the two lines below, which bind either text or null. All seven
  // must be set before the step.
  put.bind(1, id).bind(2, user_id).bind(4, content).bind(5, images.dump()).bind(7, now);
  if (contact.is_string()) put.bind(3, contact.get<std::string>()); else put.bind_null(3);
  if (log_url.is_string()) put.bind(6, log_url.get<std::string>()); else put.bind_null(6);
  put.step();
  return id;
}

std::string MessageStore::add_announcement(const json& body, int64_t now) {
  auto lock = db_.lock();
  const std::string id = random_hex(8);
  auto put = db_.prepare(
      "INSERT INTO announcements (id, title, content, images, link_url, popup, published_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?)");
  // Missing fields fall back to defaults, and a `published_at` in the body takes the place of
  // `now`. value() throws when a present field has another type than its default.
  put.bind(1, id)
      .bind(2, body.value("title", std::string("公告")))
      .bind(3, body.value("content", std::string()))
      .bind(4, body.value("images", json::array()).dump())
      .bind(6, body.value("popup", false) ? 1 : 0)
      .bind(7, body.value("published_at", now));
  // A link that is missing or not a string is stored as null, which announcement() passes on as
  // null.
  if (body.value("link_url", json()).is_string()) put.bind(5, body["link_url"].get<std::string>()); else put.bind_null(5);
  put.step();
  return id;
}

std::optional<std::string> MessageStore::add_support_reply(const std::string& user_id, const std::string& feedback_id,
                                                           const std::string& content, int64_t now) {
  auto lock = db_.lock();
  // The id is bound twice: an empty one switches the id test off and leaves the user's newest
  // feedback, any other must match and belong to the user.
  auto f = db_.prepare(
      "SELECT id FROM feedback WHERE user_id = ? AND (? = '' OR id = ?) ORDER BY created_at DESC, rowid DESC LIMIT 1");
  f.bind(1, user_id).bind(2, feedback_id).bind(3, feedback_id);
  if (!f.step()) return std::nullopt;
  const std::string thread = f.text_at(0);
  // The zero makes the reply unread, and as the newest message from a sender other than the user
  // it opens the thread for one follow-up.
  auto put = db_.prepare(
      "INSERT INTO feedback_messages (id, feedback_id, sender_type, content, images, created_at, is_read) "
      "VALUES (?, ?, 'support', ?, '[]', ?, 0)");
  put.bind(1, random_hex(16)).bind(2, thread).bind(3, content).bind(4, now);
  put.step();
  return thread;
}

UploadCredential MessageStore::issue_credential(const std::string& user_id, int64_t now_s) {
  // The times here are in seconds, unlike the milliseconds stored in the tables.
  UploadCredential c{"AKID" + random_hex(16), random_hex(20), random_hex(32), user_id, now_s + kCredentialSeconds};
  std::lock_guard guard(credentials_mutex_);
  // Expired entries are dropped whenever a new one is issued, which keeps the map from growing
  // without end. Live ones stay, so a user may hold several at once.
  std::erase_if(credentials_, [now_s](const auto& entry) { return entry.second.expires_s <= now_s; });
  credentials_[c.secret_id] = c;
  return c;
}

std::optional<UploadCredential> MessageStore::credential(const std::string& secret_id, int64_t now_s) {
  std::lock_guard guard(credentials_mutex_);
  const auto it = credentials_.find(secret_id);
  // Expired entries remain until the next issue, so the time is tested here too. The end is
  // exclusive: a credential expiring at second 1800 is already refused at 1800.
  if (it == credentials_.end() || it->second.expires_s <= now_s) return std::nullopt;
  // Returned as a copy, so the caller can use it after the mutex is released and the entry is
  // gone.
  return it->second;
}

}  // namespace kavro::service
