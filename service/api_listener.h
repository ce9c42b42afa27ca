// The API's HTTP listener: cpp-httplib's request parsing and routing, with its
// connections kept apart from its workers. The library gives each connection a
// worker for the connection's whole life and polls it every 10 ms between
// requests, so idle kept-alive connections and slow senders each hold a worker
// (and burn CPU), and once they hold them all a new client waits. Here
// connections wait in one epoll set until a whole request head (and a small
// body) has arrived; a worker then takes the connection for that one request
// and hands it back. Construct, route and stop from one thread; handlers run
// on the workers.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace kavro::service {

class ApiListener : public httplib::Server {
 public:
  struct Limits {
    size_t workers = 32;  // requests served at once
    // From a request's first byte (or the accept) until its head and small
    // body are all in; a slower sender is dropped.
    std::chrono::milliseconds head_time{10'000};
    // An idle kept-alive connection is closed after this.
    std::chrono::milliseconds idle_time{5'000};
  };
  // Bodies up to this size are read while the connection waits, not by a worker.
  static constexpr size_t kWaitingBodyBytes = 1 << 20;

  explicit ApiListener(Limits limits);
  ~ApiListener() override;
  ApiListener(const ApiListener&) = delete;
  ApiListener& operator=(const ApiListener&) = delete;

  // The library listens with a backlog of 5; a burst beyond it waits a SYN
  // retransmission (about a second). Call after binding.
  bool widen_backlog(int backlog);
  // Closes the waiting connections and lets the requests in progress finish.
  // Call once the listen loop has ended (after stop() and its thread's join).
  void close_connections();

  struct Connection;

 private:
  // Called by the library's accept loop for each new connection.
  bool process_and_close_socket(socket_t sock) override;
  void watch();
  void take_handed_back();
  void read_waiting(int fd, std::chrono::steady_clock::time_point now);
  void dispatch(std::shared_ptr<Connection> conn);
  void serve(const std::shared_ptr<Connection>& conn);
  void hand_back(std::shared_ptr<Connection> conn);
  void wake();

  const Limits limits_;
  int epoll_fd_ = -1;
  int wake_fd_ = -1;
  std::unique_ptr<httplib::ThreadPool> workers_;
  std::thread watcher_;
  std::atomic<bool> stopping_ = false;

  // Owned by the watcher thread: connections waiting for their next request.
  std::unordered_map<int, std::shared_ptr<Connection>> waiting_;
  // New and served connections on their way to the watcher.
  std::mutex handed_mutex_;
  std::vector<std::shared_ptr<Connection>> handed_back_;
  bool watching_ = true;  // under handed_mutex_
  bool closed_ = false;
};

}  // namespace kavro::service
