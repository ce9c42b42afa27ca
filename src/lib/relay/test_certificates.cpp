/*
 * Builds a self-signed P-256 authority, signs a server certificate with its key, and writes both
 * certificates and the server key as PEM files. Each certificate gets its names and extensions
 * before X509_sign, because the signature covers them and a later change would invalidate it.
 * Failures caught by check surface as std::runtime_error, while the unique_ptr aliases free the
 * OpenSSL objects on the way out.
 */
#include "lib/relay/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace kavro::relay {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

Key new_key() {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "key");
  return key;
}

// The context tells OpenSSL which certificates to derive values from: "hash" digests the subject's
// own public key, and "keyid:always" copies the issuer's subject key identifier. The authority
// must therefore have that identifier before the server certificate asks for it. X509_add_ext
// stores a copy, so the extension made here is freed here.
void add_ext(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

Cert new_cert(EVP_PKEY* key, const char* common_name, long serial) {
  Cert cert(X509_new());
  check(cert != nullptr, "certificate");
  // The encoded version counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Valid from an hour ago until 24 hours ahead, so a slightly slow clock still accepts it.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(common_name), -1,
                             -1, 0);
  return cert;
}

void write_pem(const std::string& path, X509* cert, EVP_PKEY* key) {
  FILE* f = std::fopen(path.c_str(), "wb");
  check(f != nullptr, "open output");
  bool ok = cert ? PEM_write_X509(f, cert) == 1 : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  // Closed before the check, so a failed write doesn't leak the handle when check throws.
  std::fclose(f);
  check(ok, "write PEM");
}

}  // namespace

TestCertificates make_test_certificates(const std::string& dir) {
  Key ca_key = new_key();
  Cert ca = new_cert(ca_key.get(), "kavro relay test CA", 1);
  X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
  add_ext(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  add_ext(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  add_ext(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
  // X509_sign returns the signature's length, or 0 on failure, hence the comparison with zero.
  check(X509_sign(ca.get(), ca_key.get(), EVP_sha256()) > 0, "sign CA");

  Key server_key = new_key();
  Cert server = new_cert(server_key.get(), "127.0.0.1", 2);
  X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
  add_ext(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  add_ext(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
  add_ext(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  add_ext(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  add_ext(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always");
  check(X509_sign(server.get(), ca_key.get(), EVP_sha256()) > 0, "sign server");

  TestCertificates out{dir + "/ca.pem", dir + "/server.pem", dir + "/server-key.pem"};
  write_pem(out.ca_file, ca.get(), nullptr);
  write_pem(out.cert_file, server.get(), nullptr);
  // With a null certificate, write_pem takes its key branch and writes the key unencrypted. The
  // authority's key isn't written at all and is gone once this function returns.
  write_pem(out.key_file, nullptr, server_key.get());
  return out;
}

}  // namespace kavro::relay
