/*
 * Assembles and runs a local service made of two listeners: a plain HTTP one for the API and
 * pages, and an HTTPS one for stored objects. create() opens the database, signing key and
 * certificate in the data folder, builds the shared context from them and registers the routes
 * without binding a port. start() then binds both ports, puts the resulting addresses into the
 * object store and context, and runs each listener on its own thread. stop(), which the destructor
 * also calls, ends both loops, joins the threads and closes the connections.
 */
#include "service_app.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "api_router.h"
#include "crypto.h"
#include "routes.h"
#include "shelf_page.h"
#include "web_assets.h"

namespace kavro::service {
namespace {

// The key that signs object URLs; made once and kept so that URLs survive a restart.
Result<std::string> load_signing_key(const std::filesystem::path& path) {
  {
    std::ifstream in(path);
    std::string stored(64, '0');
    // Only 64 lower-case hex digits count as a key. A missing, shorter or otherwise spelled file
    // falls through and is overwritten with a new key, after which URLs signed with the old one no
    // longer match.
    if (in.read(stored.data(), 64) && stored.find_first_not_of("0123456789abcdef") == std::string::npos)
      return stored;
  }
  const std::string fresh = random_hex(32) + "\n";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return fail("cannot write " + path.string());
  // A short write counts as failure, and fsync makes the key durable before anything is signed
  // with it.
  const bool ok = ::write(fd, fresh.data(), fresh.size()) == static_cast<ssize_t>(fresh.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) return fail("cannot write " + path.string());
  // Drops the trailing newline, so the first run returns the same 64 characters that a later run
  // reads back.
  return fresh.substr(0, 64);
}

// Binds without accepting yet, and returns the port really in use: port 0 lets the system choose a
// free one, so callers must take the result and not the requested number.
Result<int> bind_listener(httplib::Server& server, const std::string& host, int port, const char* what) {
  if (port == 0) {
    const int bound = server.bind_to_any_port(host);
    if (bound <= 0) return fail(std::string("cannot listen for ") + what + " on " + host);
    return bound;
  }
  if (!server.bind_to_port(host, port))
    return fail(std::string("cannot listen for ") + what + " on " + host + ":" + std::to_string(port) +
                " (port in use?)");
  return port;
}

// Both caps, shrunk to fit the process's descriptor limit (with room for the
// database, the object files and the listeners), so that a flood of connections
// meets the cap and not a failing accept.
std::pair<size_t, size_t> connection_caps(size_t api, size_t objects) {
  rlimit limit{};
  // With no readable or finite limit there is nothing to fit into, so both caps pass through
  // unchanged.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {api, objects};
  const size_t usable = limit.rlim_cur > 128 ? static_cast<size_t>(limit.rlim_cur) - 128 : 16;
  if (api + objects <= usable) return {api, objects};
  // The usable descriptors are split in the ratio of the requested caps. With a limit of 428,
  // usable is 300; requests of 400 and 200 then become 200 for the API and 300 * 200 / 600 = 100
  // for objects.
  const size_t object_share = std::max<size_t>(8, usable * objects / (api + objects));
  return {std::max<size_t>(8, usable - object_share), object_share};
}

}  // namespace

bool is_loopback_host(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  in_addr addr{};
  return inet_pton(AF_INET, host.c_str(), &addr) == 1 && (ntohl(addr.s_addr) >> 24) == 127;
}

Result<std::unique_ptr<ServiceApp>> ServiceApp::create(ServiceOptions options) {
  // Checked before the disk is touched, so a refused host leaves no data folder behind.
  if (!is_loopback_host(options.host)) return fail("refusing to listen on " + options.host + ": loopback only");
  std::error_code ec;
  std::filesystem::create_directories(options.data_dir, ec);
  if (ec) return fail("cannot create data folder " + options.data_dir.string() + ": " + ec.message());
  ::chmod(options.data_dir.c_str(), 0700);

  std::unique_ptr<ServiceApp> app(new ServiceApp());
  // The parameter is moved from here; everything below must read app->options_. An early return
  // from now on destroys a partly built app, whose destructor has to cope with listeners that are
  // still null.
  app->options_ = std::move(options);
  const auto& dir = app->options_.data_dir;
  auto db = Database::open(dir / "service.sqlite3");
  if (!db) return std::unexpected(db.error());
  app->db_ = std::move(*db);
  auto key = load_signing_key(dir / "signing.key");
  if (!key) return std::unexpected(key.error());
  if (auto r = ensure_self_signed_certificate(dir / "cert.pem", dir / "key.pem"); !r)
    return std::unexpected(r.error());
  app->objects_ = std::make_unique<ObjectStore>(dir / "objects", *key);
  app->ctx_ = std::make_unique<ServiceContext>(app->options_, *app->db_, *app->objects_);

  const auto [api_connections, object_connections] = connection_caps(kApiConnections, kObjectConnections);
  app->http_ = std::make_unique<ApiListener>(
      ApiListener::Limits{.workers = kApiWorkers, .max_connections = api_connections});
  app->https_ = std::make_unique<ObjectListener>(
      ObjectListener::Limits{.workers = kObjectWorkers, .max_connections = object_connections},
      (dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
  if (!app->https_->is_valid()) return fail("cannot load the certificate in " + dir.string());
  app->add_routes();
  return app;
}

void ServiceApp::add_routes() {
  // The library's default SO_REUSEPORT would let a second service share a
  // taken port silently; plain SO_REUSEADDR makes that a bind error.
  const auto reuse_addr_only = [](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  };
  http_->set_socket_options(reuse_addr_only);
  https_->set_socket_options(reuse_addr_only);
  // A reply leaves in two writes (head, then body). With Nagle on, the body
  // waits for the client's delayed ACK of the head, about 40 ms on every
  // other request of a kept-alive connection. Accepted sockets inherit this.
  http_->set_tcp_nodelay(true);
  https_->set_tcp_nodelay(true);
  http_->set_payload_max_length(kMaxBodyBytes);
  https_->set_payload_max_length(ObjectStore::kMaxObjectBytes + 1024);
  // Without test hooks the router gets a null fault source, and the hook routes further down are
  // not registered either.
  router_ = std::make_unique<ApiRouter>(*http_, *db_, ctx_->clock, options_.test_hooks ? &ctx_->faults : nullptr,
                                        options_.cors_origins);
  ApiRouter& router = *router_;
  add_auth_routes(router, *ctx_);
  add_sync_routes(router, *ctx_);
  add_account_routes(router, *ctx_);
  add_attachment_routes(router, *ctx_);
  add_room_routes(router, *ctx_);
  add_update_routes(router, *ctx_);
  add_message_routes(router, *ctx_);
  if (options_.test_hooks) add_test_hook_routes(router, *ctx_);
  if (options_.test_hooks) add_message_test_hook_routes(router, *ctx_);
  add_shelf_routes(*http_);
  std::error_code ec;
  // The error_code overload makes an unreadable path count as no web folder instead of throwing.
  const bool has_web = !options_.web_dir.empty() && std::filesystem::is_directory(options_.web_dir, ec);
  router.finish(has_web ? options_.web_dir : std::filesystem::path());
  add_object_routes(*https_, *ctx_);
  add_feedback_object_routes(*https_, *ctx_);
  if (has_web) {
    add_web_asset_routes(*http_, options_.web_dir);
    http_->set_mount_point("/", options_.web_dir.string());
  }
}

Result<void> ServiceApp::start() {
  auto port = bind_listener(*http_, options_.host, options_.port, "the API");
  if (!port) return std::unexpected(port.error());
  auto https_port = bind_listener(*https_, options_.host, options_.https_port, "object storage");
  if (!https_port) {
    http_->stop();
    return std::unexpected(https_port.error());
  }
  if (!http_->widen_backlog(kBacklog) || !https_->widen_backlog(kBacklog)) {
    http_->stop();
    https_->stop();
    return fail("cannot widen the listen queue");
  }
  port_ = *port;
  https_port_ = *https_port;
  const std::string host = options_.host == "::1" ? "[::1]" : options_.host;
  // The addresses can be built only after binding, because a requested port of 0 is not the real
  // one, and must be set before the threads start, because handlers may read them from then on.
  objects_->set_base_url("https://" + host + ":" + std::to_string(https_port_));
  ctx_->page_base_url = "http://" + host + ":" + std::to_string(port_);
  ctx_->rooms.set_base_url(ctx_->page_base_url);
  http_thread_ = std::thread([this] { http_->listen_after_bind(); });
  https_thread_ = std::thread([this] { https_->listen_after_bind(); });
  // httplib's stop() does nothing until the listen loop has started; a stop
  // that came earlier would leave the loop blocked in accept for good.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(http_->is_running() && https_->is_running()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return {};
}

void ServiceApp::stop() {
  if (http_) http_->stop();
  if (https_) https_->stop();
  // Joining first means neither accept loop is still running when the remaining connections are
  // closed.
  wait();
  if (http_) http_->close_connections();
  if (https_) https_->close_connections();
}

// Blocks until both listen loops have ended. The joinable checks let it return at once when
// start() never launched the threads or an earlier call already joined them.
void ServiceApp::wait() {
  if (http_thread_.joinable()) http_thread_.join();
  if (https_thread_.joinable()) https_thread_.join();
}

// Destroying a std::thread that is still joinable terminates the process, so the threads are
// joined here before the members go away.
ServiceApp::~ServiceApp() { stop(); }

}  // namespace kavro::service
