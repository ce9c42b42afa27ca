/*
 * Looks a command up, checks its arguments and runs its body, in place for sync commands and on a
 * new thread for async ones. An async reply travels back through post_ and is dropped once the
 * shared open_ flag is false. Workers point into the dispatcher's env_, so shutdown() must join
 * them before it goes.
 */
#include "lib/dispatch/dispatcher.h"

#include <exception>
#include <thread>

#include "lib/dispatch/arg_reader.h"

namespace kavro::dispatch {
namespace {

// Checks every argument in table order; the first failure is the answer.
std::optional<std::string> check_args(const CommandSpec& entry, std::string_view args_json) {
  // Text that fails to scan is blamed on the first key, or on "args" when the command takes none.
  std::string_view first_key = entry.args.empty() ? std::string_view("args") : entry.args.front().key;
  auto view = args::ArgsView::scan(entry.name, first_key, args_json);
  if (!view) return view.error().message;
  // The values read are discarded; the body receives the same raw text.
  for (const auto& arg : entry.args) {
    switch (arg.kind) {
      case ArgKind::String:
        if (auto r = view->required_string(arg.key); !r) return r.error().message;
        break;
      case ArgKind::OptionalString:
        if (auto r = view->optional_string(arg.key); !r) return r.error().message;
        break;
      case ArgKind::Array:
        if (auto r = view->required_array(arg.key); !r) return r.error().message;
        break;
      case ArgKind::Record:
        if (auto r = view->required_record(arg.key, arg.record); !r) return r.error().message;
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string command_not_found(std::string_view name) {
  std::string out = "Command ";
  out.append(name).append(" not found");
  return out;
}

const CommandSpec* find_command(std::span<const CommandSpec> table, std::string_view name) {
  for (const auto& command : table)
    if (command.name == name) return &command;
  return nullptr;
}

CommandReply run_command(const CommandSpec& entry, const CommandEnv& env, std::string_view args_json) {
  try {
    // Arguments come before the null-body test, so an unwired command with bad arguments reports
    // the arguments.
    if (auto bad = check_args(entry, args_json)) return CommandReply::failure(*bad);
    if (!entry.body) return CommandReply::failure("命令尚未实现: " + std::string(entry.name));
    return entry.body(env, args_json);
  } catch (const std::exception& e) {
    // On a worker thread an escaping exception would end the process.
    return CommandReply::failure("命令执行失败: " + std::string(e.what()));
  } catch (...) {
    return CommandReply::failure("命令执行失败: unknown error");
  }
}

Dispatcher::Dispatcher(Poster post, CommandEnv env, std::span<const CommandSpec> table)
    : post_(std::move(post)), env_(std::move(env)), table_(table) {
  // Replaces any token passed in. stop_ is declared after env_, so it is not yet built when env_
  // is initialized.
  env_.stop = stop_.get_token();
}

Dispatcher::~Dispatcher() { shutdown(); }

bool Dispatcher::handle(std::string_view name, std::string args_json, Resolver resolve) {
  const CommandSpec* entry = find_command(table_, name);
  if (!entry) return false;
  if (entry->mode == Mode::Sync) {
    resolve(run_command(*entry, env_, args_json));
    return true;
  }
  // Sync commands returned above without consulting this flag.
  if (!*open_) {
    resolve(CommandReply::failure("命令执行失败: the program is quitting"));
    return true;
  }
  reap_finished();
  try {
    auto done = std::make_shared<std::atomic<bool>>(false);
    // resolve is copied, not moved, so the catch below can still answer if the thread cannot
    // start.
    std::thread thread([entry, env = &env_, args = std::move(args_json), resolve, post = post_, open = open_,
                        done]() mutable {
      CommandReply reply = run_command(*entry, *env, args);
      if (*open) {
        post([resolve = std::move(resolve), reply = std::move(reply), open]() mutable {
          // Checked again because shutdown() may run while the task is queued; the task shares
          // ownership of the flag and never touches the dispatcher.
          if (*open) resolve(std::move(reply));
        });
      }
      *done = true;
    });
    std::lock_guard hold(workers_mutex_);
    workers_.push_back({std::move(thread), std::move(done)});
  } catch (const std::exception& e) {
    resolve(CommandReply::failure("命令执行失败: " + std::string(e.what())));
  }
  return true;
}

void Dispatcher::reap_finished() {
  std::lock_guard hold(workers_mutex_);
  std::erase_if(workers_, [](Worker& w) {
    if (!*w.done) return false;
    // done is set last in the worker, so this join hardly waits; erasing an unjoined thread would
    // terminate the program.
    w.thread.join();
    return true;
  });
}

void Dispatcher::shutdown() {
  *open_ = false;
  stop_.request_stop();
  std::vector<Worker> running;
  {
    // Taken out under the lock, joined without it. A second call finds the list empty.
    std::lock_guard hold(workers_mutex_);
    running.swap(workers_);
  }
  for (auto& w : running) w.thread.join();
}

}  // namespace kavro::dispatch
