#include "attachment_put_request.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

#include "command.h"
#include "reader_text.h"

namespace kavro::relay {

namespace {

using nlohmann::json;

constexpr std::string_view kCommand = "attachment_put";
constexpr std::string_view kArgument = "input";
constexpr const char* kFields[] = {"url", "headers", "body"};

// Event handler of the streaming reader. Only the fields of the record are
// kept; everything else is skipped as it streams by.
class ArgsReader final : public nlohmann::json_sax<json> {
 public:
  explicit ArgsReader(size_t args_size) : args_size_(args_size) {}

  AttachmentPutRequest request;
  std::optional<std::string> error;  // the reason, for the argument-error text
  bool input_missing = false;

  bool null() override { return scalar("null", target()); }
  bool boolean(bool) override { return scalar("boolean", target()); }
  bool number_integer(number_integer_t value) override {
    Target t = target();
    if (t == Target::byte) return fail(byte_error("integer `" + std::to_string(value) + "`"));
    return scalar("number", t);
  }
  bool number_unsigned(number_unsigned_t value) override {
    Target t = target();
    if (t != Target::byte) return scalar("number", t);
    if (value > 255) return fail(byte_error("integer `" + std::to_string(value) + "`"));
    request.body.push_back(static_cast<char>(static_cast<unsigned char>(value)));
    return true;
  }
  bool number_float(number_float_t, const string_t& text) override {
    Target t = target();
    if (t == Target::byte) return fail(byte_error("floating point `" + text + "`"));
    return scalar("number", t);
  }
  bool string(string_t& value) override {
    Target t = target();
    switch (t) {
      case Target::url:
        request.url = std::move(value);
        return true;
      case Target::header_value:
        request.headers.emplace_back(std::move(key_), std::move(value));
        return true;
      default:
        return scalar("string", t);
    }
  }
  bool binary(binary_t&) override { return scalar("bytes", target()); }

  bool start_object(std::size_t) override {
    Target t = target();
    switch (t) {
      case Target::args: return push(Frame::args);
      case Target::input: return push(Frame::record_object);
      case Target::headers: return push(Frame::headers);
      case Target::skip: return push(Frame::skip);
      default: return scalar("object", t);
    }
  }
  bool start_array(std::size_t) override {
    Target t = target();
    switch (t) {
      case Target::input: return push(Frame::record_array);
      case Target::body:
        // Every byte takes at least two characters ("0,").
        request.body.reserve(args_size_ / 4);
        return push(Frame::body);
      case Target::skip: return push(Frame::skip);
      default: return scalar("array", t);
    }
  }
  bool key(string_t& name) override {
    key_ = std::move(name);
    return true;
  }
  bool end_object() override { return pop(); }
  bool end_array() override { return pop(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    if (!error) error = reader_text(e.what());
    return false;
  }

 private:
  enum class Frame { args, record_object, record_array, headers, body, skip };
  enum class Target { args, input, url, headers, body, header_value, byte, skip, surplus, duplicate };

  struct Level {
    Frame frame;
    int positions = 0;  // values seen in a record array
  };

  // What the value that starts now is for; moves the record array along.
  Target target() {
    if (stack_.empty()) return Target::args;
    Level& top = stack_.back();
    switch (top.frame) {
      case Frame::args:
        if (key_ != kArgument) return Target::skip;
        input_seen_ = true;
        return Target::input;
      case Frame::record_object:
        for (int i = 0; i < 3; ++i) {
          if (key_ == kFields[i]) return field_target(i);
        }
        return Target::skip;
      case Frame::record_array:
        return field_target(top.positions++);
      case Frame::headers: return Target::header_value;
      case Frame::body: return Target::byte;
      case Frame::skip: return Target::skip;
    }
    return Target::skip;
  }

  Target field_target(int index) {
    if (index >= 3) return Target::surplus;
    if (seen_[index]) {
      duplicate_ = index;
      return Target::duplicate;
    }
    seen_[index] = true;
    static constexpr Target kTargets[] = {Target::url, Target::headers, Target::body};
    return kTargets[index];
  }

  bool push(Frame frame) {
    stack_.push_back({frame});
    return true;
  }

  bool pop() {
    Level level = stack_.back();
    stack_.pop_back();
    if (level.frame == Frame::record_array && level.positions != 3) return fail(length_error(level.positions));
    if (level.frame == Frame::record_object || level.frame == Frame::record_array) {
      for (int i = 0; i < 3; ++i) {
        if (!seen_[i]) return fail(std::string("missing field `") + kFields[i] + "`");
      }
    }
    if (level.frame == Frame::args && !input_seen_) {
      input_missing = true;
      return false;
    }
    return true;
  }

  // A value of `kind` where `t` wanted something else (or nothing).
  bool scalar(const char* kind, Target t) {
    switch (t) {
      case Target::skip: return true;
      case Target::args:
        input_missing = true;
        return false;
      case Target::input: return fail(std::string("invalid type: ") + kind + ", expected an AttachmentPutRequest object");
      case Target::url: return fail(type_error(kind, "a string", "url"));
      case Target::headers: return fail(type_error(kind, "an object of strings", "headers"));
      case Target::header_value: return fail(type_error(kind, "a string", "headers." + key_));
      case Target::body: return fail(type_error(kind, "an array of bytes", "body"));
      case Target::byte:
        return fail(type_error(kind, "a byte (0 to 255)", "body[" + std::to_string(request.body.size()) + "]"));
      case Target::surplus: return fail(length_error(4));
      case Target::duplicate: return fail(std::string("duplicate field `") + kFields[duplicate_] + "`");
    }
    return true;
  }

  static std::string type_error(std::string_view kind, std::string_view expected, std::string_view key) {
    std::string out = "invalid type: ";
    out.append(kind).append(", expected ").append(expected).append(" for `").append(key).append("`");
    return out;
  }
  std::string byte_error(std::string_view what) const {
    std::string out = "invalid value: ";
    out.append(what).append(", expected a byte (0 to 255) for `body[").append(std::to_string(request.body.size()));
    out.append("]`");
    return out;
  }
  static std::string length_error(int count) {
    return "invalid length " + std::to_string(count) + (count > 3 ? " or more" : "") +
           ", expected an array of 3 values";
  }

  bool fail(std::string reason) {
    if (!error) error = std::move(reason);
    return false;
  }

  size_t args_size_;
  std::vector<Level> stack_;
  std::string key_;
  bool seen_[3] = {false, false, false};
  int duplicate_ = -1;
  bool input_seen_ = false;
};

}  // namespace

std::expected<AttachmentPutRequest, std::string> read_attachment_put_args(std::string_view args_json) {
  ArgsReader reader(args_json.size());
  bool ok = json::sax_parse(args_json.begin(), args_json.end(), &reader);
  if (reader.input_missing) return std::unexpected(invalid_args(kCommand, kArgument, missing_key_reason(kCommand, kArgument)));
  if (!ok) return std::unexpected(invalid_args(kCommand, kArgument, reader.error.value_or("unreadable arguments")));
  return std::move(reader.request);
}

}  // namespace kavro::relay
