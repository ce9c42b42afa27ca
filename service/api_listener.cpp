#include "api_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <openssl/err.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace kavro::service {

using Clock = std::chrono::steady_clock;

struct ConnectionWatcher::Connection {
  Connection(int socket, SSL* tls, std::atomic<size_t>& open) : fd(socket), ssl(tls), open_count(open) {}
  ~Connection() {
    if (ssl) {
      if (!handshaking) SSL_shutdown(ssl);  // best effort: the socket does not block
      SSL_free(ssl);
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    if (admitted) --open_count;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  size_t pending() const { return buffer.size() - read_at; }
  void compact() {
    buffer.erase(0, read_at);
    read_at = 0;
  }
  // The whole request is in, or a worker is to read the rest of it.
  bool ready() const { return request_bytes == kWorkerReads || (request_bytes > 0 && pending() >= request_bytes); }
  // Ready for the next request: nothing of it parsed yet.
  void next_request() {
    compact();
    started = pending() > 0;
    request_bytes = 0;
  }

  const int fd;
  SSL* const ssl;  // null on a plain connection
  std::atomic<size_t>& open_count;
  std::string buffer;  // received bytes; those from `read_at` on are not parsed yet
  size_t read_at = 0;
  bool fresh = true;        // not yet seen by the watcher
  bool admitted = false;    // counted in the watcher's open connections
  bool handshaking = false;
  bool started = false;     // bytes of the next request have arrived
  bool peer_done = false;   // the client will send nothing more
  bool wants_write = false;  // TLS needs the socket writable to go on
  // Once the head is in: the request's whole size from `read_at`, or
  // kWorkerReads when a worker reads its body.
  static constexpr size_t kWorkerReads = std::string::npos;
  size_t request_bytes = 0;
  size_t counted = 0;  // bytes counted in the watcher's buffered_
  Clock::time_point deadline;
};

namespace {

using Connection = ConnectionWatcher::Connection;

// A head longer than this is handed to the library as it is, which refuses it.
constexpr size_t kHeadBytes = 64 * 1024;
constexpr size_t kChunk = 16 * 1024;

int ms_until(Clock::time_point deadline) {
  return static_cast<int>(
      std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count()));
}

// Waits for the socket until the stall time or the deadline, whichever is first.
bool wait_for(int fd, short events, std::chrono::milliseconds stall, Clock::time_point deadline) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int timeout = std::min(static_cast<int>(stall.count()), ms_until(deadline));
    if (timeout <= 0) return false;
    const int n = ::poll(&p, 1, timeout);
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

// What one non-blocking read or write on a connection came to.
enum class Io { Done, WantRead, WantWrite, Closed };

Io receive_some(Connection& conn, char* ptr, size_t size, ssize_t& n) {
  if (!conn.ssl) {
    for (;;) {
      n = ::recv(conn.fd, ptr, size, MSG_DONTWAIT);
      if (n > 0) return Io::Done;
      if (n < 0 && errno == EINTR) continue;
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Io::WantRead : Io::Closed;
    }
  }
  ERR_clear_error();
  n = SSL_read(conn.ssl, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
  if (n > 0) return Io::Done;
  switch (SSL_get_error(conn.ssl, static_cast<int>(n))) {
    case SSL_ERROR_WANT_READ: return Io::WantRead;
    case SSL_ERROR_WANT_WRITE: return Io::WantWrite;
    default: return Io::Closed;
  }
}

Io send_some(Connection& conn, const char* ptr, size_t size, ssize_t& n) {
  if (!conn.ssl) {
    for (;;) {
      n = ::send(conn.fd, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n >= 0) return Io::Done;
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK ? Io::WantWrite : Io::Closed;
    }
  }
  ERR_clear_error();
  n = SSL_write(conn.ssl, ptr, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
  if (n > 0) return Io::Done;
  switch (SSL_get_error(conn.ssl, static_cast<int>(n))) {
    case SSL_ERROR_WANT_READ: return Io::WantRead;
    case SSL_ERROR_WANT_WRITE: return Io::WantWrite;
    default: return Io::Closed;
  }
}

// The library's view of a connection for one request, on a worker. Bytes read
// ahead stay in the connection, so a pipelined next request is not lost. Reads
// and writes each end at their deadline however slowly the client keeps going.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(Connection& conn, const ListenerLimits& limits)
      : conn_(conn), limits_(limits), read_deadline_(Clock::now() + limits.body_time) {}

  bool is_readable() const override {
    return conn_.pending() > 0 || (conn_.ssl && SSL_pending(conn_.ssl) > 0) ||
           wait_for(conn_.fd, POLLIN, limits_.stall_time, read_deadline_);
  }
  bool is_writable() const override {
    return wait_for(conn_.fd, POLLOUT, limits_.stall_time, write_deadline());
  }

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
    return transfer(write_deadline(), [&](ssize_t& n) { return send_some(conn_, ptr, size, n); });
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { address_of(conn_.fd, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { address_of(conn_.fd, false, ip, port); }
  socket_t socket() const override { return conn_.fd; }
  // A read or write ended early: where the next request starts is unknown.
  bool failed() const { return failed_; }

 private:
  ssize_t receive(char* ptr, size_t size) {
    return transfer(read_deadline_, [&](ssize_t& n) { return receive_some(conn_, ptr, size, n); });
  }
  template <class Step>
  ssize_t transfer(Clock::time_point deadline, Step step) {
    for (;;) {
      ssize_t n = 0;
      switch (step(n)) {
        case Io::Done: return n;
        case Io::Closed:
          failed_ = true;
          return n == 0 && !conn_.ssl ? 0 : -1;
        case Io::WantRead:
          if (!wait_for(conn_.fd, POLLIN, limits_.stall_time, deadline)) return fail();
          break;
        case Io::WantWrite:
          if (!wait_for(conn_.fd, POLLOUT, limits_.stall_time, deadline)) return fail();
          break;
      }
    }
  }
  ssize_t fail() {
    failed_ = true;
    return -1;
  }
  // The reply's time starts with its first write, after the handler's work.
  Clock::time_point write_deadline() const {
    if (!write_deadline_) write_deadline_ = Clock::now() + limits_.body_time;
    return *write_deadline_;
  }

  Connection& conn_;
  const ListenerLimits& limits_;
  const Clock::time_point read_deadline_;
  mutable std::optional<Clock::time_point> write_deadline_;
  bool failed_ = false;
};

bool head_has(const std::string& lower_head, std::string_view field) {
  return lower_head.find(field) != std::string::npos;
}

// Once the next request's head is in, how many bytes the whole request takes
// (Connection::kWorkerReads when a worker reads its body); 0 while the head is incomplete.
size_t request_size(const Connection& conn, size_t max_body) {
  const std::string_view data(conn.buffer.data() + conn.read_at, conn.pending());
  const size_t end = data.find("\r\n\r\n");
  if (end == std::string_view::npos) return data.size() > kHeadBytes ? Connection::kWorkerReads : 0;
  std::string head(data.substr(0, end + 2));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  // A client that waits for "100 Continue", or a chunked body: the worker reads it.
  if (head_has(head, "\r\nexpect:") || head_has(head, "\r\ntransfer-encoding:")) return Connection::kWorkerReads;
  const size_t field = head.find("\r\ncontent-length:");
  if (field == std::string::npos) return end + 4;
  const unsigned long long length = std::strtoull(head.c_str() + field + 17, nullptr, 10);
  // Too large: the library refuses it.
  if (length > max_body) return Connection::kWorkerReads;
  return end + 4 + static_cast<size_t>(length);
}

const std::string& busy_reply() {
  static const std::string reply = [] {
    const std::string body = R"({"success":false,"message":"服务繁忙，请稍后再试","data":null})";
    return "HTTP/1.1 503 Service Unavailable\r\n"
           "Content-Type: application/json; charset=utf-8\r\n"
           "Content-Length: " +
           std::to_string(body.size()) +
           "\r\n"
           "Retry-After: 1\r\n"
           "Connection: close\r\n\r\n" +
           body;
  }();
  return reply;
}

}  // namespace

ConnectionWatcher::ConnectionWatcher(const ListenerLimits& limits, SSL_CTX* tls, Requests& requests)
    : limits_(limits), tls_(tls), requests_(requests) {
  epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event wake_event{};
  wake_event.events = EPOLLIN;
  wake_event.data.fd = wake_fd_;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &wake_event);
  workers_ = std::make_unique<httplib::ThreadPool>(limits.workers);
  watcher_ = std::thread([this] { watch(); });
}

ConnectionWatcher::~ConnectionWatcher() {
  close_connections();
  ::close(epoll_fd_);
  ::close(wake_fd_);
}

void ConnectionWatcher::close_connections() {
  if (closed_) return;
  closed_ = true;
  stopping_ = true;
  wake();
  watcher_.join();
  // Requests in progress finish; their connections close after the reply.
  workers_->shutdown();
}

void ConnectionWatcher::adopt(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  SSL* ssl = nullptr;
  if (tls_) {
    ssl = SSL_new(tls_);
    if (!ssl || SSL_set_fd(ssl, fd) != 1) {
      SSL_free(ssl);
      ::close(fd);
      return;
    }
    SSL_set_accept_state(ssl);
    // Writes may stop part way and resume from where the caller is.
    SSL_set_mode(ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  }
  auto conn = std::make_shared<Connection>(fd, ssl, open_);
  conn->handshaking = ssl != nullptr;
  conn->deadline = Clock::now() + limits_.idle_time;
  hand_back(std::move(conn));
}

void ConnectionWatcher::wake() {
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_fd_, &one, sizeof one);
}

void ConnectionWatcher::hand_back(std::shared_ptr<Connection> conn) {
  {
    std::lock_guard lock(handed_mutex_);
    if (!watching_) return;  // stopping: the connection closes here
    handed_back_.push_back(std::move(conn));
  }
  wake();
}

void ConnectionWatcher::watch() {
  std::array<epoll_event, 64> events;
  while (!stopping_) {
    auto now = Clock::now();
    take_handed_back(now);
    auto next = Clock::time_point::max();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
      if (it->second->deadline <= now) {
        const auto expired = it++;
        release(expired);  // too slow or idle too long: closed
      } else {
        next = std::min(next, it->second->deadline);
        ++it;
      }
    }
    const int timeout = next == Clock::time_point::max() ? -1 : ms_until(next);
    const int n = ::epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()), timeout);
    now = Clock::now();
    for (int i = 0; i < n; ++i) {
      const int fd = events[static_cast<size_t>(i)].data.fd;
      if (fd == wake_fd_) {
        uint64_t count;
        [[maybe_unused]] const ssize_t r = ::read(wake_fd_, &count, sizeof count);
      } else {
        on_event(fd, now);
      }
    }
  }
  std::lock_guard lock(handed_mutex_);
  watching_ = false;
  handed_back_.clear();
  waiting_.clear();
}

void ConnectionWatcher::release(std::unordered_map<int, std::shared_ptr<Connection>>::iterator it) {
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, it->first, nullptr);
  buffered_ -= it->second->counted;
  it->second->counted = 0;
  waiting_.erase(it);
}

void ConnectionWatcher::take_handed_back(Clock::time_point now) {
  std::vector<std::shared_ptr<Connection>> batch;
  {
    std::lock_guard lock(handed_mutex_);
    batch.swap(handed_back_);
  }
  for (auto& conn : batch) {
    if (conn->fresh) {
      conn->fresh = false;
      if (open_ >= limits_.max_connections && !make_room()) {
        refuse(*conn);
        conn.reset();
        continue;
      }
      conn->admitted = true;
      ++open_;
    }
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = conn->fd;
    conn->wants_write = false;
    if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, conn->fd, &event) != 0) continue;  // closed
    const int fd = conn->fd;
    conn->counted = conn->pending();
    buffered_ += conn->counted;
    waiting_[fd] = std::move(conn);
    // A pipelined request may be in already, and TLS may hold decrypted
    // bytes the socket will not signal again.
    on_event(fd, now);
  }
}

// Closes the connection that has been idle longest, if any is idle.
bool ConnectionWatcher::make_room() {
  auto oldest = waiting_.end();
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
    if (it->second->started || it->second->handshaking) continue;
    if (oldest == waiting_.end() || it->second->deadline < oldest->second->deadline) oldest = it;
  }
  if (oldest == waiting_.end()) return false;
  release(oldest);
  return true;
}

void ConnectionWatcher::refuse(Connection& conn) {
  // A TLS client cannot read a plain reply: it is only closed.
  if (conn.ssl) return;
  ssize_t sent = 0;
  send_some(conn, busy_reply().data(), busy_reply().size(), sent);
  // The end follows the reply, so the client reads both even if the close
  // with its request unread then resets the connection.
  ::shutdown(conn.fd, SHUT_WR);
}

void ConnectionWatcher::listen_for(Connection& conn, bool write) {
  if (conn.wants_write == write) return;
  conn.wants_write = write;
  epoll_event event{};
  event.events = (write ? EPOLLOUT : EPOLLIN) | EPOLLRDHUP;
  event.data.fd = conn.fd;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, conn.fd, &event);
}

void ConnectionWatcher::on_event(int fd, Clock::time_point now) {
  const auto it = waiting_.find(fd);
  if (it == waiting_.end()) return;
  Connection& conn = *it->second;
  const bool open = read_available(conn, now);
  const bool ready = conn.ready();
  if (!ready && open) return;
  auto taken = it->second;
  release(it);
  if (ready) dispatch(std::move(taken));
}

// Reads what has arrived, up to the end of the next request; false once the
// connection has nothing more to give.
bool ConnectionWatcher::read_available(Connection& conn, Clock::time_point now) {
  if (conn.handshaking) {
    ERR_clear_error();
    const int r = SSL_do_handshake(conn.ssl);
    if (!conn.started) {
      conn.started = true;
      conn.deadline = now + limits_.head_time;
    }
    if (r != 1) {
      const int error = SSL_get_error(conn.ssl, r);
      if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
        listen_for(conn, error == SSL_ERROR_WANT_WRITE);
        return true;
      }
      return false;
    }
    conn.handshaking = false;
    conn.started = false;
    conn.deadline = now + limits_.idle_time;
  }
  listen_for(conn, false);
  const size_t max_body = requests_.max_body();
  for (;;) {
    if (conn.request_bytes == 0 && conn.pending() > 0) {
      conn.request_bytes = request_size(conn, max_body);
      if (conn.request_bytes != 0 && conn.request_bytes != Connection::kWorkerReads && conn.pending() < conn.request_bytes)
        conn.deadline = now + limits_.body_time;
    }
    if (conn.ready()) return true;
    if (buffered_ > limits_.buffer_budget && conn.request_bytes > 0) {
      conn.request_bytes = Connection::kWorkerReads;  // the worker reads the rest
      return true;
    }
    // A head in small reads, so little is read past it; a body in large ones.
    const size_t want = conn.request_bytes > 0 ? std::min(scratch_.size(), std::max(conn.request_bytes - conn.pending(), kChunk))
                                               : kChunk;
    ssize_t n = 0;
    const Io io = receive_some(conn, scratch_.data(), want, n);
    if (io == Io::Done) conn.buffer.append(scratch_.data(), static_cast<size_t>(n));
    if (io == Io::WantRead) return true;
    if (io == Io::WantWrite) {
      listen_for(conn, true);
      return true;
    }
    if (io == Io::Closed) {
      conn.peer_done = true;
      return false;
    }
    conn.counted += static_cast<size_t>(n);
    buffered_ += static_cast<size_t>(n);
    if (!conn.started) {
      conn.started = true;
      conn.deadline = now + limits_.head_time;
    }
  }
}

void ConnectionWatcher::dispatch(std::shared_ptr<Connection> conn) {
  workers_->enqueue([this, conn = std::move(conn)] { serve(conn); });
}

void ConnectionWatcher::serve(const std::shared_ptr<Connection>& conn) {
  ConnectionStream stream(*conn, limits_);
  const bool last = conn->peer_done || stopping_;
  bool closed = false;
  if (!requests_.serve_request(stream, last, closed) || closed || last || stream.failed()) return;
  conn->next_request();
  conn->deadline = Clock::now() + (conn->started ? limits_.head_time : limits_.idle_time);
  hand_back(conn);
}

}  // namespace kavro::service
