// Test double of the HTTP transport: records every request and answers with
// a scripted result. Test-only; one test thread.
#pragma once

#include <vector>

#include "lib/relay/http_transport.h"

namespace kavro::relay {

class ScriptedTransport final : public HttpTransport {
 public:
  explicit ScriptedTransport(TransportResult answer = HttpResponse{200, "{}"}) : answer_(std::move(answer)) {}

  TransportResult send(const HttpRequest& request) override {
    requests.push_back(request);
    return answer_;
  }

  std::vector<HttpRequest> requests;

 private:
  TransportResult answer_;
};

}  // namespace kavro::relay
