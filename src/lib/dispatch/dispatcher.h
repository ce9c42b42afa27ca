// The dispatcher of the program's own IPC commands: looks a name up, reads
// the arguments, runs sync bodies in place and async ones on a worker
// thread, and answers every invocation exactly once. handle() runs on the
// main thread; async replies come back to it through the one posting
// function given at construction.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <stop_token>
#include <thread>
#include <vector>

#include "lib/core/command.h"
#include "lib/dispatch/command_spec.h"

namespace kavro::dispatch {

using Resolver = std::function<void(CommandReply)>;
// Runs a task on the main thread; callable from any thread.
using Poster = std::function<void(std::function<void()>)>;

class Dispatcher {
 public:
  // `table` outlives the dispatcher.
  Dispatcher(Poster post, CommandEnv env, std::span<const CommandSpec> table);
  // Shuts down first.
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // False when `name` is not a command (nothing is answered then: the caller
  // rejects with command_not_found). Otherwise `resolve` is called once: in
  // place for sync commands, later on the main thread for async ones. After
  // shutdown() async commands are answered with a failure at once.
  bool handle(std::string_view name, std::string args_json, Resolver resolve);

  // At quit, once the main loop has ended: asks running async bodies to stop
  // (CommandEnv::stop) and waits for their threads, so none outlives what
  // start-up owns. Replies they post afterwards are dropped.
  void shutdown();

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void reap_finished();

  Poster post_;
  CommandEnv env_;
  std::span<const CommandSpec> table_;
  std::stop_source stop_;
  std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
  std::mutex workers_mutex_;
  std::vector<Worker> workers_;
};

// "Command {name} not found"
std::string command_not_found(std::string_view name);

// Reads the arguments of `entry`, then runs its body; never throws.
CommandReply run_command(const CommandSpec& entry, const CommandEnv& env, std::string_view args_json);

}  // namespace kavro::dispatch
