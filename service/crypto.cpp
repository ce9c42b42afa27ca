/*
 * Wraps OpenSSL for random secrets, digests and signatures, adds a base64 codec, and creates the
 * local HTTPS certificate. Digests and HMACs go through one helper each and leave as lower-case
 * hex, as do the random tokens. Random bytes come from fill_random alone, which throws when it
 * gets none, while certificate and file errors are returned as a Result. The certificate is fully
 * built and signed in memory before a file is written.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kavro::service {
namespace {

// Each byte gives two characters, high half first: 0xA7 becomes "a7". Zero bytes are kept, as the
// length is explicit.
std::string to_hex(const unsigned char* data, size_t len) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out(len * 2, '0');
  for (size_t i = 0; i < len; ++i) {
    out[2 * i] = kDigits[data[i] >> 4];
    out[2 * i + 1] = kDigits[data[i] & 15];
  }
  return out;
}

// The exception also passes through ensure_self_signed_certificate, so its caller can meet a throw
// besides a failed Result.
void fill_random(unsigned char* buf, size_t len) {
  // Without entropy no secret may be issued at all.
  if (RAND_bytes(buf, static_cast<int>(len)) != 1) throw std::runtime_error("no random bytes");
}

// The buffer fits the longest digest OpenSSL has; len reports how much of it this one filled, and
// only that part is turned into hex.
std::string digest_hex(const EVP_MD* md, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), out, &len, md, nullptr);
  return to_hex(out, len);
}

// Key and data have the same type, so swapped arguments still compile and yield a different
// signature.
std::string hmac_hex(const EVP_MD* md, std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(md, key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()), data.size(),
       out, &len);
  return to_hex(out, len);
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// The writer must return 1 for success, as OpenSSL's PEM functions do. An existing file is emptied
// before the writer runs, so a failed write does not bring the old content back.
Result<void> write_pem(const std::filesystem::path& path, bool secret,
                       const std::function<int(FILE*)>& writer) {
  // A new key file gets its narrow mode from open itself, so there is no moment at which it exists
  // with a wider one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, secret ? 0600 : 0644);
  if (fd < 0) return fail("无法写入证书文件: " + path.string());
  std::unique_ptr<FILE, FileCloser> file(fdopen(fd, "w"));
  if (!file || writer(file.get()) != 1) return fail("无法写入证书文件: " + path.string());
  return {};
}

}  // namespace

// The argument counts bytes, not characters: random_hex(16) returns 32 characters.
std::string random_hex(size_t bytes) {
  std::string buf(bytes, '\0');
  fill_random(reinterpret_cast<unsigned char*>(buf.data()), bytes);
  return to_hex(reinterpret_cast<const unsigned char*>(buf.data()), bytes);
}

// One random byte is drawn per attempt. The values 0 to 249 hold each last digit exactly 25 times;
// 250 to 255 would favour 0 to 5, so they are drawn again. Leading zeros survive because the code
// is built as text.
std::string random_digits(int digits) {
  std::string out;
  while (static_cast<int>(out.size()) < digits) {
    unsigned char b;
    fill_random(&b, 1);
    if (b >= 250) continue;  // keeps the digits uniform
    out.push_back(static_cast<char>('0' + b % 10));
  }
  return out;
}

std::string sha256_hex(std::string_view data) { return digest_hex(EVP_sha256(), data); }
std::string md5_hex(std::string_view data) { return digest_hex(EVP_md5(), data); }

std::string hmac_sha256_hex(std::string_view key, std::string_view data) { return hmac_hex(EVP_sha256(), key, data); }

std::string sha1_hex(std::string_view data) { return digest_hex(EVP_sha1(), data); }
std::string hmac_sha1_hex(std::string_view key, std::string_view data) { return hmac_hex(EVP_sha1(), key, data); }

// The lengths must be compared first, since CRYPTO_memcmp reads a.size() bytes from both sides.
// Two empty texts are equal.
bool equal_secret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Works in groups of four characters, each giving up to three bytes. Empty text decodes to an
// empty string, not to nullopt; line breaks and the URL-safe alphabet are refused.
std::optional<std::string> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  const auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts only in the last group, so an '=' in an earlier one reaches value() and
    // fails. So does "ab=c": pad is 1 and covers just the fourth place, not the third.
    const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
    unsigned v = 0;
    for (size_t k = 0; k < 4; ++k) {
      const int d = k >= 4 - static_cast<size_t>(pad) ? 0 : value(text[i + k]);
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<unsigned>(d);
    }
    // "TWE=" gives 19, 22, 4 and 0, so v is 0x4D6100: the bytes "Ma" are kept and the third is
    // dropped as padding.
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    if (pad < 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
    if (pad < 1) out.push_back(static_cast<char>(v & 0xFF));
  }
  return out;
}

std::string base64(std::string_view data) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < data.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(data[i]) << 16) | (static_cast<unsigned char>(data[i + 1]) << 8) |
                       static_cast<unsigned char>(data[i + 2]);
    for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(v >> shift) & 63]);
  }
  // One or two bytes are left over; the missing ones count as zero bits and show as '='. "Ma"
  // becomes "TWE=", a single byte ends in "==".
  if (i < data.size()) {
    unsigned v = static_cast<unsigned char>(data[i]) << 16;
    if (i + 1 < data.size()) v |= static_cast<unsigned char>(data[i + 1]) << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

Result<void> ensure_self_signed_certificate(const std::filesystem::path& cert_path,
                                            const std::filesystem::path& key_path) {
  std::error_code ec;
  // If either file is missing both are made anew, because a certificate only fits the key it was
  // made with.
  if (std::filesystem::exists(cert_path, ec) && std::filesystem::exists(key_path, ec)) return {};

  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> x509(X509_new(), X509_free);
  if (!key || !x509) return fail("无法生成证书密钥");
  // The field counts from zero, so 2 means X.509 version 3, which extensions require.
  X509_set_version(x509.get(), 2);
  unsigned char serial[16];
  fill_random(serial, sizeof serial);
  // Clearing the top bit keeps the serial number positive and within 16 bytes when encoded.
  serial[0] &= 0x7f;
  std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_bin2bn(serial, sizeof serial, nullptr), BN_free);
  BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(x509.get()));
  // Starting an hour in the past lets clients whose clock runs a little behind accept the new
  // certificate.
  X509_gmtime_adj(X509_getm_notBefore(x509.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x509.get()), 10L * 365 * 24 * 3600);
  X509_set_pubkey(x509.get(), key.get());
  X509_NAME* name = X509_get_subject_name(x509.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("kavro_service local"), -1, -1, 0);
  // Issuer and subject are the same name, as a self-signed certificate needs.
  X509_set_issuer_name(x509.get(), name);

  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x509.get(), x509.get(), nullptr, nullptr, 0);
  // The certificate is its own CA so that it can be trusted as a CA file.
  const std::pair<int, const char*> extensions[] = {
      {NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
      {NID_basic_constraints, "critical,CA:TRUE"},
      {NID_key_usage, "critical,digitalSignature,keyCertSign"},
      {NID_ext_key_usage, "serverAuth"},
  };
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return fail("无法生成证书扩展");
    // X509_add_ext stores a copy, so the extension made here still has to be freed.
    X509_add_ext(x509.get(), ext, -1);
    X509_EXTENSION_free(ext);
  }
  // The signature covers the fields set above, so signing comes last; a field changed after it
  // would make the certificate fail verification.
  if (X509_sign(x509.get(), key.get(), EVP_sha256()) == 0) return fail("无法签署证书");

  std::filesystem::create_directories(cert_path.parent_path(), ec);
  // The key goes first, and if that fails the certificate file is left alone. No cipher is passed,
  // so the key is stored unencrypted and needs the secret flag.
  if (auto r = write_pem(key_path, true, [&](FILE* f) {
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
      });
      !r)
    return r;
  return write_pem(cert_path, false, [&](FILE* f) { return PEM_write_X509(f, x509.get()); });
}

}  // namespace kavro::service
