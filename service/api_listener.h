// The service's HTTP and HTTPS listeners: cpp-httplib's request parsing and
// routing, with connections kept apart from workers. The library gives each
// connection a worker for the connection's whole life and polls it every 10 ms
// between requests, so idle kept-alive connections and slow senders each hold
// a worker (and burn CPU), and once they hold them all a new client waits.
// Here connections wait in one epoll set (TLS handshakes included) until a
// whole request, head and body, has arrived; a worker then takes the
// connection for that one request and hands it back. Construct, route and stop
// from one thread; handlers run on the workers.
#pragma once

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace kavro::service {

struct ListenerLimits {
  size_t workers = 32;  // requests served at once
  // From a request's first byte (or the accept, for a TLS handshake) until
  // its head is in; a slower sender is dropped.
  std::chrono::milliseconds head_time{10'000};
  // An idle kept-alive connection is closed after this.
  std::chrono::milliseconds idle_time{5'000};
  // From the head until the body is in, while the connection waits; and the
  // most a worker spends reading one request, or writing its reply, so a
  // trickling client cannot keep a worker (the desktop relay gives up at 20 s).
  std::chrono::milliseconds body_time{20'000};
  // A worker's read or write that makes no progress for this long fails.
  std::chrono::milliseconds stall_time{5'000};
  // Connections open at once, waiting or served. A new one beyond this closes
  // the longest idle kept-alive connection, or is answered 503 (plain) or
  // closed (TLS) when none is idle.
  size_t max_connections = 1024;
  // Request bytes all waiting connections may hold; beyond it a body is read
  // by the worker that serves it.
  size_t buffer_budget = 256u << 20;
};

// The epoll set, the workers and the connections of one listener.
class ConnectionWatcher {
 public:
  // What a listener does with a connection whose request is in.
  class Requests {
   public:
    virtual bool serve_request(httplib::Stream& stream, bool last, bool& closed) = 0;
    // Bodies up to this size are read while the connection waits.
    virtual size_t max_body() const = 0;

   protected:
    ~Requests() = default;
  };

  // `tls`, when given, is the context of a TLS listener; it outlives this.
  ConnectionWatcher(const ListenerLimits& limits, SSL_CTX* tls, Requests& requests);
  ~ConnectionWatcher();
  ConnectionWatcher(const ConnectionWatcher&) = delete;
  ConnectionWatcher& operator=(const ConnectionWatcher&) = delete;

  // Takes a newly accepted socket (the accept loop's thread).
  void adopt(int fd);
  // Closes the waiting connections and lets the requests in progress finish.
  void close_connections();

  struct Connection;

 private:
  void watch();
  void take_handed_back(std::chrono::steady_clock::time_point now);
  bool make_room();
  void refuse(Connection& conn);
  void on_event(int fd, std::chrono::steady_clock::time_point now);
  bool read_available(Connection& conn, std::chrono::steady_clock::time_point now);
  void listen_for(Connection& conn, bool write);
  void release(std::unordered_map<int, std::shared_ptr<Connection>>::iterator it);
  void dispatch(std::shared_ptr<Connection> conn);
  void serve(const std::shared_ptr<Connection>& conn);
  void hand_back(std::shared_ptr<Connection> conn);
  void wake();

  const ListenerLimits limits_;
  SSL_CTX* const tls_;
  Requests& requests_;
  int epoll_fd_ = -1;
  int wake_fd_ = -1;
  std::atomic<size_t> open_ = 0;  // admitted connections not yet closed
  std::unique_ptr<httplib::ThreadPool> workers_;
  std::thread watcher_;
  std::atomic<bool> stopping_ = false;

  // Owned by the watcher thread: connections waiting for their next request,
  // and the request bytes they hold.
  std::unordered_map<int, std::shared_ptr<Connection>> waiting_;
  size_t buffered_ = 0;
  std::vector<char> scratch_ = std::vector<char>(256 * 1024);
  // New and served connections on their way to the watcher.
  std::mutex handed_mutex_;
  std::vector<std::shared_ptr<Connection>> handed_back_;
  bool watching_ = true;  // under handed_mutex_
  bool closed_ = false;
};

// A cpp-httplib server (plain or TLS) whose connections a ConnectionWatcher keeps.
template <class Base>
class PooledListener : public Base, private ConnectionWatcher::Requests {
 public:
  using Limits = ListenerLimits;

  template <class... Args>
  explicit PooledListener(const Limits& limits, Args&&... base_args) : Base(std::forward<Args>(base_args)...) {
    // The accept loop hands each connection over at once, on its own thread.
    this->new_task_queue = [] { return new HandOver(); };
    SSL_CTX* tls = nullptr;
    if constexpr (std::is_base_of_v<httplib::SSLServer, Base>) tls = this->ssl_context();
    watcher_ = std::make_unique<ConnectionWatcher>(limits, tls, static_cast<ConnectionWatcher::Requests&>(*this));
  }
  ~PooledListener() override {
    this->stop();
    watcher_->close_connections();
  }
  PooledListener(const PooledListener&) = delete;
  PooledListener& operator=(const PooledListener&) = delete;

  // The library listens with a backlog of 5; a burst beyond it waits a SYN
  // retransmission (about a second). Call after binding.
  bool widen_backlog(int backlog) { return ::listen(this->svr_sock_, backlog) == 0; }
  // Call once the listen loop has ended (after stop() and its thread's join).
  void close_connections() { watcher_->close_connections(); }

 private:
  class HandOver final : public httplib::TaskQueue {
   public:
    void enqueue(std::function<void()> fn) override { fn(); }
    void shutdown() override {}
  };

  bool process_and_close_socket(socket_t sock) override {
    watcher_->adopt(sock);
    return true;
  }
  bool serve_request(httplib::Stream& stream, bool last, bool& closed) override {
    return this->process_request(stream, last, closed, nullptr);
  }
  size_t max_body() const override { return this->payload_max_length_; }

  std::unique_ptr<ConnectionWatcher> watcher_;
};

using ApiListener = PooledListener<httplib::Server>;
using ObjectListener = PooledListener<httplib::SSLServer>;

}  // namespace kavro::service
