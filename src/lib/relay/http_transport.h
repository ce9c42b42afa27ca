// The HTTP transport seam of the relays: one request in, one answer or one
// failure out. The relays own the request mapping; a transport owns the wire.
// Implementations must be callable from several threads at once.
#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace kavro::relay {

struct HttpHeader {
  std::string name;
  std::string value;
  // Dropped when a redirect leads to another origin (scheme, host or port).
  bool credential = false;
};

struct HttpRequest {
  std::string method;  // "GET", "POST", "PUT" or "DELETE"
  std::string url;
  std::vector<HttpHeader> headers;  // sent in this order
  std::optional<std::string> body;  // nullopt: no body at all
  bool https_only = false;          // for the URL and every redirect
  bool read_body = true;            // false: only the status matters
  std::chrono::milliseconds timeout{20000};  // whole exchange, redirects included
  std::stop_token stop = {};                  // a requested stop ends the exchange early, as a failure
};

struct HttpResponse {
  int status = 0;
  std::string body;
};

struct TransportFailure {
  enum class Stage { build, send };
  Stage stage = Stage::send;
  std::string cause;
};

using TransportResult = std::expected<HttpResponse, TransportFailure>;

class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  virtual TransportResult send(const HttpRequest& request) = 0;
};

// A header name is an RFC 9110 token; a value holds no control character
// but horizontal tab (so no CR, LF or NUL can split or cut the request).
bool is_valid_header_name(std::string_view name);
bool is_valid_header_value(std::string_view value);

// Header names (and URL schemes and hosts) compare without regard to ASCII case.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

// The first header that may not be sent, as the cause text of a refusal.
std::optional<std::string> find_invalid_header(const std::vector<HttpHeader>& headers);

}  // namespace kavro::relay
