// Reading the argument of attachment_put. The body array is read by a
// streaming reader straight into bytes: a 20 MiB picture arrives as about
// 80 MB of JSON and must never become a JSON tree. Pure; any thread.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro::relay {

struct AttachmentPutRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // in the order given
  std::string body;                                          // the raw bytes
};

// args_json: the named arguments {"input": AttachmentPutRequest}, the record
// as an object or as the array [url, headers, body]. Error: the full
// argument-error text of the command.
std::expected<AttachmentPutRequest, std::string> read_attachment_put_args(std::string_view args_json);

}  // namespace kavro::relay
