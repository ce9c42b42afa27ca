#include "api_listener.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace kavro::service {

using Clock = std::chrono::steady_clock;

struct ApiListener::Connection {
  explicit Connection(int socket) : fd(socket) {}
  ~Connection() {
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  size_t pending() const { return buffer.size() - read_at; }
  void compact() {
    buffer.erase(0, read_at);
    read_at = 0;
  }

  const int fd;
  std::string buffer;  // received bytes; those from `read_at` on are not parsed yet
  size_t read_at = 0;
  bool started = false;    // bytes of the next request have arrived
  bool peer_done = false;  // the client will send nothing more
  Clock::time_point deadline;
};

namespace {

// A head longer than this is handed to the library as it is, which refuses it.
constexpr size_t kHeadBytes = 64 * 1024;
constexpr size_t kChunk = 16 * 1024;

bool wait_for(int fd, short events, int timeout_ms) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int n = ::poll(&p, 1, timeout_ms);
    if (n >= 0) return n > 0;
    if (errno != EINTR) return false;
  }
}

void address_of(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t size = sizeof addr;
  auto* any = reinterpret_cast<sockaddr*>(&addr);
  if ((peer ? ::getpeername(fd, any, &size) : ::getsockname(fd, any, &size)) != 0) return;
  char text[INET6_ADDRSTRLEN] = "";
  if (addr.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    port = ntohs(in6->sin6_port);
  }
  ip = text;
}

// The library's view of a connection for one request. Bytes read ahead stay
// in the connection, so a pipelined next request is not lost.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(ApiListener::Connection& conn, int read_ms, int write_ms)
      : conn_(conn), read_ms_(read_ms), write_ms_(write_ms) {}

  bool is_readable() const override { return conn_.pending() > 0 || wait_for(conn_.fd, POLLIN, read_ms_); }
  bool is_writable() const override { return wait_for(conn_.fd, POLLOUT, write_ms_); }

  ssize_t read(char* ptr, size_t size) override {
    if (conn_.pending() == 0) {
      conn_.buffer.clear();
      conn_.read_at = 0;
      if (size >= kChunk) return receive(ptr, size);  // a body's large reads go straight to the library
      char chunk[kChunk];
      const ssize_t n = receive(chunk, sizeof chunk);
      if (n <= 0) return n;
      conn_.buffer.assign(chunk, static_cast<size_t>(n));
    }
    const size_t n = std::min(size, conn_.pending());
    std::memcpy(ptr, conn_.buffer.data() + conn_.read_at, n);
    conn_.read_at += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    for (;;) {
      if (!wait_for(conn_.fd, POLLOUT, write_ms_)) return -1;
      const ssize_t n = ::send(conn_.fd, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return n;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { address_of(conn_.fd, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { address_of(conn_.fd, false, ip, port); }
  socket_t socket() const override { return conn_.fd; }

 private:
  ssize_t receive(char* ptr, size_t size) const {
    for (;;) {
      if (!wait_for(conn_.fd, POLLIN, read_ms_)) return -1;
      const ssize_t n = ::recv(conn_.fd, ptr, size, MSG_DONTWAIT);
      if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return n;
    }
  }

  ApiListener::Connection& conn_;
  const int read_ms_, write_ms_;
};

// The accept loop hands each connection over at once, on its own thread.
class HandOver final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

// Whether a worker can take the connection now: the next request's head and a
// small body are in, or the head is longer than any the library accepts.
bool request_ready(const ApiListener::Connection& conn) {
  const std::string_view data(conn.buffer.data() + conn.read_at, conn.pending());
  const size_t end = data.find("\r\n\r\n");
  if (end == std::string_view::npos) return data.size() > kHeadBytes;
  std::string head(data.substr(0, end + 2));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  // A client that waits for "100 Continue", or a chunked body: the worker reads it.
  if (head.find("\r\nexpect:") != std::string::npos || head.find("\r\ntransfer-encoding:") != std::string::npos)
    return true;
  const size_t field = head.find("\r\ncontent-length:");
  if (field == std::string::npos) return true;
  const unsigned long long length = std::strtoull(head.c_str() + field + 17, nullptr, 10);
  return length > ApiListener::kWaitingBodyBytes || data.size() >= end + 4 + length;
}

int milliseconds(time_t sec, time_t usec) { return static_cast<int>(sec * 1000 + usec / 1000); }

}  // namespace

ApiListener::ApiListener(Limits limits) : limits_(limits) {
  new_task_queue = [] { return new HandOver(); };
  set_keep_alive_timeout(std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits.idle_time).count()));
  // Requests on one connection are not counted: it stays open while it is used.
  set_keep_alive_max_count(1'000'000);
  epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event wake_event{};
  wake_event.events = EPOLLIN;
  wake_event.data.fd = wake_fd_;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &wake_event);
  workers_ = std::make_unique<httplib::ThreadPool>(limits.workers);
  watcher_ = std::thread([this] { watch(); });
}

ApiListener::~ApiListener() {
  stop();
  close_connections();
  ::close(epoll_fd_);
  ::close(wake_fd_);
}

bool ApiListener::widen_backlog(int backlog) { return ::listen(svr_sock_, backlog) == 0; }

void ApiListener::close_connections() {
  if (closed_) return;
  closed_ = true;
  stopping_ = true;
  wake();
  watcher_.join();
  // Requests in progress finish; their connections close after the reply.
  workers_->shutdown();
}

bool ApiListener::process_and_close_socket(socket_t sock) {
  auto conn = std::make_shared<Connection>(sock);
  conn->deadline = Clock::now() + limits_.idle_time;
  hand_back(std::move(conn));
  return true;
}

void ApiListener::wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);
}

void ApiListener::hand_back(std::shared_ptr<Connection> conn) {
  {
    std::lock_guard lock(handed_mutex_);
    if (!watching_) return;  // stopping: the connection closes here
    handed_back_.push_back(std::move(conn));
  }
  wake();
}

void ApiListener::watch() {
  std::array<epoll_event, 64> events;
  while (!stopping_) {
    auto now = Clock::now();
    take_handed_back();
    auto next = Clock::time_point::max();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
      if (it->second->deadline <= now) {
        ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, it->first, nullptr);
        it = waiting_.erase(it);  // too slow or idle too long: closed
      } else {
        next = std::min(next, it->second->deadline);
        ++it;
      }
    }
    const int timeout =
        next == Clock::time_point::max()
            ? -1
            : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
    const int n = ::epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()), timeout);
    now = Clock::now();
    for (int i = 0; i < n; ++i) {
      const int fd = events[static_cast<size_t>(i)].data.fd;
      if (fd == wake_fd_) {
        uint64_t count;
        [[maybe_unused]] const ssize_t r = ::read(wake_fd_, &count, sizeof count);
      } else {
        read_waiting(fd, now);
      }
    }
  }
  std::lock_guard lock(handed_mutex_);
  watching_ = false;
  handed_back_.clear();
  waiting_.clear();
}

void ApiListener::take_handed_back() {
  std::vector<std::shared_ptr<Connection>> batch;
  {
    std::lock_guard lock(handed_mutex_);
    batch.swap(handed_back_);
  }
  for (auto& conn : batch) {
    if (request_ready(*conn)) {  // pipelined: already in
      dispatch(std::move(conn));
      continue;
    }
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = conn->fd;
    if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, conn->fd, &event) != 0) continue;  // closed
    waiting_[conn->fd] = std::move(conn);
  }
}

void ApiListener::read_waiting(int fd, Clock::time_point now) {
  const auto it = waiting_.find(fd);
  if (it == waiting_.end()) return;
  Connection& conn = *it->second;
  char chunk[kChunk];
  for (;;) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      if (!conn.started) {
        conn.started = true;
        conn.deadline = now + limits_.head_time;
      }
      conn.buffer.append(chunk, static_cast<size_t>(n));
      if (conn.pending() > kHeadBytes + kWaitingBodyBytes) break;  // ready whatever it is
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) conn.peer_done = true;
    break;
  }
  const bool ready = request_ready(conn);
  if (!ready && !conn.peer_done) return;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
  auto taken = std::move(it->second);
  waiting_.erase(it);
  if (ready) dispatch(std::move(taken));
}

void ApiListener::dispatch(std::shared_ptr<Connection> conn) {
  workers_->enqueue([this, conn = std::move(conn)] { serve(conn); });
}

void ApiListener::serve(const std::shared_ptr<Connection>& conn) {
  ConnectionStream stream(*conn, milliseconds(read_timeout_sec_, read_timeout_usec_),
                          milliseconds(write_timeout_sec_, write_timeout_usec_));
  const bool last = conn->peer_done || stopping_;
  bool closed = false;
  if (!process_request(stream, last, closed, nullptr) || closed || last) return;
  conn->compact();
  conn->started = conn->pending() > 0;
  conn->deadline = Clock::now() + (conn->started ? limits_.head_time : limits_.idle_time);
  hand_back(conn);
}

}  // namespace kavro::service
