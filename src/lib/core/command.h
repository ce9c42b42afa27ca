// The contract between the IPC dispatcher and the modules that implement
// commands: a body receives the raw JSON text of the named-arguments object
// and answers with JSON text, so large records never pass through a generic
// JSON tree on their way to the module that owns their format.
// Plain functions and values; any thread.
#pragma once

#include <string>
#include <string_view>

namespace kavro {

// The answer to one invocation. `json` is the result value when ok, else the
// failure value: a JSON string for every command, an object only for the
// body failures of api_request.
struct CommandReply {
  bool ok = true;
  std::string json = "null";

  static CommandReply value(std::string json_text) { return {true, std::move(json_text)}; }
  static CommandReply null() { return {true, "null"}; }
  static CommandReply failure(std::string_view message);
  static CommandReply failure_value(std::string json_value) { return {false, std::move(json_value)}; }
};

// "invalid args `{key}` for command `{command}`: {reason}"
std::string invalid_args(std::string_view command, std::string_view key, std::string_view reason);

// The reason given when a required key is absent.
std::string missing_key_reason(std::string_view command, std::string_view key);

// `text` as a JSON string literal (UTF-8 kept as is, controls escaped).
std::string json_quote(std::string_view text);

}  // namespace kavro
