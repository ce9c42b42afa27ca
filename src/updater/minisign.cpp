/*
 * Reads a minisign public key and checks a signature text against a file on disk. Verification
 * goes from cheap to costly: the layout of the four lines, the decoded lengths, the key id, then
 * the file itself and last the trusted comment. Each stage returns its own message, and success is
 * reported only after both Ed25519 checks have passed.
 */
#include "updater/minisign.h"

#include <sodium.h>

#include <fstream>
#include <string>
#include <vector>

namespace kavro::updater {
namespace {

// Decoded bytes never outnumber the characters, so the buffer is large enough. Nothing is skipped,
// and text left over after the Base64 counts as an error. Errors give an empty vector, which
// callers catch by checking the length.
std::vector<uint8_t> from_base64(std::string_view text) {
  std::vector<uint8_t> out(text.size());
  size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &len, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return {};
  out.resize(len);
  return out;
}

std::string_view trim_line(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
  return line;
}

// Splits into lines (a final newline adds no empty line).
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    lines.push_back(trim_line(text.substr(0, nl)));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

bool ready() {
  // The static runs sodium_init() once, even with several threads; it returns 1 when the library
  // was already set up, so only negative values are failures.
  static const bool ok = sodium_init() >= 0;
  return ok;
}

}  // namespace

Result<MinisignKey> parse_minisign_key(std::string_view text) {
  if (!ready()) return fail("签名库初始化失败");
  std::string_view line = trim_line(text);
  // Declared out here because `line` may end up pointing into it.
  std::string file_text;
  if (!line.starts_with("RW")) {
    // The Base64 of the whole key file: its second line is the key.
    const auto file = from_base64(line);
    file_text.assign(file.begin(), file.end());
    const auto lines = lines_of(file_text);
    if (lines.size() != 2 || !lines[0].starts_with("untrusted comment:")) return fail("更新公钥格式无效");
    line = lines[1];
  }
  const auto raw = from_base64(line);
  // 2 bytes of algorithm, 8 of key id and 32 of key make 42. The leading "Ed" is what makes the
  // Base64 start with "RW".
  if (raw.size() != 42 || raw[0] != 'E' || raw[1] != 'd') return fail("更新公钥格式无效");
  MinisignKey key;
  std::copy(raw.begin() + 2, raw.begin() + 10, key.key_id.begin());
  std::copy(raw.begin() + 10, raw.end(), key.key.begin());
  return key;
}

Result<void> verify_minisign_file(const MinisignKey& key, std::string_view signature,
                                  const std::filesystem::path& path) {
  if (!ready()) return fail("签名库初始化失败");
  if (signature.find_first_not_of(" \t\r\n") == std::string_view::npos) return fail(std::string(kUnsigned));
  const auto lines = lines_of(signature);
  constexpr std::string_view kTrusted = "trusted comment: ";
  if (lines.size() != 4 || !lines[0].starts_with("untrusted comment:") || !lines[2].starts_with(kTrusted))
    return fail(std::string(kMalformedSignature));
  const auto sig = from_base64(lines[1]);
  const auto global = from_base64(lines[3]);
  // 2 + 8 + 64 bytes make 74. The lengths are tested first, so the indexing after them stays in
  // range.
  if (sig.size() != 74 || global.size() != crypto_sign_BYTES || sig[0] != 'E' || (sig[1] != 'D' && sig[1] != 'd'))
    return fail(std::string(kMalformedSignature));
  // Compared before the file is opened, so a foreign key gets its own message.
  if (!std::equal(key.key_id.begin(), key.key_id.end(), sig.begin() + 2)) return fail(std::string(kWrongKey));
  const uint8_t* ed_sig = sig.data() + 10;

  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("读取安装包失败: " + path.string());
  bool good = false;
  if (sig[1] == 'D') {
    // Prehashed: the signature covers the file's BLAKE2b-512, read in pieces.
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<char> buffer(1 << 16);
    // The last read is usually short and fails, but gcount() still holds its bytes: 100000 bytes
    // arrive as 65536 and then 34464.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
      crypto_generichash_update(&state, reinterpret_cast<const uint8_t*>(buffer.data()), static_cast<size_t>(in.gcount()));
    if (in.bad()) return fail("读取安装包失败: " + path.string());
    uint8_t digest[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(&state, digest, sizeof digest);
    good = crypto_sign_verify_detached(ed_sig, digest, sizeof digest, key.key.data()) == 0;
  } else {
    // The legacy kind signs the bytes themselves, so the whole file is held in memory.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("读取安装包失败: " + path.string());
    good = crypto_sign_verify_detached(ed_sig, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                       key.key.data()) == 0;
  }
  if (!good) return fail(std::string(kBadSignature));
  // The trusted comment is signed together with the signature.
  std::string signed_comment(reinterpret_cast<const char*>(ed_sig), crypto_sign_BYTES);
  // The signed text is the 64 signature bytes followed by the comment without its prefix, so a
  // comment moved over from another signature does not match.
  signed_comment.append(lines[2].substr(kTrusted.size()));
  if (crypto_sign_verify_detached(global.data(), reinterpret_cast<const uint8_t*>(signed_comment.data()),
                                  signed_comment.size(), key.key.data()) != 0)
    return fail(std::string(kBadSignature));
  return {};
}

}  // namespace kavro::updater
