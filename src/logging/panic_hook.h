// The panic record: when the host dies abnormally (the fatal path below, an
// uncaught exception or a fatal signal) it leaves one file
// "runtime-panic-<ms>.jsonl" in the log folder, then the previous behaviour
// runs. Installed once at start-up on the main thread; fires on any thread.
#pragma once

#include <source_location>
#include <string_view>

#include "lib/core/app_paths.h"

namespace kavro::logging {

// Takes over std::terminate and the fatal signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT), keeping the previous handlers to run after the record.
void install_panic_hook(const AppPaths& paths);

// The host's fatal error: records `where` as "file:line", prints `message` to
// standard error and aborts. The message itself is not recorded.
[[noreturn]] void fatal(std::string_view message, std::source_location where = std::source_location::current());

}  // namespace kavro::logging
