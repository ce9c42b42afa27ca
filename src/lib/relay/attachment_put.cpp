/*
 * Turns the JSON arguments of one upload into a transport request and the outcome into a command
 * reply. The long overload reads the arguments, checks the URL, assembles and checks the headers,
 * then sends; the first step that fails decides the reply. The short overload supplies the shared
 * libcurl transport and the default timeout.
 */
#include "lib/relay/attachment_put.h"

#include <exception>
#include <string>

#include "lib/relay/attachment_put_request.h"
#include "lib/relay/curl_transport.h"

namespace kavro {

namespace {

using relay::HttpRequest;
using relay::TransportFailure;

bool is_dropped_header(std::string_view name) {
  // libcurl derives both from the URL and the body, so a caller's copy could contradict what is
  // really sent.
  return relay::equals_ignoring_ascii_case(name, "host") || relay::equals_ignoring_ascii_case(name, "content-length");
}

CommandReply upload_failure(const TransportFailure& failure) {
  const char* prefix = failure.stage == TransportFailure::Stage::build ? "网络客户端初始化失败: " : "文件上传失败: ";
  return CommandReply::failure(prefix + failure.cause);
}

}  // namespace

CommandReply attachment_put(std::string_view args_json, relay::HttpTransport& transport,
                            std::chrono::milliseconds timeout, std::stop_token stop) {
  try {
    auto input = relay::read_attachment_put_args(args_json);
    if (!input) return CommandReply::failure(input.error());
    // Byte for byte: "HTTPS://" and "http://" are both refused before any network use.
    if (!input->url.starts_with("https://")) return CommandReply::failure("附件上传地址无效");

    HttpRequest request;
    request.method = "PUT";
    request.url = std::move(input->url);
    request.https_only = true;
    request.read_body = false;
    request.timeout = timeout;
    request.stop = std::move(stop);
    // Pushed without the credential flag; a Content-Type given by the caller is added after it,
    // not merged with it.
    request.headers.push_back({"Content-Type", "application/octet-stream"});
    for (auto& [name, value] : input->headers) {
      // Signed headers belong to the prepared URL only: never sent to another origin.
      if (!is_dropped_header(name)) request.headers.push_back({std::move(name), std::move(value), true});
    }
    request.body = std::move(input->body);
    if (auto bad = relay::find_invalid_header(request.headers)) {
      return upload_failure({TransportFailure::Stage::send, *bad});
    }
    auto response = transport.send(request);
    if (!response) return upload_failure(response.error());
    // An HTTP error is still an answered upload: status 403 gives a successful reply holding 403.
    return CommandReply::value(std::to_string(response->status));
  } catch (const std::exception& e) {
    return upload_failure({TransportFailure::Stage::send, e.what()});
  }
}

CommandReply attachment_put(std::string_view args_json, std::stop_token stop) {
  return attachment_put(args_json, relay::curl_transport(), relay::kAttachmentPutTimeout, std::move(stop));
}

}  // namespace kavro
