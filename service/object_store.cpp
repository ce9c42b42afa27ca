/*
 * Stores objects as files named by their key, and signs and checks the URLs that reach them.
 * signed_url and verify hash the same method, key and expiry joined by newlines, so a URL signed
 * for one method fails for another. verify, write and read share one key check, which keeps path
 * separators and dots out of file names.
 */
#include "object_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "crypto.h"

namespace kavro::service {

ObjectStore::ObjectStore(std::filesystem::path dir, std::string signing_key)
    : dir_(std::move(dir)), signing_key_(std::move(signing_key)) {}

std::string ObjectStore::signed_url(const std::string& method, const std::string& key, int64_t expires_ms) const {
  const std::string expires = std::to_string(expires_ms);
  return base_url_ + "/objects/" + key + "?expires=" + expires +
         "&signature=" + hmac_sha256_hex(signing_key_, method + "\n" + key + "\n" + expires);
}

bool ObjectStore::verify(const std::string& method, const std::string& key, const std::string& expires,
                         const std::string& signature, int64_t now) const {
  if (!valid_key(key) || expires.empty() || expires.size() > 16 ||
      expires.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // At most 16 digits reach std::stoll, so it can neither overflow nor throw. A URL is still good
  // in the very millisecond it expires.
  if (std::stoll(expires) < now) return false;
  return equal_secret(signature, hmac_sha256_hex(signing_key_, method + "\n" + key + "\n" + expires));
}

bool ObjectStore::valid_key(const std::string& key) {
  // Keys are made by the service; anything else never reaches the file system.
  return key.size() == 32 && key.find_first_not_of("0123456789abcdef") == std::string::npos;
}

Result<void> ObjectStore::write(const std::string& key, const std::string& bytes) {
  if (!valid_key(key)) return fail("对象名无效");
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const auto final_path = dir_ / key;
  // The bytes go to a sibling file in the same directory, so the rename replaces the target in one
  // step and read finds the old object or the whole new one.
  const auto tmp = dir_ / (key + ".tmp");
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return fail("无法保存文件");
  size_t done = 0;
  while (done < bytes.size()) {
    // One call may write fewer bytes than asked, so the loop resumes at done; an interrupted call
    // is repeated.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return fail("无法保存文件");
    }
    done += static_cast<size_t>(n);
  }
  // Flushing comes before the rename, so the final name is not given to data that failed to reach
  // the disk.
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced || std::rename(tmp.c_str(), final_path.c_str()) != 0) return fail("无法保存文件");
  return {};
}

std::optional<std::string> ObjectStore::read(const std::string& key) const {
  if (!valid_key(key)) return std::nullopt;
  std::ifstream in(dir_ / key, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace kavro::service
