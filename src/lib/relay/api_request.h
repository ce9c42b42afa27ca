// The HTTP relay command: a request of the page to the service, sent with the
// fixed client headers, answered with the reply body or an ApiRequestError.
// Blocking and thread-safe; the dispatcher runs it on a worker thread.
#pragma once

#include <chrono>
#include <stop_token>
#include <string_view>

#include "lib/core/command.h"
#include "lib/relay/http_transport.h"

namespace kavro::relay {

inline constexpr std::chrono::milliseconds kApiRequestTimeout{20000};

}  // namespace kavro::relay

namespace kavro {

// args_json: the named arguments {"input": ApiRequest}.
CommandReply api_request(std::string_view args_json, std::stop_token stop = {});
CommandReply api_request(std::string_view args_json, relay::HttpTransport& transport,
                         std::chrono::milliseconds timeout = relay::kApiRequestTimeout, std::stop_token stop = {});

}  // namespace kavro
