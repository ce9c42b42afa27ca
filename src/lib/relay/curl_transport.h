// The libcurl transport of the relays: one easy handle per request, TLS
// verification always on, the system CA store plus the bundle named by
// KAVRO_EXTRA_CA_FILE. Stateless; any thread, several at once.
#pragma once

#include "lib/relay/http_transport.h"

namespace kavro::relay {

class CurlTransport final : public HttpTransport {
 public:
  TransportResult send(const HttpRequest& request) override;
};

// The process-wide instance used by the commands (it holds no state).
HttpTransport& curl_transport();

}  // namespace kavro::relay
