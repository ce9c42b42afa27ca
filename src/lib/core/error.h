// The one error shape of the host: a user-facing message, carried by
// std::expected from the layer that fails up to the command that answers.
// Plain value type; any thread.
#pragma once

#include <expected>
#include <string>
#include <utility>

namespace kavro {

struct Error {
  std::string message;
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) {
  return std::unexpected<Error>(Error{std::move(message)});
}

}  // namespace kavro
