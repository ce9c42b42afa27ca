#include <condition_variable>
#include <mutex>
#include <thread>

#include "shell.h"

namespace kavro::shell {
namespace {
App* g_app = nullptr;
std::thread::id g_main_thread;
}  // namespace

App* current_app() { return g_app; }

void set_current_app(App* app) {
  g_app = app;
  g_main_thread = std::this_thread::get_id();
}

void run_on_main(App& app, const std::function<void()>& task) {
  if (std::this_thread::get_id() == g_main_thread) {
    task();
    return;
  }
  std::mutex mutex;
  std::condition_variable done_cv;
  bool done = false;
  app.post([&] {
    try {
      task();
    } catch (...) {  // the waiter must still wake up
    }
    std::lock_guard lock(mutex);
    done = true;
    done_cv.notify_one();
  });
  std::unique_lock lock(mutex);
  done_cv.wait(lock, [&] { return done; });
}

}  // namespace kavro::shell
