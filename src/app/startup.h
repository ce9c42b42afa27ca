// The process entry of the host: names the process, builds the context,
// creates the configured windows, runs the setup step and the loop. Called
// once from main on the main thread; returns the exit code.
#pragma once

namespace kavro::startup {

int run(int argc, char** argv);

}  // namespace kavro::startup
