// A throw-away certificate authority and a server certificate for
// 127.0.0.1 and localhost, made with OpenSSL when a test starts.
// Test-only; call from one thread.
#pragma once

#include <string>

namespace kavro::relay {

struct TestCertificates {
  std::string ca_file;    // PEM of the authority (what KAVRO_EXTRA_CA_FILE names)
  std::string cert_file;  // PEM of the server certificate
  std::string key_file;   // PEM of the server key
};

// Writes the three files into `dir` (which must exist). Throws on failure.
TestCertificates make_test_certificates(const std::string& dir);

}  // namespace kavro::relay
