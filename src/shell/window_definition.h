// Turns a compiled-in window definition into what the shell creates, so the
// windows of start-up and those made later share one conversion.
// Pure; any thread.
#pragma once

#include "context/app_config.h"
#include "shell/shell.h"

namespace kavro::shell {

WindowSpec window_spec_from(const context::WindowDefinition& definition);

}  // namespace kavro::shell
