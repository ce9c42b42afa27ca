/*
 * Joins argument reading, the log lock, retention, and the writer, dump and export into whole
 * commands. The commands that touch the log folder follow one order: take the lock, read the
 * clock, resolve the folder and remove old files, then do the work. The first error stops the
 * sequence and becomes the reply. Page entries and host events share one append path, so they
 * follow the same rules.
 */
#include "logging/log_commands.h"

#include "logging/log_args.h"
#include "logging/log_dump.h"
#include "logging/log_export.h"
#include "logging/log_files.h"
#include "logging/log_lock.h"
#include "logging/log_writer.h"

namespace kavro::logging {

namespace {

// Resolves the folder and applies retention. A file that cannot be removed
// is tried again on the next call but never blocks the command.
Result<std::filesystem::path> prepared_log_directory(const AppPaths& paths, std::uint64_t now,
                                                     const LogEnvironment& env) {
  auto dir = log_directory(paths);
  if (!dir) return dir;
  (void)clean_logs(*dir, now, env.remove);
  return dir;
}

// Writes the bytes as decimal numbers, so "\n0" becomes [10,48]. The reserve covers the largest
// case: three digits and a comma for each byte, plus the brackets.
std::string byte_array_json(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 4 + 2);
  out.push_back('[');
  char digits[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(',');
    // Without the unsigned char step, bytes above 127 could turn negative where char is signed.
    unsigned value = static_cast<unsigned char>(bytes[i]);
    std::size_t n = 0;
    // Digits come out lowest first and are popped in reverse below. The body runs at least once,
    // so a zero byte still gives "0".
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value);
    while (n) out.push_back(digits[--n]);
  }
  out.push_back(']');
  return out;
}

Result<void> append_entries(const AppPaths& paths, std::span<const LogEntry> entries, const LogEnvironment& env) {
  auto guard = log_lock().acquire();
  if (!guard) return std::unexpected(guard.error());
  // Read after the lock is held, so time spent waiting for it does not make the retention time
  // stale.
  const std::uint64_t now = env.clock();
  auto dir = prepared_log_directory(paths, now, env);
  if (!dir) return std::unexpected(dir.error());
  return append_log_entries(*dir, entries, now);
}

}  // namespace

CommandReply logs_append(const AppPaths& paths, std::string_view args_json, const LogEnvironment& env) {
  // Arguments are read before the lock is taken, so a refused batch neither waits nor touches the
  // folder.
  auto entries = read_log_entries(args_json);
  if (!entries) return CommandReply::failure(entries.error().message);
  if (auto written = append_entries(paths, *entries, env); !written) return CommandReply::failure(written.error().message);
  return CommandReply::null();
}

Result<void> log_host_event(const AppPaths& paths, std::string level, std::string tag, std::string message,
                            const LogEnvironment& env) {
  const LogEntry entry{env.clock(), std::move(level), std::move(tag), std::move(message)};
  // The span points at the local entry, which is enough because the append finishes before this
  // returns.
  return append_entries(paths, std::span(&entry, 1), env);
}

CommandReply logs_recent_bytes(const AppPaths& paths, const LogEnvironment& env) {
  auto guard = log_lock().acquire();
  if (!guard) return CommandReply::failure(guard.error().message);
  auto dir = prepared_log_directory(paths, env.clock(), env);
  if (!dir) return CommandReply::failure(dir.error().message);
  auto dump = build_dump(*dir);
  if (!dump) return CommandReply::failure(dump.error().message);
  return CommandReply::value(byte_array_json(*dump));
}

CommandReply logs_export(const AppPaths& paths, const LogEnvironment& env) {
  auto guard = log_lock().acquire();
  if (!guard) return CommandReply::failure(guard.error().message);
  const std::uint64_t now = env.clock();
  auto dir = prepared_log_directory(paths, now, env);
  if (!dir) return CommandReply::failure(dir.error().message);
  auto exported = export_logs(*dir, paths.downloads_dir, now);
  if (!exported) return CommandReply::failure(exported.error().message);
  // Runs only after a successful export and while the lock is still held; an empty function is
  // skipped.
  if (env.reveal) env.reveal(*exported);
  return CommandReply::value(json_quote("日志已导出至 " + exported->string() + "，可将文件分享出去"));
}

}  // namespace kavro::logging
