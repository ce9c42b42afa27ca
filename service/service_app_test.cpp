/*
 * Checks the service from three distances: pure calls to the flag parser and the loopback check,
 * requests against a TestService running in this process, and the built binary run through a
 * shell. The web tests write a small folder first, point the service at it, and remove it only
 * after the service in the inner scope is gone. The socket test relies on sharing a process with
 * the service, since it finds the service's descriptors in its own table. The binary tests use a
 * TestService for its temporary folder and, in one case, for the port it already occupies.
 */
#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>

#include "craft_catalog.h"
#include "service_flags.h"
#include "test_service.h"

namespace kavro::service::testing {
namespace {

using nlohmann::json;

TEST(ServiceFlagsTest, ReadsFlagsAndDefaultsTheDataFolder) {
  // Both spellings are mixed on purpose: "--port 9001" takes the next argument as its value,
  // "--https-port=9002" carries it after the equals sign, and "--test-hooks" takes none, so
  // "--cors-origin" after it must still be read as a flag.
  auto parsed = parse_flags({"--port", "9001", "--https-port=9002", "--test-hooks", "--cors-origin",
                             "http://127.0.0.1:5173", "--data-dir", "/tmp/x"},
                            "/xdg", "/home/u", "/web");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->options.port, 9001);
  EXPECT_EQ(parsed->options.https_port, 9002);
  EXPECT_TRUE(parsed->options.test_hooks);
  EXPECT_EQ(parsed->options.cors_origins, std::vector<std::string>{"http://127.0.0.1:5173"});
  EXPECT_EQ(parsed->options.data_dir, "/tmp/x");
  EXPECT_EQ(parsed->options.web_dir, "/web");

  // The fallback order is the XDG folder, then the home folder; with both set, as here, XDG wins.
  EXPECT_EQ(parse_flags({}, "/xdg", "/home/u", "")->options.data_dir, "/xdg/kavro_service");
  EXPECT_EQ(parse_flags({}, "", "/home/u", "")->options.data_dir, "/home/u/.local/share/kavro_service");
  EXPECT_EQ(parse_flags({}, "/xdg", "", "")->options.port, 8787);

  // One rejection each: a port above 65535, trailing text after the digits, a missing value, an
  // origin without an http or https scheme, and an unknown flag.
  const std::vector<std::string> bad[] = {
      {"--port", "70000"}, {"--port", "80a"}, {"--port"}, {"--cors-origin", "*"}, {"--bogus", "1"}};
  for (const auto& args : bad) EXPECT_FALSE(parse_flags(args, "/xdg", "", "")) << args[0];
  // With no flag and both environment values empty there is nowhere to put the data, which is an
  // error and not a silent default.
  EXPECT_FALSE(parse_flags({}, "", "", ""));
}

TEST(ServiceAppTest, ListensOnLoopbackOnly) {
  EXPECT_TRUE(is_loopback_host("127.0.0.1"));
  EXPECT_TRUE(is_loopback_host("127.1.2.3"));
  EXPECT_TRUE(is_loopback_host("::1"));
  EXPECT_FALSE(is_loopback_host("0.0.0.0"));
  EXPECT_FALSE(is_loopback_host("192.168.1.2"));
  ServiceOptions options;
  options.host = "0.0.0.0";
  // This folder should never matter: the expected message is about the host, so the address has to
  // be refused before any complaint about the folder.
  options.data_dir = "/nonexistent";
  const auto app = ServiceApp::create(options);
  ASSERT_FALSE(app);
  EXPECT_EQ(app.error().message, "refusing to listen on 0.0.0.0: loopback only");
}

TEST(ServiceAppTest, CorsOnlyForConfiguredOrigins) {
  TestService::Config config;
  config.cors_origins = {"http://127.0.0.1:5173"};
  TestService svc(config);
  // A preflight: the browser asks with OPTIONS before the real POST, and the answer must name the
  // origin exactly as configured.
  const Reply ok = svc.options("/api/settings", {{"Origin", "http://127.0.0.1:5173"},
                                                 {"Access-Control-Request-Method", "POST"}});
  EXPECT_EQ(ok.status, 204);
  const auto header = [](const Reply& r, const char* key) {
    const auto it = r.headers.find(key);
    return it == r.headers.end() ? std::string() : it->second;
  };
  EXPECT_EQ(header(ok, "Access-Control-Allow-Origin"), "http://127.0.0.1:5173");
  EXPECT_EQ(header(ok, "Access-Control-Allow-Methods"), "GET, POST");
  EXPECT_NE(header(ok, "Access-Control-Allow-Headers").find("X-App-Capabilities"), std::string::npos);

  // The lambda returns an empty string for an absent header, so the comparison below means that a
  // refused origin gets no allow header.
  const Reply refused = svc.options("/api/settings", {{"Origin", "http://evil.test"}});
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(header(refused, "Access-Control-Allow-Origin"), "");

  // Real requests carry the header too, failures included.
  const Reply unauthorised = svc.get("/api/settings", "", {{"Origin", "http://127.0.0.1:5173"}});
  EXPECT_EQ(unauthorised.status, 401);
  EXPECT_EQ(header(unauthorised, "Access-Control-Allow-Origin"), "http://127.0.0.1:5173");
  EXPECT_EQ(header(svc.get("/api/craft-catalog", "", {{"Origin", "http://evil.test"}}), "Access-Control-Allow-Origin"),
            "");
}

TEST(ServiceAppTest, ServesTheBuiltWebAppAtTheRoot) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folders.
  const auto web = std::filesystem::temp_directory_path() / ("kavro_web_" + std::to_string(::getpid()));
  std::filesystem::create_directories(web);
  std::ofstream(web / "index.html") << "<!doctype html><title>kavro</title>";
  TestService::Config config;
  config.web_dir = web;
  {
    TestService svc(config);
    const Reply page = svc.get("/");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.raw, "<!doctype html><title>kavro</title>");
    EXPECT_EQ(svc.get("/api/craft-catalog").body, success(craft_catalog()));
    // A page route of the app gets the page; API paths stay JSON 404s.
    EXPECT_EQ(svc.get("/todos/today", "", {{"Accept", "text/html"}}).raw, page.raw);
    // Asking for HTML must not turn an unknown API path into the page: a client would then try to
    // parse markup as JSON.
    EXPECT_EQ(svc.get("/api/nothing", "", {{"Accept", "text/html"}}).body, failure("接口不存在"));
  }
  std::filesystem::remove_all(web);
}

// The hashed scripts of the build are packed by the service itself and kept for good by
// browsers; what it does not pack (no brotli asked for, a range, another kind of file) comes
// from the folder as it is, kept as long. The page itself is not kept.
TEST(ServiceAppTest, ServesHashedAssetsPackedAndKeptForGood) {
  const auto web = std::filesystem::temp_directory_path() / ("kavro_assets_" + std::to_string(::getpid()));
  std::filesystem::create_directories(web / "assets");
  std::ofstream(web / "index.html") << "<!doctype html><title>kavro</title>";
  std::string script;
  // Repetitive text that packs well. Lines take 37 to 40 bytes depending on the digits of the
  // counter, so the loop stops after 7528 lines at 300,010 bytes.
  for (int i = 0; script.size() < 300'000; ++i) script += "export const icon" + std::to_string(i) + " = 'mdi:calendar';\n";
  std::ofstream(web / "assets" / "icons-Ab12.js", std::ios::binary) << script;
  std::ofstream(web / "assets" / "font-Cd34.woff2", std::ios::binary) << "wOF2 not text";
  TestService::Config config;
  config.web_dir = web;
  {
    TestService svc(config);
    const auto header = [](const Reply& r, const char* key) {
      const auto it = r.headers.find(key);
      // A visible marker instead of an empty string, so the table below can state that a header is
      // absent.
      return it == r.headers.end() ? std::string("(none)") : it->second;
    };
    const std::string forever = "public, max-age=31536000, immutable";
    const httplib::Headers brotli{{"Accept-Encoding", "gzip, deflate, br"}};
    for (int round = 0; round < 2; ++round) {  // packed once, then from what was kept
      const Reply packed = svc.get("/assets/icons-Ab12.js", "", brotli);
      EXPECT_EQ(packed.status, 200);
      EXPECT_EQ(header(packed, "Content-Encoding"), "br");
      // Content-Length counts the bytes sent, while `raw` below holds the unpacked script. The
      // limit is 300,010 / 10 = 30,001 bytes, which a reply sent unpacked would far exceed.
      EXPECT_LT(std::stoul(header(packed, "Content-Length")), script.size() / 10);
      EXPECT_EQ(header(packed, "Content-Type"), "text/javascript");
      EXPECT_EQ(header(packed, "Cache-Control"), forever);
      // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 300 KB strings on a
      // mismatch.
      EXPECT_TRUE(packed.raw == script) << "the unpacked script differs";
    }
    // Requests that must be answered with the file's own bytes. Range ends are inclusive, so
    // "bytes=0-5" asks for six bytes, the word "export", and gets 206 even though the client
    // accepts brotli.
    struct Case {
      const char* path;
      httplib::Headers headers;
      int status;
      std::string body;
      std::string cache;
    } cases[] = {
        {"/assets/icons-Ab12.js", {{"Accept-Encoding", "identity"}}, 200, script, forever},
        {"/assets/icons-Ab12.js", {{"Accept-Encoding", "br"}, {"Range", "bytes=0-5"}}, 206, "export", forever},
        {"/assets/font-Cd34.woff2", brotli, 200, "wOF2 not text", forever},
        {"/", brotli, 200, "<!doctype html><title>kavro</title>", "(none)"},
    };
    for (const auto& c : cases) {
      const Reply r = svc.get(c.path, "", c.headers);
      EXPECT_EQ(r.status, c.status) << c.path;
      EXPECT_TRUE(r.raw == c.body) << c.path;
      EXPECT_EQ(header(r, "Cache-Control"), c.cache) << c.path;
    }
    // A missing script must be a 404; the page in its place would reach the browser as broken
    // JavaScript.
    EXPECT_EQ(svc.get("/assets/missing-Ef56.js", "", brotli).status, 404);
  }
  std::filesystem::remove_all(web);
}

// The service runs in this process: its end of a connection is one of our
// own descriptors, the socket whose peer is the client's local address.
std::optional<int> service_end_of(int client) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  // The client's local address and port were picked by the kernel at connect, and the service sees
  // the same pair as its peer.
  if (::getsockname(client, reinterpret_cast<sockaddr*>(&local), &length) != 0) return std::nullopt;
  DIR* fds = ::opendir("/proc/self/fd");
  std::optional<int> found;
  // When the folder cannot be opened the loop sees a null entry at once and the result stays
  // empty.
  while (dirent* entry = fds ? ::readdir(fds) : nullptr) {
    // "." and ".." become 0 here and are dropped below together with the standard streams.
    const int fd = std::atoi(entry->d_name);
    sockaddr_in peer{};
    // Reset for each descriptor, because getpeername overwrites the length it is given.
    socklen_t peer_length = sizeof peer;
    // getpeername fails for files, pipes and listening sockets, which leaves only connected
    // sockets to compare.
    if (fd <= 2 || fd == client || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) != 0) continue;
    // Both sides are in network byte order, so they compare without conversion.
    if (peer.sin_family == AF_INET && peer.sin_port == local.sin_port && peer.sin_addr.s_addr == local.sin_addr.s_addr)
      found = fd;
  }
  if (fds) ::closedir(fds);
  return found;
}

// Without TCP_NODELAY a kept-alive connection stalls about 40 ms on every
// other reply (the body waits for the delayed ACK of the head), so the
// service's ends of both listeners must carry it.
TEST(ServiceAppTest, ConnectionsSendWithoutWaitingForAcks) {
  TestService svc;
  for (const int port : {svc.app().port(), svc.app().https_port()}) {
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << port;
    // The listener accepts on its own thread: look until it has.
    std::optional<int> server_end;
    // connect succeeds once the kernel has queued the connection, possibly before the service has
    // accepted it and owns a descriptor. The deadline turns a listener that never accepts into a
    // failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(server_end = service_end_of(client)) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(server_end) << port;
    int nodelay = 0;
    socklen_t size = sizeof nodelay;
    ASSERT_EQ(::getsockopt(*server_end, IPPROTO_TCP, TCP_NODELAY, &nodelay, &size), 0);
    EXPECT_NE(nodelay, 0) << port;
    ::close(client);
  }
}

// The binary as scripts and e2e tests run it.
std::string run_capture(const std::string& command, int& exit_code) {
  // Collects standard output only; commands that need the error text add "2>&1" themselves. The
  // exit code is known only after pclose has waited for the shell, and -1 means the shell could
  // not be started.
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  char buf[512];
  while (pipe && std::fgets(buf, sizeof buf, pipe)) out += buf;
  exit_code = pipe ? WEXITSTATUS(::pclose(pipe)) : -1;
  return out;
}

TEST(ServiceBinaryTest, ExplainsATakenPortOrAnUnusableDatabaseInOneLine) {
  TestService svc;
  // A data folder of its own, so that the port is the only thing the second instance shares with
  // the first.
  const auto dir = svc.data_dir() / "second";
  int code = 0;
  const std::string taken = run_capture(std::string(KAVRO_SERVICE_BINARY) + " --port " +
                                            std::to_string(svc.app().port()) + " --data-dir " + dir.string() + " 2>&1",
                                        code);
  EXPECT_EQ(code, 1);
  // Compared whole, newline included: any further output would fail the test.
  EXPECT_EQ(taken, "kavro_service: cannot listen for the API on 127.0.0.1:" + std::to_string(svc.app().port()) +
                       " (port in use?)\n");

  const auto unusable = svc.data_dir() / "third";
  std::filesystem::create_directories(unusable / "service.sqlite3");  // a folder where the database file belongs
  const std::string broken =
      run_capture(std::string(KAVRO_SERVICE_BINARY) + " --port 0 --data-dir " + unusable.string() + " 2>&1", code);
  EXPECT_EQ(code, 1);
  // Only the start is fixed, as the reason that follows may vary; the newline count below still
  // holds it to one line.
  EXPECT_TRUE(broken.starts_with("kavro_service: cannot open database " + (unusable / "service.sqlite3").string()))
      << broken;
  EXPECT_EQ(std::count(broken.begin(), broken.end(), '\n'), 1);
}

TEST(ServiceBinaryTest, PrintsTheReadyLineAndStopsOnSigterm) {
  TestService svc;  // only for its temporary folder
  const auto dir = svc.data_dir() / "bin";
  int code = 0;
  // The shell starts it, reads the first line, then stops it.
  const std::string fifo = (svc.data_dir() / "ready").string();
  // Opening a fifo blocks until both ends are open, so the service in the background waits for
  // head to read. head returns after the first line, and only then is SIGTERM sent. The shell ends
  // with the status of `wait`, so `code` is the service's own exit code.
  const std::string out = run_capture("mkfifo " + fifo + "; " + KAVRO_SERVICE_BINARY + " --port 0 --data-dir " +
                                          dir.string() + " > " + fifo + " 2>/dev/null & pid=$!; head -n1 " + fifo +
                                          "; kill $pid; wait $pid",
                                      code);
  EXPECT_EQ(code, 0) << out;
  ASSERT_TRUE(out.starts_with("KAVRO_SERVICE_READY ")) << out;
  // Everything after the prefix is one JSON object, from which scripts learn the ports that
  // "--port 0" left to the system.
  const json ready = json::parse(out.substr(std::string("KAVRO_SERVICE_READY ").size()));
  EXPECT_GT(ready["port"].get<int>(), 0);
  EXPECT_GT(ready["https_port"].get<int>(), 0);
  EXPECT_EQ(ready["cert"], (dir / "cert.pem").string());
  // The service has already exited here, so the certificate must outlive the process that
  // announced it.
  EXPECT_TRUE(std::filesystem::exists(ready["cert"].get<std::string>()));
}

}  // namespace
}  // namespace kavro::service::testing
