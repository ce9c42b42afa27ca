// kavro_service: the local reference service. Prints one ready line on stdout
// (KAVRO_SERVICE_READY followed by JSON with the ports and the certificate
// path) and serves until SIGINT or SIGTERM.
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>

#include "service_app.h"
#include "service_flags.h"

#ifndef KAVRO_WEB_DIST
#define KAVRO_WEB_DIST ""
#endif

int main(int argc, char** argv) {
  using namespace kavro::service;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  auto flags = parse_flags(std::vector<std::string>(argv + 1, argv + argc), data_home ? data_home : "",
                           home ? home : "", KAVRO_WEB_DIST);
  if (!flags) {
    std::cerr << "kavro_service: " << flags.error().message << "\n" << kUsage;
    return 2;
  }
  if (flags->help) {
    std::cout << kUsage;
    return 0;
  }

  // Signals are taken by sigwait below, never by a listener thread.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto app = ServiceApp::create(flags->options);
  if (!app) {
    std::cerr << "kavro_service: " << app.error().message << std::endl;
    return 1;
  }
  if (auto started = (*app)->start(); !started) {
    std::cerr << "kavro_service: " << started.error().message << std::endl;
    return 1;
  }
  const nlohmann::json ready{{"host", flags->options.host},
                             {"port", (*app)->port()},
                             {"https_port", (*app)->https_port()},
                             {"cert", (*app)->cert_path().string()},
                             {"data_dir", flags->options.data_dir.string()},
                             {"test_hooks", flags->options.test_hooks}};
  std::cout << "KAVRO_SERVICE_READY " << ready.dump() << std::endl;

  int sig = 0;
  sigwait(&stop_signals, &sig);
  std::cerr << "kavro_service: stopping" << std::endl;
  (*app)->stop();
  return 0;
}
