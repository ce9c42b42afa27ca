/*
 * Builds the start-up context on a worker thread and hands it back by value. The caller keeps a
 * Job on its own stack, run_job fills it in through the pointer, and the join makes it ready to
 * read. Failures travel as a Result up to that point and only there end the process.
 */
#include "app/app_context.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "context/app_config.h"
#include "context/asset_catalog.h"
#include "shell/window_definition.h"

namespace kavro::startup {
namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

struct Job {
  // Starts as a failure, so a Job that was never filled in cannot pass for a built context.
  Result<AppContext> result = fail("not run");
};

void* run_job(void* arg) {
  auto* job = static_cast<Job*>(arg);
  // An exception leaving a thread's start function would end the process, so it becomes a failed
  // Result.
  try {
    job->result = build_app_context();
  } catch (const std::exception& e) {
    job->result = fail(e.what());
  } catch (...) {
    job->result = fail("unknown failure");
  }
  return nullptr;
}

}  // namespace

shell::WindowSpec window_spec_for(std::string_view label) {
  // An unknown label gives a default spec, not an error.
  const auto* d = context::find_window(label);
  return d ? shell::window_spec_from(*d) : shell::WindowSpec{};
}

Result<AppContext> build_app_context() {
  AppContext ctx;
  for (const auto& d : context::kWindows) ctx.windows.push_back(shell::window_spec_from(d));
  if (!context::serve_asset("/index.html")) return fail("the embedded web build has no index.html");
  ctx.paths = resolve_app_paths();
  return ctx;
}

AppContext build_app_context_on_big_stack() {
  Job job;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // pthread calls return their error code instead of setting errno, so rc is kept for the message.
  int rc = pthread_attr_setstacksize(&attr, kContextStack);
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attr, &run_job, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: Os { code: %d, message: \"%s\" }\n", rc,
                 std::strerror(rc));
    std::abort();
  }
  pthread_join(thread, nullptr);
  if (!job.result) {
    std::fprintf(stderr, "the application context panicked during creation: %s\n", job.result.error().message.c_str());
    std::exit(101);
  }
  return std::move(*job.result);
}

}  // namespace kavro::startup
