/*
 * Leaves a one-line JSON record when the process dies, then hands the death on to whatever was
 * installed before. install_panic_hook copies the log folder into a fixed buffer and registers the
 * handlers; fatal, on_terminate and on_fatal_signal all go through write_panic_record. One death
 * can pass through several of these, since abort raises SIGABRT, and the shared g_recorded flag
 * lets just the first one write. Before an install the folder is empty and nothing is recorded.
 */
#include "logging/panic_hook.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>

// Everything reachable from a handler below is async-signal-safe: fixed
// buffers, no allocation, only open/write/close/mkdir/clock_gettime.
namespace kavro::logging {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// An empty string means that no folder is known and turns recording off.
char g_log_dir[4096];
std::atomic<bool> g_installed{false};
std::atomic<bool> g_recorded{false};
// Indexed by signal number; install_panic_hook fills the entries named in kSignals.
struct sigaction g_previous[NSIG];
std::terminate_handler g_previous_terminate = nullptr;
// Static because the kernel switches to it when a handler runs, long after the install call has
// returned.
alignas(16) char g_alt_stack[64 * 1024];

// Text builder over a fixed array, kept NUL-terminated. A piece that does not fit is left out
// whole and ok_ stays false from then on, so callers can append freely and check ok() once at the
// end.
class FixedText {
 public:
  bool append(const char* text, std::size_t n) {
    // The >= keeps one byte for the NUL: of the 4352 bytes at most 4351 are text.
    if (size_ + n >= sizeof data_) return ok_ = false;
    std::memcpy(data_ + size_, text, n);
    size_ += n;
    data_[size_] = '\0';
    return true;
  }
  bool append(const char* text) { return append(text, std::strlen(text)); }
  bool append_number(std::uint64_t value) {
    char digits[24];
    std::size_t n = 0;
    // Digits come out lowest first, so 120 is collected as 0, 2, 1 and then reversed. The do-while
    // gives 0 its one digit.
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    char out[24];
    for (std::size_t i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    return append(out, n);
  }
  // A JSON string body: quote, backslash and controls escaped.
  bool append_escaped(const char* text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char* p = text; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c == '"' || c == '\\') {
        const char esc[2] = {'\\', static_cast<char>(c)};
        append(esc, 2);
      } else if (c < 0x20) {
        const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        append(esc, 6);
      } else {
        append(reinterpret_cast<const char*>(&c), 1);
      }
    }
    return ok_;
  }
  const char* c_str() const { return data_; }
  std::size_t size() const { return size_; }
  bool ok() const { return ok_; }

 private:
  char data_[4096 + 256] = {};
  std::size_t size_ = 0;
  bool ok_ = true;
};

std::uint64_t signal_safe_now_ms() {
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0 || ts.tv_sec < 0) return 0;
  // 12 s and 345678901 ns give 12345.
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000;
}

bool make_log_dir() {
  static char path[sizeof g_log_dir];
  std::memcpy(path, g_log_dir, sizeof path);
  // Starts after the first character so that a leading '/' is not cut down to an empty path.
  // Failures for parents are ignored because an existing folder fails too; the last mkdir or the
  // stat decides.
  for (char* p = path + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    mkdir(path, 0700);
    *p = '/';
  }
  if (mkdir(path, 0700) == 0) return true;
  struct stat st {};
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes the one record of this process; later calls do nothing.
void write_panic_record(const char* location) {
  // The exchange comes first, so when two threads die at once only one gets past it and the static
  // buffers below have a single user.
  if (g_recorded.exchange(true) || g_log_dir[0] == '\0') return;
  if (!make_log_dir()) return;
  const std::uint64_t now = signal_safe_now_ms();
  static FixedText path;
  static FixedText line;
  path.append(g_log_dir);
  path.append("/runtime-panic-");
  path.append_number(now);
  path.append(".jsonl");
  line.append("{\"at\":");
  line.append_number(now);
  line.append(",\"level\":\"ERROR\",\"message\":\"");
  line.append_escaped(location);
  line.append("\",\"tag\":\"原生异常\"}\n");
  if (!path.ok() || !line.ok()) return;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const char* data = line.c_str();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t n = write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  close(fd);
}

const char* signal_location(int sig) {
  switch (sig) {
    case SIGSEGV: return "<SIGSEGV>:0";
    case SIGBUS: return "<SIGBUS>:0";
    case SIGFPE: return "<SIGFPE>:0";
    case SIGILL: return "<SIGILL>:0";
    case SIGABRT: return "<SIGABRT>:0";
    default: return "<signal>:0";
  }
}

void on_fatal_signal(int sig, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  write_panic_record(signal_location(sig));
  const struct sigaction& previous = g_previous[sig];
  // Put back before the raise below: with our own handler still registered, the raised signal
  // would enter this function again instead of ending the process.
  sigaction(sig, &previous, nullptr);
  errno = saved_errno;
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction) previous.sa_sigaction(sig, info, context);
    return;
  }
  if (previous.sa_handler == SIG_IGN) return;
  if (previous.sa_handler != SIG_DFL) {
    previous.sa_handler(sig);
    return;
  }
  // Default action: delivered once this handler returns (the signal is
  // blocked until then); a hardware fault simply recurs.
  raise(sig);
}

void on_terminate() {
  write_panic_record("<terminate>:0");
  // The default terminate handler aborts, which enters on_fatal_signal with the record already
  // made. The abort below covers a previous handler that is missing or returns.
  if (g_previous_terminate) g_previous_terminate();
  std::abort();
}

}  // namespace

void install_panic_hook(const AppPaths& paths) {
  const std::string dir = paths.log_dir.string();
  if (dir.size() < sizeof g_log_dir) {
    std::memcpy(g_log_dir, dir.c_str(), dir.size() + 1);
  } else {
    g_log_dir[0] = '\0';
  }
  // The folder above is refreshed on each call, but handlers are registered once: a second pass
  // would save on_fatal_signal as its own predecessor.
  if (g_installed.exchange(true)) return;

  stack_t current{};
  // An alternate stack belongs to one thread. This sets it for the calling thread and leaves one
  // it already has in place.
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t alt{};
    alt.ss_sp = g_alt_stack;
    alt.ss_size = sizeof g_alt_stack;
    sigaltstack(&alt, nullptr);
  }
  struct sigaction action {};
  action.sa_sigaction = on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) sigaction(sig, &action, &g_previous[sig]);
  g_previous_terminate = std::set_terminate(on_terminate);
}

void fatal(std::string_view message, std::source_location where) {
  static FixedText location;
  location.append(where.file_name());
  location.append(":");
  location.append_number(where.line());
  write_panic_record(location.c_str());
  const char prefix[] = "kavro_time: fatal error: ";
  (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
  (void)!write(STDERR_FILENO, message.data(), message.size());
  (void)!write(STDERR_FILENO, "\n", 1);
  std::abort();
}

}  // namespace kavro::logging
