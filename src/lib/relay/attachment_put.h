// The upload relay command: one HTTPS PUT of raw bytes to a prepared upload
// URL, answered with the HTTP status whatever it is.
// Blocking and thread-safe; the dispatcher runs it on a worker thread.
#pragma once

#include <chrono>
#include <stop_token>
#include <string_view>

#include "lib/core/command.h"
#include "lib/relay/http_transport.h"

namespace kavro::relay {

inline constexpr std::chrono::milliseconds kAttachmentPutTimeout{60000};

}  // namespace kavro::relay

namespace kavro {

// args_json: the named arguments {"input": AttachmentPutRequest}.
CommandReply attachment_put(std::string_view args_json, std::stop_token stop = {});
CommandReply attachment_put(std::string_view args_json, relay::HttpTransport& transport,
                            std::chrono::milliseconds timeout = relay::kAttachmentPutTimeout, std::stop_token stop = {});

}  // namespace kavro
