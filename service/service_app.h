// One running service instance: opens the data folder (database, signing key,
// certificate), registers the routes and runs the HTTP and HTTPS listeners on
// their own threads. Create, start and stop from one thread (main or a test).
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "api_listener.h"
#include "api_router.h"
#include "lib/core/error.h"
#include "service_context.h"

namespace kavro::service {

class ServiceApp {
 public:
  // Requests served at once; idle and slow connections hold no worker.
  static constexpr size_t kApiWorkers = 32;
  static constexpr size_t kObjectWorkers = 8;
  // Connections open at once (fewer when the descriptor limit is low).
  static constexpr size_t kApiConnections = 1024;
  static constexpr size_t kObjectConnections = 256;
  static constexpr int kBacklog = 1024;

 public:
  static Result<std::unique_ptr<ServiceApp>> create(ServiceOptions options);
  ~ServiceApp();
  ServiceApp(const ServiceApp&) = delete;
  ServiceApp& operator=(const ServiceApp&) = delete;

  // Binds both listeners (a taken port is an error) and starts serving.
  Result<void> start();
  void stop();
  // Blocks until both listeners ended.
  void wait();

  int port() const { return port_; }
  int https_port() const { return https_port_; }
  std::filesystem::path cert_path() const { return options_.data_dir / "cert.pem"; }
  const ServiceOptions& options() const { return options_; }
  // The stores and clock the routes share (in-process tests and benchmarks).
  ServiceContext& context() { return *ctx_; }

 private:
  ServiceApp() = default;
  void add_routes();

  ServiceOptions options_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<ObjectStore> objects_;
  std::unique_ptr<ServiceContext> ctx_;
  std::unique_ptr<ApiListener> http_;
  std::unique_ptr<ObjectListener> https_;
  std::unique_ptr<ApiRouter> router_;  // its handlers refer to it while serving
  std::thread http_thread_, https_thread_;
  int port_ = 0, https_port_ = 0;
};

// True for 127.0.0.0/8, "localhost" and "::1": the only addresses the service binds.
bool is_loopback_host(const std::string& host);

}  // namespace kavro::service
