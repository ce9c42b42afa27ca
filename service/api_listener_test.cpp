#include "api_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "crypto.h"

namespace kavro::service {
namespace {

using namespace std::chrono_literals;

// A listener with three routes on a free loopback port.
template <class Listener>
class Running {
 public:
  template <class... Args>
  explicit Running(ApiListener::Limits limits, Args&&... args) : server_(limits, std::forward<Args>(args)...) {
    server_.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    for (const char* method : {"POST", "PUT"}) {
      const auto echo = [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body, "text/plain");
      };
      std::string_view(method) == "POST" ? server_.Post("/echo", echo) : server_.Put("/echo", echo);
    }
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Running() {
    server_.stop();
    thread_.join();
    server_.close_connections();
  }
  int port() const { return port_; }

 private:
  Listener server_;
  std::thread thread_;
  int port_ = 0;
};
using RunningListener = Running<ApiListener>;

// A raw client connection: bytes go out exactly as a test writes them. A reply
// that does not come within 20 s reads as none.
class Client {
 public:
  explicit Client(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    const timeval limit{20, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    const int one = 1;  // each send leaves as a segment of its own
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Client() { ::close(fd_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string& bytes) {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // The next reply's head and body, nullopt when the connection closed or nothing came.
  std::optional<std::pair<std::string, std::string>> reply() {
    size_t end;
    while ((end = received_.find("\r\n\r\n")) == std::string::npos)
      if (!receive()) return std::nullopt;
    std::string head = received_.substr(0, end);
    const size_t field = head.find("Content-Length: ");
    const size_t length = field == std::string::npos ? 0 : std::stoul(head.substr(field + 16));
    while (received_.size() < end + 4 + length)
      if (!receive()) return std::nullopt;
    std::string body = received_.substr(end + 4, length);
    received_.erase(0, end + 4 + length);
    return std::make_pair(std::move(head), std::move(body));
  }
  // True once the service closed (or reset) the connection, after whatever it
  // sent (false if it stayed open 20 s).
  bool closed_by_service() {
    char chunk[4096];
    ssize_t n;
    while ((n = ::recv(fd_, chunk, sizeof chunk, 0)) > 0) {
    }
    return n == 0 || errno == ECONNRESET;
  }

 private:
  bool receive() {
    char chunk[65536];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    received_.append(chunk, static_cast<size_t>(n));
    return true;
  }

  int fd_;
  bool connected_ = false;
  std::string received_;
};

const std::string kPing = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

std::string echo_request(const std::string& body) {
  return "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// With the library's own loop each of these connections would hold one of the
// two workers until its time-out (two minutes here); a new client would wait.
TEST(ApiListenerTest, AnswersNewClientsWhileMoreConnectionsThanWorkersAreIdleOrSlow) {
  RunningListener listener({.workers = 2, .head_time = 120s, .idle_time = 120s});
  std::vector<std::unique_ptr<Client>> idle, slow;
  for (int i = 0; i < 6; ++i) {
    idle.push_back(std::make_unique<Client>(listener.port()));
    ASSERT_TRUE(idle.back()->send(kPing));
    ASSERT_TRUE(idle.back()->reply());
  }
  const std::string body(100, 'b');
  for (int i = 0; i < 6; ++i) {
    slow.push_back(std::make_unique<Client>(listener.port()));
    // Half a head, or a whole head and part of its body.
    const std::string request = i % 2 ? kPing : echo_request(body);
    ASSERT_TRUE(slow.back()->send(request.substr(0, i % 2 ? 20 : request.size() - 50)));
  }
  for (int i = 0; i < 10; ++i) {
    Client fresh(listener.port());
    ASSERT_TRUE(fresh.send(kPing));
    const auto reply = fresh.reply();
    ASSERT_TRUE(reply) << "request " << i;
    EXPECT_EQ(reply->second, "pong");
  }
  // The slow ones finish and are answered; the idle ones are still open.
  for (size_t i = 0; i < slow.size(); ++i) {
    const std::string request = i % 2 ? kPing : echo_request(body);
    ASSERT_TRUE(slow[i]->send(request.substr(i % 2 ? 20 : request.size() - 50)));
    const auto reply = slow[i]->reply();
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->second, i % 2 ? "pong" : body);
  }
  for (auto& client : idle) {
    ASSERT_TRUE(client->send(kPing));
    EXPECT_TRUE(client->reply());
  }
}

// Whatever pieces a request arrives in, and whatever follows it on the
// connection, each is answered whole, in order, on the same kept-alive connection.
TEST(ApiListenerTest, AnswersRequestsWholeHoweverTheirBytesArrive) {
  RunningListener listener({.workers = 2});
  const std::string small(300, 's');
  const std::string large(3 << 20, 'L');
  const struct {
    const char* what;
    std::vector<std::string> pieces;
    std::vector<std::string> replies;
  } cases[] = {
      {"two pipelined requests in one write", {kPing + kPing}, {"pong", "pong"}},
      {"a head split inside its line ends", {"GET /ping HTTP/1.1\r", "\nHost: 127.0.0.1\r\n\r", "\n"}, {"pong"}},
      {"a body in pieces after its head",
       {echo_request(small).substr(0, 90), echo_request(small).substr(90, 200), echo_request(small).substr(290)},
       {small}},
      {"a large body", {echo_request(large)}, {large}},
      {"a body, then the next request's first half",
       {echo_request(small) + kPing.substr(0, 10), kPing.substr(10)},
       {small, "pong"}},
  };
  // Beyond the bytes waiting connections may hold, the worker reads the body.
  RunningListener tight_listener({.workers = 2, .buffer_budget = 64 * 1024});
  for (const auto& c : cases) {
    for (const int port : {listener.port(), tight_listener.port()}) {
      Client client(port);
      for (const auto& piece : c.pieces) ASSERT_TRUE(client.send(piece)) << c.what << " on " << port;
      for (const auto& expected : c.replies) {
        const auto reply = client.reply();
        ASSERT_TRUE(reply) << c.what << " on " << port;
        EXPECT_EQ(reply->second, expected) << c.what << " on " << port;
        EXPECT_EQ(reply->first.find("Connection: close"), std::string::npos) << c.what << " on " << port;
      }
      // Still open for the next request.
      ASSERT_TRUE(client.send(kPing)) << c.what << " on " << port;
      const auto next = client.reply();
      ASSERT_TRUE(next) << c.what << " on " << port;
      EXPECT_EQ(next->second, "pong") << c.what << " on " << port;
    }
  }
  // Many requests on one connection: the library's default closed it after the 5th.
  Client client(listener.port());
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(client.send(kPing));
    const auto reply = client.reply();
    ASSERT_TRUE(reply) << i;
    ASSERT_EQ(reply->first.find("Connection: close"), std::string::npos) << i;
  }
}

// A sender whose head never completes is dropped after the head time even if
// each byte comes quickly; a connection that sends nothing, or nothing more
// after a reply, is dropped after the idle time.
TEST(ApiListenerTest, DropsHeadsThatNeverCompleteAndIdleConnections) {
  RunningListener listener({.workers = 2, .head_time = 300ms, .idle_time = 300ms});
  Client silent(listener.port());
  Client served(listener.port());
  ASSERT_TRUE(served.send(kPing));
  ASSERT_TRUE(served.reply());
  Client trickle(listener.port());
  ASSERT_TRUE(trickle.send("GET /ping HTTP/1.1\r\nX-Slow: "));
  std::atomic<bool> done = false;
  std::thread sender([&] {
    for (int i = 0; i < 400 && !done && trickle.send("a"); ++i) std::this_thread::sleep_for(50ms);
  });
  EXPECT_TRUE(trickle.closed_by_service());
  done = true;
  sender.join();
  EXPECT_TRUE(silent.closed_by_service());
  EXPECT_TRUE(served.closed_by_service());
}

// Sends `first`, then one byte every 20 ms until told to stop (or 1,000 were sent).
class Trickle {
 public:
  Trickle(Client& client, const std::string& first) : client_(client) {
    ok_ = client_.send(first);
    thread_ = std::thread([this] {
      for (int i = 0; i < 1000 && !done_ && client_.send("a"); ++i) std::this_thread::sleep_for(20ms);
    });
  }
  ~Trickle() {
    done_ = true;
    thread_.join();
  }
  bool ok() const { return ok_; }

 private:
  Client& client_;
  bool ok_ = false;
  std::atomic<bool> done_ = false;
  std::thread thread_;
};

std::string large_body_head(const char* extra_field, size_t length) {
  return std::string("POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n") + extra_field +
         "Content-Length: " + std::to_string(length) + "\r\n\r\n";
}

// A large body that keeps coming, a byte at a time, ends at the body time
// however short each wait for a byte is; where the watcher reads it, no worker
// waits for it meanwhile. The stall time is far longer than the test, so only
// the bound on the whole body can end these.
TEST(ApiListenerTest, BodiesThatTrickleEndAtTheBodyTime) {
  const size_t length = 2 << 20;
  const std::string part(100 * 1024, 'p');
  const struct {
    const char* what;
    size_t budget;
    std::string first;
  } cases[] = {
      {"a body the connection waits for", 256u << 20, large_body_head("", length) + part},
      {"a body beyond what waiting connections may hold", 1024, large_body_head("", length) + part},
      {"a chunked body",
       256u << 20,
       "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n" + part},
      {"a body after 100 Continue", 256u << 20, large_body_head("Expect: 100-continue\r\n", length)},
  };
  for (const auto& c : cases) {
    RunningListener listener({.workers = 1, .head_time = 120s, .idle_time = 120s, .body_time = 400ms,
                              .stall_time = 120s, .buffer_budget = c.budget});
    Client slow(listener.port());
    Trickle trickle(slow, c.first);
    ASSERT_TRUE(trickle.ok()) << c.what;
    EXPECT_TRUE(slow.closed_by_service()) << c.what;
    // The one worker is free again.
    Client fresh(listener.port());
    ASSERT_TRUE(fresh.send(kPing)) << c.what;
    const auto reply = fresh.reply();
    ASSERT_TRUE(reply) << c.what;
    EXPECT_EQ(reply->second, "pong") << c.what;
  }

  // With a body time longer than the test: the one worker serves others while
  // a large body waits, and the body, once whole, is answered.
  RunningListener listener({.workers = 1, .body_time = 120s});
  Client slow(listener.port());
  ASSERT_TRUE(slow.send(large_body_head("", length) + part));
  for (int i = 0; i < 3; ++i) {
    Client fresh(listener.port());
    ASSERT_TRUE(fresh.send(kPing));
    const auto reply = fresh.reply();
    ASSERT_TRUE(reply) << i;
    EXPECT_EQ(reply->second, "pong");
  }
  ASSERT_TRUE(slow.send(std::string(length - part.size(), 'p')));
  const auto echoed = slow.reply();
  ASSERT_TRUE(echoed);
  EXPECT_EQ(echoed->second, std::string(length, 'p'));
}

// Beyond the cap a new connection closes the longest idle one; when every open
// connection is in the middle of a request, the new one is answered 503 and
// closed, and those waiting are unharmed.
TEST(ApiListenerTest, NewConnectionsBeyondTheCapCloseAnIdleOneOrAreRefused) {
  RunningListener listener({.workers = 2, .head_time = 120s, .idle_time = 120s, .max_connections = 3});
  const std::string half_ping = kPing.substr(0, 20);
  // Accepted in this order, so the listener sees the half heads before `newer`.
  Client idle(listener.port());
  Client slow_a(listener.port());
  ASSERT_TRUE(slow_a.send(half_ping));
  Client slow_b(listener.port());
  ASSERT_TRUE(slow_b.send(half_ping));

  Client newer(listener.port());
  ASSERT_TRUE(newer.send(kPing + half_ping));  // answered, then mid-request
  const auto pong = newer.reply();
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->second, "pong");
  EXPECT_TRUE(idle.closed_by_service());

  Client refused(listener.port());
  const auto busy = refused.reply();
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy->first.substr(0, 12), "HTTP/1.1 503");
  EXPECT_NE(busy->second.find(R"("success":false)"), std::string::npos) << busy->second;
  EXPECT_TRUE(refused.closed_by_service());

  for (Client* client : {&slow_a, &slow_b, &newer}) {
    ASSERT_TRUE(client->send(kPing.substr(20)));
    const auto reply = client->reply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->second, "pong");
  }
}

// The TLS listener keeps its connections the same way: handshakes that stall
// and idle kept-alive connections hold none of its workers.
TEST(ApiListenerTest, TlsConnectionsWaitWithoutWorkers) {
  const auto dir = std::filesystem::temp_directory_path() / ("kavro_listener_tls_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(ensure_self_signed_certificate(dir / "cert.pem", dir / "key.pem"));
  {
    Running<ObjectListener> listener({.workers = 1, .head_time = 120s, .idle_time = 120s},
                                     (dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
    const auto tls_client = [&] {
      auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", listener.port());
      client->enable_server_certificate_verification(false);
      client->set_keep_alive(true);
      client->set_read_timeout(20s);
      return client;
    };
    std::vector<std::unique_ptr<httplib::SSLClient>> idle;
    for (int i = 0; i < 3; ++i) {
      idle.push_back(tls_client());
      const auto res = idle.back()->Get("/ping");
      ASSERT_TRUE(res) << i;
      EXPECT_EQ(res->body, "pong");
    }
    Client stalled_handshake(listener.port());
    ASSERT_TRUE(stalled_handshake.send(std::string("\x16\x03\x01\x02\x00\x01", 6)));
    Client silent(listener.port());

    const std::string body(2 << 20, 'u');
    const auto fresh = tls_client();
    const auto res = fresh->Put("/echo", body, "application/octet-stream");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body.size(), body.size());
    EXPECT_EQ(res->body, body);
    for (auto& client : idle) {
      const auto again = client->Get("/ping");
      ASSERT_TRUE(again);
      EXPECT_EQ(again->body, "pong");
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kavro::service
