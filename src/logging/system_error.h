// The text of an operating-system error as the commands report it. Any thread.
#pragma once

#include <string>

namespace kavro::logging {

// "No such file or directory (os error 2)"
std::string system_error_text(int error_number);

}  // namespace kavro::logging
