// Small requests one after another, the way a sync run makes them: through a
// kept-alive connection, through a new connection each (Connection: close),
// and through the host's relay (libcurl, one handle per request). Shows the
// wait for delayed ACKs, if any. Run by hand; see README.md.
//
//   service_rounds_bench [requests=14] [rounds=21] [port]
//
// With a port, a kavro_service already running on 127.0.0.1 is measured;
// otherwise one is started in this process.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lib/relay/curl_transport.h"
#include "service/service_app.h"

using namespace kavro::service;

namespace {

constexpr const char* kPath = "/api/craft-catalog";  // small reply, no sign-in

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Figures {
  std::vector<double> ms;
  void print(const char* what, int requests) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s %d requests: median %7.2f ms, min %7.2f, max %7.2f (%zu rounds)\n", what, requests,
                ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int requests = argc > 1 ? std::atoi(argv[1]) : 14;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
  int port = argc > 3 ? std::atoi(argv[3]) : 0;
  if (requests <= 0 || rounds <= 0) {
    std::fprintf(stderr, "usage: %s [requests] [rounds] [port]\n", argv[0]);
    return 2;
  }

  std::unique_ptr<ServiceApp> app;
  const auto dir = std::filesystem::temp_directory_path() / ("service_rounds_bench_" + std::to_string(::getpid()));
  if (port == 0) {
    ServiceOptions options;
    options.port = 0;
    options.https_port = 0;
    options.data_dir = dir;
    auto made = ServiceApp::create(options);
    if (!made || !(*made)->start()) {
      std::fprintf(stderr, "cannot start the service\n");
      return 1;
    }
    app = std::move(*made);
    port = app->port();
  }
  const std::string base = "http://127.0.0.1:" + std::to_string(port);

  bool ok = true;
  const std::function<void()> kept_alive = [&] {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    for (int i = 0; i < requests; ++i) ok = ok && client.Get(kPath) && true;
  };
  const std::function<void()> closed = [&] {
    httplib::Client client("127.0.0.1", port);
    for (int i = 0; i < requests; ++i) ok = ok && client.Get(kPath) && true;
  };
  const std::function<void()> relay = [&] {
    for (int i = 0; i < requests; ++i) {
      kavro::relay::HttpRequest request;
      request.method = "GET";
      request.url = base + kPath;
      const auto reply = kavro::relay::curl_transport().send(request);
      ok = ok && reply && reply->status == 200;
    }
  };
  struct Way {
    const char* name;
    const std::function<void()>* run;
    Figures figures;
  };
  Way ways[] = {{"kept-alive connection", &kept_alive, {}},
                {"Connection: close", &closed, {}},
                {"host relay (libcurl)", &relay, {}}};
  for (auto& way : ways) (*way.run)();  // warm-up
  // Interleaved, so that the machine's load falls on all three alike.
  for (int r = 0; r < rounds; ++r) {
    for (auto& way : ways) {
      const auto t0 = std::chrono::steady_clock::now();
      (*way.run)();
      way.figures.ms.push_back(ms_since(t0));
    }
  }
  for (auto& way : ways) way.figures.print(way.name, requests);
  if (app) {
    app->stop();
    app.reset();
    std::filesystem::remove_all(dir);
  }
  if (!ok) std::fprintf(stderr, "some requests failed\n");
  return ok ? 0 : 1;
}
