// What other users feel of one service under load: many clients at once, idle kept-alive
// connections and slow senders, password guessers and one large upload. Each figure is set
// beside a plain loopback server (node's http module, same reply) or the same requests on a
// quiet service, measured in the same run. Run by hand; see README.md.
//
//   service_load_bench [rounds=5] [service binary]
//
// Starts `kavro_service` (this build's binary unless another is named; --test-hooks, a
// scratch data folder) and
// `node` as child processes and talks to both over raw sockets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef KAVRO_SERVICE_BINARY
#define KAVRO_SERVICE_BINARY "kavro_service"
#endif

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

// A child process with its stdout read line by line.
struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;

  static Child spawn(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> args;
      for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    close(fds[1]);
    c.out = fdopen(fds[0], "r");
    return c;
  }
  // The first line starting with `prefix`, without it.
  std::string wait_line(const std::string& prefix) {
    char buf[4096];
    while (fgets(buf, sizeof buf, out)) {
      std::string line(buf);
      if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    throw std::runtime_error("child ended before printing " + prefix);
  }
  void stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    if (out) fclose(out);
    pid = -1;
  }
};

int connect_to(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // A server that never answers shows as a 10 s wait and a failure, not a hung bench.
  const timeval limit{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool send_all(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// One HTTP/1.1 connection that reconnects when the server closed it; the time of a
// reconnect counts toward the request that needed it, as a user would feel it.
class Connection {
 public:
  explicit Connection(int port) : port_(port) {}
  ~Connection() { drop(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Status and body, or nullopt when the exchange failed.
  std::optional<std::pair<int, std::string>> request(const std::string& method, const std::string& path,
                                                     const std::string& body = "", const std::string& token = "") {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (fd_ < 0) fd_ = connect_to(port_);
      if (fd_ < 0) return std::nullopt;
      std::string req = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: application/json\r\n";
      if (!token.empty()) req += "Authorization: Bearer " + token + "\r\n";
      if (method == "POST") req += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
      req += "\r\n" + body;
      auto reply = send_all(fd_, req) ? read_reply() : std::nullopt;
      if (reply) return reply;
      drop();  // a kept-alive connection the server had closed: once more on a new one
      if (fresh_) return std::nullopt;
    }
    return std::nullopt;
  }
  void drop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  std::optional<std::pair<int, std::string>> read_reply() {
    fresh_ = false;
    std::string buf;
    size_t head_end;
    char chunk[65536];
    while ((head_end = buf.find("\r\n\r\n")) == std::string::npos) {
      const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return std::nullopt;
      buf.append(chunk, static_cast<size_t>(n));
    }
    const std::string head = buf.substr(0, head_end);
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto cl = lower.find("content-length:");
    const size_t length = cl == std::string::npos ? 0 : std::strtoul(lower.c_str() + cl + 15, nullptr, 10);
    std::string body = buf.substr(head_end + 4);
    while (body.size() < length) {
      const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return std::nullopt;
      body.append(chunk, static_cast<size_t>(n));
    }
    const int status = std::atoi(head.c_str() + 9);
    if (lower.find("connection: close") != std::string::npos) {
      drop();
      fresh_ = true;
    }
    return std::make_pair(status, body);
  }

  int port_;
  int fd_ = -1;
  bool fresh_ = true;
};

struct Figures {
  std::vector<double> ms;  // failed requests too, with the time they took to fail
  int failed = 0;

  void record(bool ok, double elapsed) {
    ms.push_back(elapsed);
    if (!ok) ++failed;
  }

  void add(const Figures& other) {
    ms.insert(ms.end(), other.ms.begin(), other.ms.end());
    failed += other.failed;
  }
  double quantile(double q) const {
    if (ms.empty()) return 0;
    std::vector<double> s(ms);
    std::sort(s.begin(), s.end());
    return s[std::min(s.size() - 1, static_cast<size_t>(q * static_cast<double>(s.size())))];
  }
  double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
  long over(double limit) const { return std::count_if(ms.begin(), ms.end(), [&](double v) { return v > limit; }); }
};

void print_row(const char* what, const Figures& f) {
  std::printf("  %-28s n=%5zu  p50 %8.2f  p99 %8.2f  max %8.2f ms  >20ms %4ld  >100ms %4ld  failed %d\n", what, f.ms.size(),
              f.quantile(0.5), f.quantile(0.99), f.max(), f.over(20), f.over(100), f.failed);
}

void print_ratio(const char* what, const Figures& measured, const Figures& base) {
  const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf("  %-28s p50 %.2fx  p99 %.2fx  max %.2fx\n", what, ratio(measured.quantile(0.5), base.quantile(0.5)),
              ratio(measured.quantile(0.99), base.quantile(0.99)), ratio(measured.max(), base.max()));
}

// `clients` threads, each on its own kept-alive connection, `per_client` requests each.
Figures many_clients(int port, const std::string& path, int clients, int per_client) {
  std::vector<Figures> each(static_cast<size_t>(clients));
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      Connection conn(port);
      for (int i = 0; i < per_client; ++i) {
        const auto t0 = Clock::now();
        const auto r = conn.request("GET", path);
        each[static_cast<size_t>(c)].record(r && r->first == 200, ms_since(t0));
      }
    });
  }
  for (auto& t : threads) t.join();
  Figures all;
  for (const auto& f : each) all.add(f);
  return all;
}

// `idle_count` connections left idle after one request each, `slow_count` that send a
// request head one byte every two seconds and `slow_bodies` that send a whole head
// announcing a 4 MiB body and then the body one byte every two seconds, while a new
// client makes `requests` requests, each on a new connection (so each needs the
// server to take a new connection at once).
Figures crowded(int port, const std::string& path, int requests, int idle_count, int slow_count, int slow_bodies) {
  std::vector<std::unique_ptr<Connection>> idle;
  for (int i = 0; i < idle_count; ++i) {
    idle.push_back(std::make_unique<Connection>(port));
    idle.back()->request("GET", path);
  }
  std::atomic<bool> done = false;
  std::vector<std::thread> slow;
  for (int i = 0; i < slow_count + slow_bodies; ++i) {
    const bool body = i >= slow_count;
    slow.emplace_back([&, body] {
      const int fd = connect_to(port);
      const std::string head = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
      if (body) {
        const std::string body_head = "POST " + path +
                                      " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                      "Content-Length: 4194304\r\n\r\n";
        send_all(fd, body_head);
      }
      for (size_t sent = 0; !done; ++sent) {
        const char byte = !body && sent < head.size() ? head[sent] : 'a';
        if (send(fd, &byte, 1, MSG_NOSIGNAL) != 1) break;
        pollfd p{fd, POLLIN, 0};
        for (int waited = 0; waited < 2000 && !done; waited += 50) poll(&p, 1, 50);  // ~2 s, ends early at the finish
      }
      close(fd);
    });
  }
  // Let the slow senders' first bytes arrive and the server take them all.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Figures f;
  // A server that stopped answering would take 10 s a request: five failures end the run.
  for (int i = 0; i < requests && f.failed < 5; ++i) {
    Connection conn(port);
    const auto t0 = Clock::now();
    const auto r = conn.request("GET", path);
    f.record(r && r->first == 200, ms_since(t0));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  done = true;
  for (auto& t : slow) t.join();
  return f;
}

// CPU time of `pid` (user and system) over `seconds`, as a share of one core, while what
// `open` returns is kept alive.
template <class Open>
double cpu_share(pid_t pid, int seconds, Open open) {
  const auto ticks = [pid] {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stoll(field);
      if (i == 15) stime = std::stoll(field);
    }
    return utime + stime;
  };
  [[maybe_unused]] const auto kept = open();  // held open while measuring
  const auto t0 = Clock::now();
  const long long c0 = ticks();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const long long c1 = ticks();
  return 100.0 * static_cast<double>(c1 - c0) / static_cast<double>(sysconf(_SC_CLK_TCK)) / (ms_since(t0) / 1000);
}

json call(int port, const std::string& method, const std::string& path, const json& body = nullptr,
          const std::string& token = "") {
  Connection conn(port);
  const auto r = conn.request(method, path, body.is_null() ? "" : body.dump(), token);
  if (!r) throw std::runtime_error("no answer from " + path);
  const json reply = json::parse(r->second, nullptr, false);
  if (r->first != 200) throw std::runtime_error(path + " answered " + std::to_string(r->first) + ": " + r->second);
  return reply["data"];
}

std::string sign_in(int port, const std::string& email) {
  call(port, "POST", "/api/auth/send-email-code", {{"email", email}, {"force_send", true}});
  const std::string code = call(port, "GET", "/__test/email-code?email=" + email)["code"];
  return call(port, "POST", "/api/auth/email-login", {{"email", email}, {"code", code}})["token"];
}

// A signed-in user's small downloads, one after another on a kept-alive connection, for `seconds`
// or until `stop`.
Figures downloads(int port, const std::string& token, double seconds, const std::atomic<bool>* stop = nullptr) {
  Figures f;
  Connection conn(port);
  const auto t_end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < t_end && !(stop && *stop)) {
    const auto t0 = Clock::now();
    const auto r = conn.request("GET", "/api/task/sync-download", "", token);
    f.record(r && r->first == 200, ms_since(t0));
  }
  return f;
}

json rpc_body(const std::string& method, json args) { return {{"method", method}, {"args", std::move(args)}}; }

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  signal(SIGPIPE, SIG_IGN);
  setvbuf(stdout, nullptr, _IOLBF, 0);
  const auto dir = std::filesystem::temp_directory_path() / ("service_load_bench_" + std::to_string(getpid()));
  std::printf("load average at start: %s\n", load_average().c_str());

  const std::string binary = argc > 2 ? argv[2] : KAVRO_SERVICE_BINARY;
  Child service = Child::spawn({binary, "--port", "0", "--data-dir", dir.string(), "--test-hooks"});
  const int port = json::parse(service.wait_line("KAVRO_SERVICE_READY "))["port"];
  const std::string path = "/api/craft-catalog";
  std::string catalog;
  {
    Connection conn(port);
    catalog = conn.request("GET", path)->second;
  }
  // The plain server answers every request with the same bytes the service sends.
  const std::string script =
      "const body=process.argv[1];require('http').createServer((q,s)=>{q.resume();q.on('end',()=>{"
      "s.writeHead(200,{'Content-Type':'application/json; charset=utf-8','Content-Length':Buffer.byteLength(body)});"
      "s.end(body);});}).listen(0,'127.0.0.1',function(){console.log('READY '+this.address().port);});";
  Child plain = Child::spawn({"node", "-e", script, catalog});
  const int plain_port = std::atoi(plain.wait_line("READY ").c_str());

  std::printf("\n1,000 requests from 10 clients (kept-alive), %d rounds, %s\n", rounds, path.c_str());
  Figures svc_all, plain_all;
  for (int r = 0; r < rounds; ++r) {
    const Figures s = many_clients(port, path, 10, 100);
    const Figures p = many_clients(plain_port, path, 10, 100);
    std::printf("  round %d: service p99 %.2f max %.2f ms (>100ms: %ld) | plain p99 %.2f max %.2f ms\n", r + 1,
                s.quantile(0.99), s.max(), s.over(100), p.quantile(0.99), p.max());
    svc_all.add(s);
    plain_all.add(p);
  }
  print_row("service", svc_all);
  print_row("plain server", plain_all);
  print_ratio("service / plain", svc_all, plain_all);

  for (const auto& [idle_count, slow_count] : {std::pair{64, 16}, std::pair{512, 128}}) {
    std::printf("\na new client beside %d idle kept-alive connections, %d slow head senders and %d slow body senders,"
                " 200 requests, %d rounds\n",
                idle_count, slow_count, slow_count, rounds);
    // Rounds alternate the two servers, so that a change of load touches both alike.
    Figures svc_crowd, plain_crowd;
    for (int r = 0; r < rounds; ++r) {
      svc_crowd.add(crowded(port, path, 200, idle_count, slow_count, slow_count));
      plain_crowd.add(crowded(plain_port, path, 200, idle_count, slow_count, slow_count));
    }
    print_row("service", svc_crowd);
    print_row("plain server", plain_crowd);
    print_ratio("service / plain", svc_crowd, plain_crowd);
  }

  std::printf("\nCPU while 64 kept-alive connections stay idle for 3 s (and with none)\n");
  for (const auto& [what, server] : {std::pair{"service", &service}, std::pair{"plain server", &plain}}) {
    const int server_port = server == &service ? port : plain_port;
    const double quiet = cpu_share(server->pid, 3, [] { return 0; });
    const double idle = cpu_share(server->pid, 3, [&] {
      std::vector<std::unique_ptr<Connection>> idle;
      for (int i = 0; i < 64; ++i) {
        idle.push_back(std::make_unique<Connection>(server_port));
        idle.back()->request("GET", path);
      }
      return idle;
    });
    std::printf("  %-28s %5.1f %% of one core idle, %5.1f %% with none\n", what, idle, quiet);
  }

  // A flood of connections that each start a request and stall: the service keeps at most
  // its cap open and answers the rest at once, so neither its descriptors nor its memory
  // follow the flood.
  std::printf("\na flood of 3,000 connections that each send half a request head\n");
  for (const auto& [what, server] : {std::pair{"service", &service}, std::pair{"plain server", &plain}}) {
    const int server_port = server == &service ? port : plain_port;
    std::vector<int> flood;
    for (int i = 0; i < 3000; ++i) {
      const int fd = connect_to(server_port);
      if (fd < 0) break;
      send_all(fd, "GET " + path + " HTTP/1.1\r\nHost: 12");
      flood.push_back(fd);
    }
    Connection fresh(server_port);
    const auto t0 = Clock::now();
    const auto r = fresh.request("GET", path);
    const double fresh_ms = ms_since(t0);
    // Connections the server answered or closed are readable.
    size_t closed = 0;
    for (const int fd : flood) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 0) == 1) ++closed;
    }
    size_t fds = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(server->pid) + "/fd"))
      ++fds;
    std::printf("  %-28s %zu connected, %zu answered or closed by the server; server holds %zu descriptors;"
                " a new client got %d in %.2f ms\n",
                what, flood.size(), closed, fds, r ? r->first : 0, fresh_ms);
    for (const int fd : flood) close(fd);
  }

  // Other users' requests beside expensive ones, against the same requests on a quiet service.
  const std::string other = sign_in(port, "other@kavro.test");
  const Figures quiet = downloads(port, other, 3);
  std::printf("\nanother user's downloads (3 s each) on a quiet service, beside 8 room password guessers, and\n"
              "beside 8 owners changing their room's password (both as fast as the service answers)\n");
  {
    const auto room_fields = [](const std::string& name, const std::string& password) {
      return json{{"name", name},       {"introduction", ""},        {"capacity", 50},         {"category", 1},
                  {"public", true},     {"passwordEnabled", true},   {"password", password},   {"avatar", ""}};
    };
    const std::string owner = sign_in(port, "owner@kavro.test");
    const json room = call(port, "POST", "/api/focus-groups/rpc", rpc_body("create", {room_fields("密码房", "4321")}),
                           owner)["result"];
    std::vector<std::string> guessers, owners;
    std::vector<json> rooms;
    for (int g = 0; g < 8; ++g) {
      guessers.push_back(sign_in(port, "guesser" + std::to_string(g) + "@kavro.test"));
      owners.push_back(sign_in(port, "changer" + std::to_string(g) + "@kavro.test"));
      rooms.push_back(call(port, "POST", "/api/focus-groups/rpc",
                           rpc_body("create", {room_fields("房间" + std::to_string(g), "1234")}), owners.back())["result"]);
    }
    // Eight threads sending `body(i)` as their user until the measurement ends.
    const auto beside = [&](const std::vector<std::string>& tokens, const std::function<json(int, int)>& body) {
      std::atomic<bool> stop = false;
      std::vector<std::thread> busy;
      for (int g = 0; g < 8; ++g) {
        busy.emplace_back([&, g] {
          Connection conn(port);
          for (int i = 0; !stop; ++i) conn.request("POST", "/api/focus-groups/rpc", body(g, i).dump(), tokens[static_cast<size_t>(g)]);
        });
      }
      const Figures f = downloads(port, other, 3);
      stop = true;
      for (auto& t : busy) t.join();
      return f;
    };
    const Figures guessed = beside(guessers, [&](int, int i) {
      return rpc_body("join", {room["id"], {{"password", std::to_string(1000 + i)}}});
    });
    const Figures changed = beside(owners, [&](int g, int i) {
      return rpc_body("update", {rooms[static_cast<size_t>(g)]["id"],
                                 room_fields("房间" + std::to_string(g), std::to_string(1000 + i))});
    });
    print_row("quiet service", quiet);
    print_row("beside the guessers", guessed);
    print_row("beside the changers", changed);
    print_ratio("guessers / quiet", guessed, quiet);
    print_ratio("changers / quiet", changed, quiet);
  }

  std::printf("\nanother user's downloads while one user uploads 9 MiB in one request\n");
  {
    const std::string uploader = sign_in(port, "uploader@kavro.test");
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    json rows = json::array();
    size_t bytes = 0;
    for (int i = 0; bytes < 9u * 1024 * 1024; ++i) {
      rows.push_back({{"id", "row-" + std::to_string(i)},
                      {"name", "第 " + std::to_string(i) + " 条：整理一下本周的计划，顺便记下想法。"},
                      {"status", "active"},
                      {"sort_order", i},
                      {"note", std::string(200, 'x')},
                      {"updated_at", now}});
      bytes += rows.back().dump().size() + 1;
    }
    const std::string body = json{{"task_lists", rows}}.dump();
    std::atomic<bool> stop = false;
    double upload_ms = 0;
    int upload_status = 0;
    std::thread up([&] {
      Connection conn(port);
      const auto t0 = Clock::now();
      const auto r = conn.request("POST", "/api/task/sync-upload", body, uploader);
      upload_ms = ms_since(t0);
      upload_status = r ? r->first : 0;
      stop = true;
    });
    const Figures beside = downloads(port, other, 60, &stop);
    up.join();
    std::printf("  upload of %.1f MiB (%zu rows): %d in %.0f ms\n", static_cast<double>(body.size()) / (1 << 20),
                rows.size(), upload_status, upload_ms);
    print_row("quiet service", quiet);
    print_row("beside the upload", beside);
    print_ratio("beside / quiet", beside, quiet);
  }

  plain.stop();
  service.stop();
  std::filesystem::remove_all(dir);
  std::printf("\nload average at end: %s\n", load_average().c_str());
  return 0;
}
