// The two commands over real sockets: libcurl against recording servers on
// 127.0.0.1 (plain HTTP for api_request, HTTPS with a CA made here for
// attachment_put).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <random>
#include <thread>

#include "lib/relay/api_request.h"
#include "lib/relay/attachment_put.h"
#include "lib/relay/curl_transport.h"
#include "lib/relay/test_certificates.h"

namespace kavro {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

struct Recorded {
  std::string method;
  std::string target;
  // A multimap keeps repeated header lines, so a test can see two Content-Type lines.
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::string body;
};

// An HTTP(S) server on 127.0.0.1 that records every request and answers with
// `respond`. Handlers may wait on the gate; the destructor opens it.
class RecordingServer {
 public:
  // Takes ownership of the server, plain or TLS. The scheme must match it, as base() merely puts
  // that text in front; its pointer is kept, so pass a literal.
  explicit RecordingServer(std::unique_ptr<httplib::Server> server, const char* scheme)
      : server_(std::move(server)), scheme_(scheme) {
    // Runs on the server's threads and records before it answers, so a test can see a request
    // while its reply is still held back.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
      Recorded r{req.method, req.target, {}, req.body};
      for (const auto& [name, value] : req.headers) {
        std::string lower = name;
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The server library adds address and port entries of its own to the header map; they were
        // not on the wire, so they are left out.
        if (!lower.starts_with("remote_") && !lower.starts_with("local_")) r.headers.emplace(lower, value);
      }
      std::function<void(const httplib::Request&, httplib::Response&)> respond;
      {
        std::lock_guard lock(mutex_);
        recorded_.push_back(std::move(r));
        // Copied under the lock, called after its release. A responder that calls wait_gate takes
        // the same non-recursive mutex, so calling it here would deadlock.
        respond = respond_;
      }
      changed_.notify_all();
      respond(req, res);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Delete(".*", handler);
    server_->Patch(".*", handler);
    // Binding first sets port_ before the thread starts, and it does not change later, so base()
    // and port() read it without the lock. The constructor returns once the server runs, so a
    // client may connect at once.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(1ms);
  }
  ~RecordingServer() {
    // The gate opens first, because a handler still waiting on it would hold up the shutdown until
    // its limit ran out. The thread can be joined only after the stop.
    open_gate();
    server_->stop();
    thread_.join();
  }

  std::string base() const { return std::string(scheme_) + "://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

  // A request being answered keeps its own copy of the old function; the new one serves requests
  // recorded later. Whatever it captures by reference must outlive the last request.
  void respond(std::function<void(const httplib::Request&, httplib::Response&)> fn) {
    std::lock_guard lock(mutex_);
    respond_ = std::move(fn);
  }
  void answer(int status, std::string body, std::string type = "application/json") {
    // Captures by value, since the responder runs after answer() has returned. With an empty body,
    // type goes unused.
    respond([=](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      if (!body.empty()) res.set_content(body, type.c_str());
    });
  }

  std::vector<Recorded> requests() {
    std::lock_guard lock(mutex_);
    return recorded_;
  }
  // Waits until a request for `target` has arrived.
  bool wait_for(const std::string& target, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Looks through all recorded requests, so one that came before the call counts at once. The
    // target is compared with its query string; false means the limit passed.
    return changed_.wait_for(lock, limit, [&] {
      return std::any_of(recorded_.begin(), recorded_.end(), [&](const Recorded& r) { return r.target == target; });
    });
  }
  // Blocks a handler until the gate opens or `limit` passes; true when opened.
  bool wait_gate(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Shares its condition variable with wait_for, so a new request wakes it too and the predicate
    // sends it back to sleep. Once open, the gate stays open.
    return changed_.wait_for(lock, limit, [&] { return gate_open_; });
  }
  void open_gate() {
    {
      std::lock_guard lock(mutex_);
      gate_open_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  const char* scheme_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Recorded> recorded_;
  bool gate_open_ = false;
  std::function<void(const httplib::Request&, httplib::Response&)> respond_ = [](const httplib::Request&,
                                                                                   httplib::Response& res) {
    res.set_content(R"({"success":true,"data":null})", "application/json");
  };
};

// Accepts one connection and keeps the raw bytes of the request, so the order
// of header lines on the wire can be checked.
class RawOnceServer {
 public:
  RawOnceServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port at 0, which asks the kernel for a free one; getsockname reads back
    // its choice.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 1) != 0) throw std::runtime_error("bind");
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~RawOnceServer() {
    ::shutdown(fd_, SHUT_RDWR);
    // The shutdown above wakes an accept that no client reached, so the join can return. The
    // socket is closed only when the thread no longer uses it.
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The request, once the answer has been sent.
  std::string raw() {
    // The join stands in for a lock: after it nothing writes raw_. It blocks until a client has
    // been served, so send the request first.
    if (thread_.joinable()) thread_.join();
    return raw_;
  }

 private:
  void serve() {
    int conn = ::accept(fd_, nullptr, nullptr);
    if (conn < 0) return;
    char buf[4096];
    // The total to read; npos means not yet known, so the loop cannot end on size before the blank
    // line has come.
    size_t want = std::string::npos;
    while (true) {
      ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) break;
      raw_.append(buf, static_cast<size_t>(n));
      auto end = raw_.find("\r\n\r\n");
      if (end != std::string::npos && want == std::string::npos) {
        // Headers, four bytes for the blank line, then the announced body: a header end at 100
        // with a Content-Length of 13 gives 117. The test cl < end ignores the same text inside a
        // body, and 16 is the length of the searched text.
        want = end + 4;
        auto cl = raw_.find("Content-Length: ");
        if (cl != std::string::npos && cl < end) want += std::stoul(raw_.substr(cl + 16));
      }
      if (raw_.size() >= want) break;
    }
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
    ::send(conn, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(conn);
  }

  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::string raw_;
};

std::string api_args(const json& input) { return json{{"input", input}}.dump(); }

json error_of(const CommandReply& reply) {
  EXPECT_FALSE(reply.ok) << reply.json;
  return json::parse(reply.json);
}

// Splits the request head at CRLF and stops at the blank line, where end equals start, so body
// bytes are not taken for header lines.
std::vector<std::string> header_lines(const std::string& raw) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = raw.find("\r\n", start);
    if (end == std::string::npos || end == start) break;
    lines.push_back(raw.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// ---- api_request over plain HTTP ----

class ApiRequestLoopback : public testing::Test {
 protected:
  RecordingServer server{std::make_unique<httplib::Server>(), "http"};
};

TEST(ApiRequestWire, HeaderLinesGoOutInTheFixedOrderAndNothingElse) {
  RawOnceServer full;
  // The slash ending the base and the one starting the path must become one. The body goes out
  // with sorted keys and no spaces, 13 bytes, which is the length expected below.
  CommandReply reply = api_request(api_args({{"baseUrl", full.base() + "/"},
                                             {"path", "/api/todos/sync-upload"},
                                             {"method", "POST"},
                                             {"token", "tok"},
                                             {"capabilities", "period-v1,attachments-v1"},
                                             {"body", {{"b", 1}, {"a", 2}}}}));
  EXPECT_TRUE(reply.ok) << reply.json;
  std::string raw = full.raw();
  // 17 is the length of base() up to and including the colon before the port, so substr(17) is the
  // port alone.
  EXPECT_THAT(header_lines(raw), testing::ElementsAre("POST /api/todos/sync-upload HTTP/1.1",
                                                      "Host: 127.0.0.1:" + full.base().substr(17),
                                                      "Accept: application/json", "X-App-Version-Name: 1.20.2",
                                                      "X-App-Version-Code: 12002", "X-App-Channel: official",
                                                      "X-App-Platform: linux",
                                                      "X-App-Capabilities: period-v1,attachments-v1",
                                                      "Authorization: Bearer tok", "Content-Type: application/json",
                                                      "Content-Length: 13"));
  EXPECT_TRUE(raw.ends_with("\r\n\r\n{\"a\":2,\"b\":1}"));

  // An empty token or capabilities must drop the header line, not send it empty. With no method
  // given the request is a GET, and with no body it has no Content-Type or Content-Length.
  RawOnceServer bare;
  api_request(api_args({{"baseUrl", bare.base()}, {"path", "api/x"}, {"token", ""}, {"capabilities", ""}}));
  EXPECT_THAT(header_lines(bare.raw()),
              testing::ElementsAre("GET /api/x HTTP/1.1", "Host: 127.0.0.1:" + bare.base().substr(17),
                                   "Accept: application/json", "X-App-Version-Name: 1.20.2",
                                   "X-App-Version-Code: 12002", "X-App-Channel: official", "X-App-Platform: linux"));
}

TEST_F(ApiRequestLoopback, UrlJoinAndMethodReachTheServer) {
  // method is json so that null can be given too. Names match in exact case, so "post" becomes
  // GET, as do PATCH and null. Queries must arrive unchanged, with %7E neither decoded nor escaped
  // again.
  struct Case {
    std::string base_suffix;
    std::string path;
    json method;
    std::string seen_method;
    std::string seen_target;
  } cases[] = {
      {"///", "///api/a", "POST", "POST", "/api/a"},
      {"", "api/b?last_sync_time=12&x=%7E", "PUT", "PUT", "/api/b?last_sync_time=12&x=%7E"},
      {"/", "api/c", "DELETE", "DELETE", "/api/c"},
      {"/", "api/d", "post", "GET", "/api/d"},
      {"/", "api/e", "PATCH", "GET", "/api/e"},
      {"/", "api/f", nullptr, "GET", "/api/f"},
  };
  for (const auto& c : cases) {
    CommandReply reply = api_request(api_args({{"baseUrl", server.base() + c.base_suffix}, {"path", c.path}, {"method", c.method}}));
    EXPECT_TRUE(reply.ok) << reply.json;
  }
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].method, cases[i].seen_method) << i;
    EXPECT_EQ(seen[i].target, cases[i].seen_target) << i;
  }
}

TEST_F(ApiRequestLoopback, FormAndBodyCasesOnTheWire) {
  // A form wins over a body, and even an empty form sends its content type. A null body counts as
  // none. Numbers keep their kind: 2.0 does not become 2.
  struct Case {
    json extra;
    std::optional<std::string> content_type;
    std::string body;
  } cases[] = {
      {{{"form", {{"skin_id", "a b~"}}}, {"body", {{"x", 1}}}}, "application/x-www-form-urlencoded", "skin_id=a+b%7E"},
      {{{"form", json::object()}, {"body", {{"x", 1}}}}, "application/x-www-form-urlencoded", ""},
      {{{"body", json::parse(R"({"z":[1.5,2.0],"a":"中"})")}}, "application/json", R"({"a":"中","z":[1.5,2.0]})"},
      {{{"body", nullptr}}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    json input = {{"baseUrl", server.base()}, {"path", "api/x"}, {"method", "POST"}};
    input.update(c.extra);
    EXPECT_TRUE(api_request(api_args(input)).ok);
  }
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), std::size(cases));
  for (size_t i = 0; i < seen.size(); ++i) {
    auto type = seen[i].headers.find("content-type");
    EXPECT_EQ(type == seen[i].headers.end() ? std::nullopt : std::optional(type->second), cases[i].content_type) << i;
    EXPECT_EQ(seen[i].body, cases[i].body) << i;
    EXPECT_EQ(seen[i].headers.count("content-type"), cases[i].content_type ? 1u : 0u) << i;
  }
  // Indexes 1 (empty form) and 3 (null body) send no bytes, yet the POST must still state a length
  // of 0.
  EXPECT_EQ(seen[1].headers.find("content-length")->second, "0");
  EXPECT_EQ(seen[3].headers.find("content-length")->second, "0");
}

TEST_F(ApiRequestLoopback, RepliesMapToValuesAndErrors) {
  // The HTTP status decides between value and error: success false under 200 is still ok. An empty
  // or non-JSON reply to a 200 or 204 is a parse error. Under the error statuses a string message
  // is passed on, even an empty one; otherwise the fixed text stands in.
  struct Case {
    int status;
    std::string body;
    std::string type;
    bool ok;
    std::string json;  // empty: checked by prefix below
    std::string prefix;
  } cases[] = {
      {200, R"({"success":false,"message":"x"})", "application/json", true, R"({"message":"x","success":false})", ""},
      {200, R"({"success":true,"data":{"z":1,"a":[2.0]}})", "application/json", true,
       R"({"data":{"a":[2.0],"z":1},"success":true})", ""},
      {204, "", "", false, "", "响应解析失败: "},
      {200, "<html>ok</html>", "text/html", false, "", "响应解析失败: "},
      {500, "<html><body>Internal Server Error</body></html>", "text/html", false,
       R"({"message":"请求失败","status":500})", ""},
      {401, R"({"success":false,"message":"登录已过期"})", "application/json", false,
       R"({"message":"登录已过期","status":401})", ""},
      {400, R"({"message":""})", "application/json", false, R"({"message":"","status":400})", ""},
      {400, R"({"message":{"text":"no"}})", "application/json", false, R"({"message":"请求失败","status":400})", ""},
  };
  for (const auto& c : cases) {
    server.answer(c.status, c.body, c.type);
    CommandReply reply = api_request(api_args({{"baseUrl", server.base()}, {"path", "api/r"}}));
    EXPECT_EQ(reply.ok, c.ok) << c.status << " " << c.body;
    if (!c.json.empty()) {
      EXPECT_EQ(reply.json, c.json) << c.status << " " << c.body;
    } else {
      // The reader's own words follow the prefix, so only the start is compared. The status is
      // that of the reply, here 200 or 204, whereas network failures carry 0.
      json error = json::parse(reply.json);
      EXPECT_THAT(error["message"].get<std::string>(), testing::StartsWith(c.prefix));
      EXPECT_EQ(error["status"], c.status);
    }
  }
}

TEST_F(ApiRequestLoopback, StalledServerTimesOutWithStatusZero) {
  server.respond([this](const httplib::Request&, httplib::Response& res) {
    // The 10 s lie above the 5 s bound checked at the end, so a call that ignored its 300 ms
    // time-out would fail the test. The fixture's destructor opens the gate, which frees the
    // handler.
    server.wait_gate(10s);
    res.set_content("{}", "application/json");
  });
  auto started = std::chrono::steady_clock::now();
  CommandReply reply = api_request(api_args({{"baseUrl", server.base()}, {"path", "api/slow"}}),
                                   relay::curl_transport(), 300ms);
  auto waited = std::chrono::steady_clock::now() - started;
  json error = error_of(reply);
  EXPECT_THAT(error["message"].get<std::string>(), testing::StartsWith("网络请求失败: "));
  EXPECT_THAT(error["message"].get<std::string>(), testing::HasSubstr("timed out"));
  EXPECT_EQ(error["status"], 0);
  EXPECT_LT(waited, 5s) << "the injected time-out was not used";
}

// At quit the dispatcher asks running exchanges to stop: a stalled one must
// end then, not at its time-out. The time-out here outlasts the test.
TEST_F(ApiRequestLoopback, AStopRequestEndsAStalledExchange) {
  server.respond([this](const httplib::Request&, httplib::Response& res) {
    server.wait_gate(120s);
    res.set_content("{}", "application/json");
  });
  // Declared before the future and so destroyed after it: a future from std::async waits for its
  // call on destruction, and that call refers to stop.
  std::stop_source stop;
  auto reply = std::async(std::launch::async, [&] {
    return api_request(api_args({{"baseUrl", server.base()}, {"path", "api/slow"}}), relay::curl_transport(), 600s,
                       stop.get_token());
  });
  // The stop must meet an exchange already under way. The 60 s allowed below are less than the 120
  // s gate and the 600 s time-out, so neither of those can end the call in time to pass.
  ASSERT_TRUE(server.wait_for("/api/slow", 10s)) << "the request never arrived";
  stop.request_stop();
  ASSERT_EQ(reply.wait_for(60s), std::future_status::ready) << "the stop was not seen";
  json error = error_of(reply.get());
  EXPECT_THAT(error["message"].get<std::string>(), testing::StartsWith("网络请求失败: "));
  EXPECT_EQ(error["status"], 0);
}

TEST(ApiRequestWire, NoListenerIsANetworkFailure) {
  // A port bound but never listened on: it refuses connections, and no
  // other test can take it while the request runs.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);
  CommandReply reply = api_request(api_args({{"baseUrl", "http://127.0.0.1:" + std::to_string(port)}, {"path", "x"}}));
  ::close(fd);
  json error = error_of(reply);
  EXPECT_THAT(error["message"].get<std::string>(), testing::StartsWith("网络请求失败: "));
  EXPECT_EQ(error["status"], 0);
}

TEST_F(ApiRequestLoopback, SplitHeadersAndOtherSchemesAreRefusedWithoutTraffic) {
  // A line break or NUL could end the header early. The length 3 is passed because a plain literal
  // would stop at the NUL.
  for (const json& input : {json{{"token", "t\r\nX-Evil: 1"}}, json{{"capabilities", std::string("a\0b", 3)}}}) {
    json full = {{"baseUrl", server.base()}, {"path", "api/x"}};
    full.update(input);
    json error = error_of(api_request(api_args(full)));
    EXPECT_THAT(error["message"].get<std::string>(), testing::StartsWith("网络请求失败: "));
    EXPECT_EQ(error["status"], 0);
  }
  // Here the line break sits in the path, where it would end the request line and start a header.
  json split_path = error_of(api_request(api_args({{"baseUrl", server.base()}, {"path", "a HTTP/1.1\r\nX-Evil: 1\r\n"}})));
  EXPECT_THAT(split_path["message"].get<std::string>(), testing::StartsWith("网络请求失败: "));
  std::string file_url = "file://" + std::filesystem::temp_directory_path().string();
  json error = error_of(api_request(api_args({{"baseUrl", file_url}, {"path", "x"}})));
  EXPECT_THAT(error["message"].get<std::string>(), testing::StartsWith("网络请求失败: "));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(ApiRequestLoopback, TwoCallsRunSideBySide) {
  // Atomic, as a server thread writes it and the test thread reads it. It becomes true only if the
  // gate opened before the 5 s ran out.
  std::atomic<bool> slow_held_until_released{false};
  server.respond([&](const httplib::Request& req, httplib::Response& res) {
    // The slow answer is held until the fast call has come back: a fast call
    // queued behind the slow one would keep the gate shut until this gives up.
    if (req.path == "/slow") slow_held_until_released = server.wait_gate(5s);
    res.set_content(R"({"path":")" + req.path + "\"}", "application/json");
  });
  auto slow = std::async(std::launch::async, [&] {
    return api_request(api_args({{"baseUrl", server.base()}, {"path", "slow"}}));
  });
  // The fast call must start while the slow one is held, so its arrival is awaited first.
  ASSERT_TRUE(server.wait_for("/slow", 5s));
  CommandReply fast = api_request(api_args({{"baseUrl", server.base()}, {"path", "fast"}}));
  server.open_gate();
  // The handler sets the flag before it answers, so once this returns the flag is final.
  CommandReply slow_reply = slow.get();
  EXPECT_EQ(fast.json, R"({"path":"/fast"})");
  EXPECT_EQ(slow_reply.json, R"({"path":"/slow"})");
  EXPECT_TRUE(slow_held_until_released);
}

TEST_F(ApiRequestLoopback, RedirectsKeepTheTokenOnlyWithinTheOrigin) {
  // Same scheme and host but another port, which already makes it another origin.
  RecordingServer other{std::make_unique<httplib::Server>(), "http"};
  server.respond([&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/same") res.set_redirect("/final", 307);
    if (req.path == "/away") res.set_redirect(other.base() + "/final", 302);
    if (req.path == "/final") res.set_content(R"({"at":"same"})", "application/json");
  });
  other.answer(200, R"({"at":"other"})");

  // The body {1} is the JSON array [1]. A 307 must repeat method and body, and within one origin
  // the token goes along.
  json same = {{"baseUrl", server.base()}, {"path", "same"}, {"method", "POST"}, {"token", "secret"}, {"body", {1}}};
  EXPECT_EQ(api_request(api_args(same)).json, R"({"at":"same"})");
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_EQ(seen[1].body, "[1]");
  EXPECT_EQ(seen[1].headers.find("authorization")->second, "Bearer secret");

  // Token and body are copied too, so only the redirect differs. The 302 turns the POST into a
  // GET, so body and Content-Type go as well; the platform header is no credential and stays.
  json away = same;
  away["path"] = "away";
  EXPECT_EQ(api_request(api_args(away)).json, R"({"at":"other"})");
  auto there = other.requests();
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].headers.count("authorization"), 0u);
  EXPECT_EQ(there[0].method, "GET");
  EXPECT_EQ(there[0].body, "");
  EXPECT_EQ(there[0].headers.count("content-type"), 0u);
  EXPECT_EQ(there[0].headers.find("x-app-platform")->second, "linux");
}

// ---- attachment_put over HTTPS ----

class AttachmentPutLoopback : public testing::Test {
 protected:
  // Runs once, before the first fixture object exists, so the certificates are ready when storage
  // is built. The process id in the name keeps test processes running side by side out of each
  // other's directory.
  static void SetUpTestSuite() {
    dir_ = new std::string(std::filesystem::temp_directory_path() / ("kavro-relay-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*dir_);
    certs_ = new relay::TestCertificates(relay::make_test_certificates(*dir_));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*dir_);
    delete certs_;
    delete dir_;
  }
  // Set anew for each test, since some change or remove it. The environment belongs to the whole
  // process, so TearDown clears it for the tests that follow.
  void SetUp() override { ::setenv("KAVRO_EXTRA_CA_FILE", certs_->ca_file.c_str(), 1); }
  void TearDown() override { ::unsetenv("KAVRO_EXTRA_CA_FILE"); }

  static std::unique_ptr<httplib::Server> tls_server() {
    return std::make_unique<httplib::SSLServer>(certs_->cert_file.c_str(), certs_->key_file.c_str());
  }
  // Writes the body as a JSON array of byte values: "ab" becomes [97,98], an empty string [].
  // Without the cast to unsigned char, 0xFF would come out as -1 where char is signed.
  static std::string put_args(const std::string& url, const json& headers, const std::string& bytes) {
    std::string body = "[";
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i) body.push_back(',');
      body += std::to_string(static_cast<unsigned char>(bytes[i]));
    }
    body += "]";
    return R"({"input":{"url":)" + json(url).dump() + R"(,"headers":)" + headers.dump() + R"(,"body":)" + body + "}}";
  }

  static inline std::string* dir_ = nullptr;
  static inline relay::TestCertificates* certs_ = nullptr;
  RecordingServer storage{tls_server(), "https"};
};

TEST_F(AttachmentPutLoopback, PutsTheBytesWithTheGivenHeadersAndAnswersTheStatus) {
  // The fixed seed gives the same bytes in every run. NUL and 0xFF are set by hand, so a body cut
  // at a NUL or handled as text is sure to show.
  std::mt19937 rng(11);
  std::string bytes(256 * 1024, '\0');
  for (auto& b : bytes) b = static_cast<char>(rng() & 0xff);
  bytes[0] = '\0';
  bytes[1] = '\xff';
  // Host and Content-Length are wrong here, the latter in mixed case; the request must carry the
  // real values, once each.
  json headers = {{"Host", "evil.test"},
                  {"content-LENGTH", "5"},
                  {"Authorization", "q-sign-algorithm=sha1&q-signature=abc"},
                  {"x-cos-security-token", "tok"},
                  {"Content-Type", "image/jpeg"}};
  // A 403 is ok too: the command returns the storage's status as its value and drops the reply
  // body.
  for (int status : {200, 403}) {
    storage.answer(status, "<Error>ignored</Error>", "application/xml");
    CommandReply reply = attachment_put(put_args(storage.base() + "/bucket/a.jpg?sign=1", headers, bytes));
    EXPECT_TRUE(reply.ok) << reply.json;
    EXPECT_EQ(reply.json, std::to_string(status));
  }
  auto seen = storage.requests();
  ASSERT_EQ(seen.size(), 2u);
  const Recorded& r = seen[0];
  EXPECT_EQ(r.method, "PUT");
  EXPECT_EQ(r.target, "/bucket/a.jpg?sign=1");
  EXPECT_TRUE(r.body == bytes);
  EXPECT_EQ(r.headers.find("host")->second, "127.0.0.1:" + std::to_string(storage.port()));
  EXPECT_EQ(r.headers.find("content-length")->second, std::to_string(bytes.size()));
  EXPECT_EQ(r.headers.find("authorization")->second, "q-sign-algorithm=sha1&q-signature=abc");
  EXPECT_EQ(r.headers.find("x-cos-security-token")->second, "tok");
  // The given content type does not replace the default: both lines arrive, the default first.
  // find would show just one of them.
  auto [first, last] = r.headers.equal_range("content-type");
  std::vector<std::string> types;
  for (auto it = first; it != last; ++it) types.push_back(it->second);
  EXPECT_THAT(types, testing::ElementsAre("application/octet-stream", "image/jpeg"));
  EXPECT_EQ(r.headers.count("host"), 1u);
  EXPECT_EQ(r.headers.count("content-length"), 1u);
}

TEST_F(AttachmentPutLoopback, EmptyBodySendsAPutWithNoContent) {
  EXPECT_EQ(attachment_put(put_args(storage.base() + "/e", json::object(), "")).json, "200");
  auto seen = storage.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "PUT");
  EXPECT_EQ(seen[0].body, "");
  EXPECT_EQ(seen[0].headers.find("content-length")->second, "0");
}

TEST_F(AttachmentPutLoopback, NonHttpsUrlsAreRefusedBeforeAnyConnection) {
  RecordingServer plain{std::make_unique<httplib::Server>(), "http"};
  // The same HTTPS server with its scheme in capitals. The command accepts the lower-case form
  // only, so this is refused as well.
  std::string upper = storage.base();
  upper.replace(0, 5, "HTTPS");
  for (const std::string& url : {plain.base() + "/a", upper + "/a"}) {
    CommandReply reply = attachment_put(put_args(url, json::object(), "ab"));
    EXPECT_EQ(reply.json, "\"附件上传地址无效\"") << url;
  }
  EXPECT_TRUE(plain.requests().empty());
  EXPECT_TRUE(storage.requests().empty());
}

TEST_F(AttachmentPutLoopback, SplitHeadersAreRefusedWithoutTraffic) {
  for (const json& headers : {json{{"x-cos-meta", "a\r\nX-Evil: 1"}}, json{{"bad name", "v"}}}) {
    CommandReply reply = attachment_put(put_args(storage.base() + "/a", headers, "ab"));
    EXPECT_THAT(json::parse(reply.json).get<std::string>(), testing::StartsWith("文件上传失败: ")) << headers.dump();
  }
  EXPECT_TRUE(storage.requests().empty());
}

TEST_F(AttachmentPutLoopback, AnUntrustedCertificateFailsTheUpload) {
  ::unsetenv("KAVRO_EXTRA_CA_FILE");
  // Without the extra bundle the test CA is unknown, so the TLS handshake fails before an HTTP
  // request is sent and nothing is recorded.
  CommandReply reply = attachment_put(put_args(storage.base() + "/a", json::object(), "ab"));
  EXPECT_FALSE(reply.ok);
  EXPECT_THAT(json::parse(reply.json).get<std::string>(), testing::StartsWith("文件上传失败: "));
  EXPECT_TRUE(storage.requests().empty());
}

TEST_F(AttachmentPutLoopback, AnUnreadableExtraCaFileFailsToBuildTheClient) {
  std::string not_pem = *dir_ + "/not-a-certificate.pem";
  // The temporary stream closes at the end of the statement, so the file is complete before use.
  // It can be read but holds no certificate, which must fail just as a missing file does.
  std::ofstream(not_pem) << "hello\n";
  for (const std::string& path : {*dir_ + "/missing.pem", not_pem}) {
    ::setenv("KAVRO_EXTRA_CA_FILE", path.c_str(), 1);
    CommandReply reply = attachment_put(put_args(storage.base() + "/a", json::object(), "ab"));
    EXPECT_THAT(json::parse(reply.json).get<std::string>(), testing::StartsWith("网络客户端初始化失败: ")) << path;
  }
  EXPECT_TRUE(storage.requests().empty());
}

TEST_F(AttachmentPutLoopback, RedirectsStayOnHttpsAndSignedHeadersStayWithTheirOrigin) {
  RecordingServer plain{std::make_unique<httplib::Server>(), "http"};
  RecordingServer other{tls_server(), "https"};
  storage.respond([&](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/to-http") res.set_redirect(plain.base() + "/a", 307);
    if (req.path == "/to-other") res.set_redirect(other.base() + "/b", 307);
  });
  json headers = {{"Authorization", "sig"}, {"x-cos-security-token", "tok"}};

  // A 307 would repeat bytes and signed headers over plain HTTP. The https rule covers the
  // redirect's target too, so the upload fails instead.
  CommandReply refused = attachment_put(put_args(storage.base() + "/to-http", headers, "ab"));
  EXPECT_FALSE(refused.ok);
  EXPECT_THAT(json::parse(refused.json).get<std::string>(), testing::StartsWith("文件上传失败: "));
  EXPECT_TRUE(plain.requests().empty());

  other.answer(201, "");
  // Method and bytes survive the 307, and the result is the final status, 201. The signed headers
  // are dropped at the new origin, while the default content type goes along.
  EXPECT_EQ(attachment_put(put_args(storage.base() + "/to-other", headers, "ab")).json, "201");
  auto there = other.requests();
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].method, "PUT");
  EXPECT_EQ(there[0].body, "ab");
  EXPECT_EQ(there[0].headers.count("authorization"), 0u);
  EXPECT_EQ(there[0].headers.count("x-cos-security-token"), 0u);
  EXPECT_EQ(there[0].headers.find("content-type")->second, "application/octet-stream");
}

TEST_F(AttachmentPutLoopback, StalledStorageTimesOut) {
  storage.respond([this](const httplib::Request&, httplib::Response& res) {
    // Again above the 5 s bound, so only the 300 ms time-out lets the test pass; storage's
    // destructor then frees the handler.
    storage.wait_gate(10s);
    res.status = 200;
  });
  auto started = std::chrono::steady_clock::now();
  CommandReply reply =
      attachment_put(put_args(storage.base() + "/slow", json::object(), "ab"), relay::curl_transport(), 300ms);
  EXPECT_FALSE(reply.ok);
  EXPECT_THAT(json::parse(reply.json).get<std::string>(), testing::StartsWith("文件上传失败: "));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

}  // namespace
}  // namespace kavro
