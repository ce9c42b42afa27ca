#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "shell/shell.h"

namespace kavro::shell {
namespace {
App* g_app = nullptr;
std::thread::id g_main_thread;

// Tasks that workers wait for in run_on_main. Once the loop has ended none
// of them will run, so close_main_queue() releases every waiter.
std::mutex g_queue_mutex;
std::condition_variable g_queue_cv;
bool g_queue_closed = false;
}  // namespace

App* current_app() { return g_app; }

void set_current_app(App* app) {
  g_app = app;
  g_main_thread = std::this_thread::get_id();
  std::lock_guard lock(g_queue_mutex);
  g_queue_closed = false;
}

void close_main_queue() {
  std::lock_guard lock(g_queue_mutex);
  g_queue_closed = true;
  g_queue_cv.notify_all();
}

bool run_on_main(App& app, const std::function<void()>& task) {
  if (std::this_thread::get_id() == g_main_thread) {
    task();
    return true;
  }
  // Shared with the posted task: a waiter released by close_main_queue()
  // returns at once, and its task must then never run.
  struct Call {
    bool done = false;
    bool abandoned = false;
  };
  auto call = std::make_shared<Call>();
  {
    std::lock_guard lock(g_queue_mutex);
    if (g_queue_closed) return false;
  }
  app.post([call, &task] {
    {
      std::lock_guard lock(g_queue_mutex);
      if (call->abandoned) return;
    }
    try {
      task();
    } catch (...) {  // the waiter must still wake up
    }
    std::lock_guard lock(g_queue_mutex);
    call->done = true;
    g_queue_cv.notify_all();
  });
  std::unique_lock lock(g_queue_mutex);
  g_queue_cv.wait(lock, [&] { return call->done || g_queue_closed; });
  if (call->done) return true;
  call->abandoned = true;
  return false;
}

}  // namespace kavro::shell
