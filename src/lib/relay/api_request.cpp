/*
 * Turns JSON arguments into one HTTP request and the outcome into a CommandReply. The arguments
 * are parsed, checked field by field into an ApiRequestInput, built into an HttpRequest and handed
 * to the transport; the answer is parsed and written out again as compact JSON. Argument errors
 * leave as plain text, while later failures carry a message and a status, which is 0 when there
 * was no HTTP reply. The helpers keep nothing between calls and mostly report problems through
 * std::expected; standard exceptions that escape them become replies in the outer call.
 */
#include "lib/relay/api_request.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "context/app_config.h"
#include "lib/relay/curl_transport.h"
#include "lib/relay/form_encoding.h"
#include "lib/relay/reader_text.h"

namespace kavro {

namespace {

using nlohmann::json;
using relay::HttpHeader;
using relay::HttpRequest;
using relay::HttpResponse;
using relay::TransportFailure;

constexpr std::string_view kCommand = "api_request";
constexpr std::string_view kArgument = "input";

// JSON writing is recursive: refuse deeper nesting while reading.
constexpr int kMaxDepth = 128;

// Not a json::exception, so parse_json catches it separately and passes its text on unchanged.
struct TooDeep : std::runtime_error {
  TooDeep() : std::runtime_error("recursion limit exceeded") {}
};

// Most containers open at once anywhere in `text`, brackets inside strings not
// counted. Exact up to the first syntax error, which is all the parse below needs.
int max_nesting(std::string_view text) {
  int open = 0, most = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // Steps over the escaped character, so the \" in "a\"[" does not end the string and the
      // bracket after it stays uncounted.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      most = std::max(most, ++open);
    } else if (c == ']' || c == '}') {
      // Drops below zero on a stray closer, but such text is already a syntax error and the parse
      // stops there.
      --open;
    }
  }
  return most;
}

std::expected<json, std::string> parse_json(std::string_view text) {
  try {
    // The depth-checking parse is ten times slower (a callback per value): a
    // multi-megabyte sync reply takes the plain one unless it nests deeply.
    if (max_nesting(text) < kMaxDepth) return json::parse(text);
    // The callback receives the number of containers already open: the outermost reports 0, the
    // 128th reports 127 and passes, the 129th reports 128 and throws. Text of exactly 128 levels
    // therefore takes this path and still succeeds.
    return json::parse(text, [](int depth, json::parse_event_t event, json&) {
      if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
          depth >= kMaxDepth) {
        throw TooDeep();
      }
      // Returning false would drop the value from the result instead of stopping the parse.
      return true;
    });
  } catch (const json::exception& e) {
    return std::unexpected(relay::reader_text(e.what()));
  } catch (const TooDeep& e) {
    return std::unexpected(std::string(e.what()));
  }
}

// Writes no whitespace and keeps non-ASCII text as UTF-8; object keys come out sorted because json
// stores them that way. Strict mode throws on invalid UTF-8 instead of replacing bytes.
std::string compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::strict); }

// ---- the argument ----

struct ApiRequestInput {
  std::string base_url;
  std::string path;
  std::optional<std::string> method;
  std::optional<std::string> token;
  json body;  // null: no JSON body
  // An engaged but empty form differs from nullopt: it still takes the place of the JSON body.
  std::optional<std::vector<std::pair<std::string, std::string>>> form;
  std::optional<std::string> capabilities;
};

const char* kind_of(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "boolean";
    case json::value_t::string: return "string";
    case json::value_t::array: return "array";
    case json::value_t::object: return "object";
    case json::value_t::binary: return "bytes";
    case json::value_t::discarded: return "nothing";
    default: return "number";
  }
}

std::string type_error(const json& v, std::string_view expected, std::string_view key) {
  std::string out = "invalid type: ";
  out.append(kind_of(v)).append(", expected ").append(expected).append(" for `").append(key).append("`");
  return out;
}

using FieldResult = std::expected<void, std::string>;

// A null pointer means the key is absent, whereas a JSON null is present and fails the type check,
// so the two give different messages.
FieldResult read_string(const json* v, std::string_view key, std::string& out) {
  if (v == nullptr) return std::unexpected("missing field `" + std::string(key) + "`");
  if (!v->is_string()) return std::unexpected(type_error(*v, "a string", key));
  out = v->get<std::string>();
  return {};
}

// Absent and null both leave `out` untouched, so later code cannot tell them apart.
FieldResult read_optional_string(const json* v, std::string_view key, std::optional<std::string>& out) {
  if (v == nullptr || v->is_null()) return {};
  if (!v->is_string()) return std::unexpected(type_error(*v, "a string or null", key));
  out = v->get<std::string>();
  return {};
}

FieldResult read_form(const json* v, std::optional<std::vector<std::pair<std::string, std::string>>>& out) {
  if (v == nullptr || v->is_null()) return {};
  if (!v->is_object()) return std::unexpected(type_error(*v, "an object of strings or null", "form"));
  out.emplace();
  for (const auto& [name, value] : v->items()) {
    if (!value.is_string()) return std::unexpected(type_error(value, "a string", "form." + name));
    out->emplace_back(name, value.get<std::string>());
  }
  return {};
}

// Fields by name (object form) or by position (array form, all seven present).
std::expected<ApiRequestInput, std::string> read_input(const json& input) {
  static constexpr const char* kFields[] = {"baseUrl", "path", "method", "token", "body", "form", "capabilities"};
  // Points into `input`, with nullptr for an absent key. The values are copied into `out`, so the
  // result may outlive the parsed arguments.
  const json* fields[7] = {};
  if (input.is_object()) {
    for (int i = 0; i < 7; ++i) {
      auto it = input.find(kFields[i]);
      if (it != input.end()) fields[i] = &*it;
    }
  } else if (input.is_array()) {
    if (input.size() != 7) {
      return std::unexpected("invalid length " + std::to_string(input.size()) + ", expected an array of 7 values");
    }
    for (int i = 0; i < 7; ++i) fields[i] = &input[i];
  } else {
    return std::unexpected(std::string("invalid type: ") + kind_of(input) + ", expected an ApiRequest object");
  }

  ApiRequestInput out;
  // The readers all run, in this order, and the loop below reports the first failure: {} names
  // baseUrl although path is missing too.
  FieldResult steps[] = {
      read_string(fields[0], kFields[0], out.base_url),
      read_string(fields[1], kFields[1], out.path),
      read_optional_string(fields[2], kFields[2], out.method),
      read_optional_string(fields[3], kFields[3], out.token),
      read_form(fields[5], out.form),
      read_optional_string(fields[6], kFields[6], out.capabilities),
  };
  for (auto& step : steps) {
    if (!step) return std::unexpected(std::move(step.error()));
  }
  // Any JSON type is accepted, so there is nothing to check; an absent field leaves the default
  // null.
  if (fields[4] != nullptr) out.body = *fields[4];
  return out;
}

std::expected<ApiRequestInput, std::string> read_args(std::string_view args_json) {
  auto args = parse_json(args_json);
  if (!args) return std::unexpected(invalid_args(kCommand, kArgument, args.error()));
  // Arguments that are not an object get the same missing-key message as an object without the
  // key.
  auto it = args->is_object() ? args->find(kArgument) : args->end();
  if (!args->is_object() || it == args->end()) {
    return std::unexpected(invalid_args(kCommand, kArgument, missing_key_reason(kCommand, kArgument)));
  }
  auto input = read_input(*it);
  if (!input) return std::unexpected(invalid_args(kCommand, kArgument, input.error()));
  return input;
}

// ---- the request ----

std::string join_url(std::string_view base, std::string_view path) {
  while (base.ends_with('/')) base.remove_suffix(1);
  while (path.starts_with('/')) path.remove_prefix(1);
  std::string url(base);
  url.push_back('/');
  url.append(path);
  return url;
}

// Matching is case-sensitive and an unknown name is no error: "post" and "PATCH" both go out as
// GET.
std::string method_of(const std::optional<std::string>& method) {
  if (method && (*method == "POST" || *method == "PUT" || *method == "DELETE")) return *method;
  return "GET";
}

// A form or body is attached whatever the method, so a GET can carry content too. Headers are
// appended in a fixed order, with Content-Type last.
HttpRequest build_request(const ApiRequestInput& in, std::chrono::milliseconds timeout) {
  HttpRequest request;
  request.method = method_of(in.method);
  request.url = join_url(in.base_url, in.path);
  request.timeout = timeout;
  request.headers = {
      {"Accept", "application/json"},
      {"X-App-Version-Name", std::string(context::kVersion)},
      {"X-App-Version-Code", std::to_string(context::kVersionCode)},
      {"X-App-Channel", "official"},
      {"X-App-Platform", std::string(context::kPlatform)},
  };
  if (in.capabilities && !in.capabilities->empty()) request.headers.push_back({"X-App-Capabilities", *in.capabilities});
  // The final true sets the header's credential flag; the other headers leave it at its default.
  if (in.token && !in.token->empty()) request.headers.push_back({"Authorization", "Bearer " + *in.token, true});
  if (in.form) {
    request.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
    request.body = relay::form_urlencode(*in.form);
  } else if (!in.body.is_null()) {
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = compact(in.body);
  } else if (request.method == "POST" || request.method == "PUT") {
    // Methods that carry content say "Content-Length: 0" rather than leave
    // servers guessing (some wait for the connection to close, some answer 411).
    request.body.emplace();
  }
  return request;
}

// ---- the answer ----

CommandReply api_error(std::string_view message, int status) {
  // The text goes out as finished JSON, so the message has to be quoted here.
  std::string out = "{\"message\":";
  out.append(json_quote(message)).append(",\"status\":").append(std::to_string(status)).append("}");
  return CommandReply::failure_value(std::move(out));
}

// From 400 up, only an object with a string "message" supplies the error text; anything else,
// unparsable bodies included, gets the general one. Below 400, redirects included, the body must
// be JSON, so an empty 204 reply is a failure with status 204.
CommandReply map_reply(const HttpResponse& response) {
  auto body = parse_json(response.body);
  if (response.status >= 400) {
    if (body && body->is_object()) {
      auto it = body->find("message");
      if (it != body->end() && it->is_string()) return api_error(it->get<std::string>(), response.status);
    }
    return api_error("请求失败", response.status);
  }
  if (!body) return api_error("响应解析失败: " + body.error(), response.status);
  return CommandReply::value(compact(*body));
}

CommandReply map_failure(const TransportFailure& failure) {
  const char* prefix = failure.stage == TransportFailure::Stage::build ? "网络客户端初始化失败: " : "网络请求失败: ";
  return api_error(prefix + failure.cause, 0);
}

}  // namespace

CommandReply api_request(std::string_view args_json, relay::HttpTransport& transport,
                         std::chrono::milliseconds timeout, std::stop_token stop) {
  try {
    auto input = read_args(args_json);
    if (!input) return CommandReply::failure(input.error());
    HttpRequest request = build_request(*input, timeout);
    request.stop = std::move(stop);
    // Token and capabilities come from the arguments, so the finished headers are checked before
    // the transport sees the request.
    if (auto bad = relay::find_invalid_header(request.headers)) {
      return map_failure({TransportFailure::Stage::send, *bad});
    }
    auto response = transport.send(request);
    if (!response) return map_failure(response.error());
    return map_reply(*response);
  } catch (const std::exception& e) {
    // The try block spans the whole call, so an exception thrown while reading arguments or
    // writing the reply is also reported as a send failure.
    return map_failure({TransportFailure::Stage::send, e.what()});
  }
}

CommandReply api_request(std::string_view args_json, std::stop_token stop) {
  return api_request(args_json, relay::curl_transport(), relay::kApiRequestTimeout, std::move(stop));
}

}  // namespace kavro
