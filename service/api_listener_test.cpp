#include "api_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kavro::service {
namespace {

using namespace std::chrono_literals;

// A listener with two routes on a free loopback port.
class RunningListener {
 public:
  explicit RunningListener(ApiListener::Limits limits) : server_(limits) {
    server_.Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~RunningListener() {
    server_.stop();
    thread_.join();
    server_.close_connections();
  }
  int port() const { return port_; }

 private:
  ApiListener server_;
  std::thread thread_;
  int port_ = 0;
};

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
  // True once the service closed the connection (false if it stayed open 20 s).
  bool closed_by_service() {
    char byte;
    return ::recv(fd_, &byte, 1, 0) == 0;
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
  const std::string large(ApiListener::kWaitingBodyBytes + 4096, 'L');  // read by the worker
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
      {"a body larger than the waiting buffer", {echo_request(large)}, {large}},
      {"a body, then the next request's first half",
       {echo_request(small) + kPing.substr(0, 10), kPing.substr(10)},
       {small, "pong"}},
  };
  for (const auto& c : cases) {
    Client client(listener.port());
    for (const auto& piece : c.pieces) ASSERT_TRUE(client.send(piece)) << c.what;
    for (const auto& expected : c.replies) {
      const auto reply = client.reply();
      ASSERT_TRUE(reply) << c.what;
      EXPECT_EQ(reply->second, expected) << c.what;
      EXPECT_EQ(reply->first.find("Connection: close"), std::string::npos) << c.what;
    }
    // Still open for the next request.
    ASSERT_TRUE(client.send(kPing)) << c.what;
    const auto next = client.reply();
    ASSERT_TRUE(next) << c.what;
    EXPECT_EQ(next->second, "pong") << c.what;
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

}  // namespace
}  // namespace kavro::service
