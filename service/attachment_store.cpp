/*
 * Takes an attachment of a user through register, reserve and commit, and signs download links for
 * the committed object. An apply call validates the body, loads the row under the database lock,
 * changes it inside a transaction and commits; an error returns before tx.commit(). Reserve stores
 * the announced checksum, size and operation id beside a new object key, and commit compares the
 * stored bytes with them before that key becomes remote_key. The version ties the steps together:
 * reserve and commit must name the current one, and both raise it by one.
 */
#include "attachment_store.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "crypto.h"

namespace kavro::service {

using nlohmann::json;

namespace {

struct Item {
  int64_t version = 0;
  std::string checksum, operation_id, object_key, remote_key;
  // Stands for a NULL column. Reserve refuses negative sizes, so -1 cannot be mistaken for a
  // reserved one.
  int64_t size = -1;
};

std::optional<Item> load_item(Database& db, const std::string& user_id, const std::string& id) {
  auto st = db.prepare(
      "SELECT version, checksum, size, operation_id, object_key, remote_key FROM attachments "
      "WHERE user_id = ? AND id = ?");
  st.bind(1, user_id).bind(2, id);
  if (!st.step()) return std::nullopt;
  Item it;
  it.version = st.int_at(0);
  it.checksum = st.text_at(1);
  it.size = st.is_null(2) ? -1 : st.int_at(2);
  it.operation_id = st.text_at(3);
  it.object_key = st.text_at(4);
  it.remote_key = st.text_at(5);
  return it;
}

// An empty remote_key goes out as null, which tells the client that nothing has been committed
// yet.
json item_json(const Item& it) {
  return json{{"remote_key", it.remote_key.empty() ? json(nullptr) : json(it.remote_key)},
              {"blocked", false},
              {"version", it.version}};
}

std::string text_field(const json& body, const char* key) {
  const auto f = body.find(key);
  return f != body.end() && f->is_string() ? f->get<std::string>() : std::string();
}

// A missing key, a string such as "5" and a fraction such as 5.0 all give nullopt.
std::optional<int64_t> int_field(const json& body, const char* key) {
  const auto f = body.find(key);
  if (f == body.end() || !f->is_number_integer()) return std::nullopt;
  return f->get<int64_t>();
}

}  // namespace

Result<json> AttachmentStore::apply(const std::string& user_id, const json& body, int64_t now) {
  if (!body.is_object()) return fail("附件请求格式错误");
  const std::string id = text_field(body, "id");
  const std::string action = text_field(body, "action");
  const std::string owner_kind = text_field(body, "owner_kind");
  if (id.empty() || id.size() > 200) return fail("附件请求缺少 id");
  if (owner_kind != "NOTE" && owner_kind != "REVIEW" && owner_kind != "LEDGER") return fail("附件归属类型无效");
  // Required for register too, although that step does not compare it.
  const auto expected = int_field(body, "expected_version");
  if (!expected) return fail("附件请求缺少 expected_version");

  // Declared before the transaction, so it is released after the transaction has ended.
  auto lock = db_.lock();
  Transaction tx(db_);
  auto item = load_item(db_, user_id, id);
  json reply;
  if (action == "register") {
    // Registering a known id again writes nothing and answers with the stored item, so a repeated
    // request cannot set the version back to 1.
    if (!item) {
      auto st = db_.prepare(
          "INSERT INTO attachments (user_id, id, owner_kind, owner_id, name, mime_type, version, created_at) "
          "VALUES (?, ?, ?, ?, ?, ?, 1, ?)");
      st.bind(1, user_id).bind(2, id).bind(3, owner_kind).bind(4, text_field(body, "owner_id"))
          .bind(5, text_field(body, "name")).bind(6, text_field(body, "mime_type"))
          .bind(7, int_field(body, "created_at").value_or(now));
      st.step();
      item = Item{};
      item->version = 1;
    }
    reply = {{"item", item_json(*item)}, {"conflict", false}};
  } else if (action == "reserve" || action == "commit") {
    if (!item) return fail("附件尚未登记");
    // A stale version is a normal reply, not an error: a client sending 1 while the row is at 2
    // gets conflict true and the item at version 2.
    if (*expected != item->version) {
      reply = {{"item", item_json(*item)}, {"conflict", true}};
    } else if (action == "reserve") {
      std::string checksum = text_field(body, "checksum");
      // Commit compares this with md5_hex as plain text, so upper-case digits must be folded
      // first.
      std::transform(checksum.begin(), checksum.end(), checksum.begin(), ::tolower);
      const auto size = int_field(body, "size");
      const std::string operation = text_field(body, "operation_id");
      if (checksum.size() != 32 || checksum.find_first_not_of("0123456789abcdef") != std::string::npos)
        return fail("附件校验值无效");
      if (!size || *size < 0 || *size > ObjectStore::kMaxObjectBytes) return fail("附件大小无效");
      if (operation.empty()) return fail("附件请求缺少 operation_id");
      item->version += 1;
      item->checksum = checksum;
      item->size = *size;
      item->operation_id = operation;
      // A new key for the new upload; remote_key stays as it is, so download_url keeps signing the
      // last committed object until commit replaces it.
      item->object_key = random_hex(16);
      auto st = db_.prepare(
          "UPDATE attachments SET version = ?, checksum = ?, size = ?, operation_id = ?, object_key = ? "
          "WHERE user_id = ? AND id = ?");
      st.bind(1, item->version).bind(2, checksum).bind(3, *size).bind(4, operation).bind(5, item->object_key)
          .bind(6, user_id).bind(7, id);
      st.step();
      reply = {{"item", item_json(*item)},
               {"conflict", false},
               {"upload",
                {{"url", objects_.signed_url("PUT", item->object_key, now + kUploadUrlLifetimeMs)},
                 {"headers", {{"Content-Type", "application/octet-stream"}}}}}};
    } else {
      // Must come before the operation check: without a reservation both operation ids could be
      // empty and would match.
      if (item->object_key.empty()) return fail("附件尚未预留上传");
      if (text_field(body, "upload_operation") != item->operation_id) return fail("附件上传操作不匹配");
      const auto bytes = objects_.read(item->object_key);
      // The order matters: the null test guards the dereference, and the size test spares hashing
      // bytes of the wrong length.
      if (!bytes || static_cast<int64_t>(bytes->size()) != item->size || md5_hex(*bytes) != item->checksum)
        return fail("附件文件校验失败，请重新上传");
      item->version += 1;
      item->remote_key = item->object_key;
      auto st = db_.prepare("UPDATE attachments SET version = ?, remote_key = ? WHERE user_id = ? AND id = ?");
      st.bind(1, item->version).bind(2, item->remote_key).bind(3, user_id).bind(4, id);
      st.step();
      reply = {{"item", item_json(*item)}, {"conflict", false}};
    }
  } else {
    return fail("附件操作无效");
  }
  tx.commit();
  return reply;
}

std::optional<std::string> AttachmentStore::download_url(const std::string& user_id, const std::string& id,
                                                         int64_t now) {
  auto lock = db_.lock();
  const auto item = load_item(db_, user_id, id);
  if (!item || item->remote_key.empty()) return std::nullopt;
  return objects_.signed_url("GET", item->remote_key, now + kDownloadUrlLifetimeMs);
}

}  // namespace kavro::service
