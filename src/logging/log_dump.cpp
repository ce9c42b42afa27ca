/*
 * Streams the log folder as one text: a product line, then each listed file under a title line
 * with its name. Output goes through a sink, so the same walk can fill a string or another target
 * without holding everything in memory. The first failure, from the sink or from a file, ends the
 * walk.
 */
#include "logging/log_dump.h"

#include "context/app_config.h"
#include "logging/log_files.h"
#include "logging/posix_io.h"

namespace kavro::logging {

std::string dump_header() {
  std::string header(context::kProductName);
  header.append(" ").append(context::kVersion);
  header.append(" | ").append(context::kPlatform);
  header.append(" | ").append(context::kArch);
  header.push_back('\n');
  return header;
}

Result<void> write_dump(const std::filesystem::path& log_dir, const DumpSink& sink) {
  // The header is sent before the folder is listed, so a sink may already hold text when an error
  // is returned.
  if (auto r = sink(dump_header()); !r) return r;
  auto files = log_files(log_dir);
  if (!files) return std::unexpected(files.error());
  for (const LogFile& file : *files) {
    if (auto r = sink("\n--- " + file.name + " ---\n"); !r) return r;
    // Opened without following links: the name was a regular file when listed
    // and must still be one now.
    auto opened = open_regular_for_reading(file.path.c_str());
    if (!opened) return std::unexpected(opened.error());
    if (auto r = read_chunks(opened->get(), sink); !r) return r;
  }
  return {};
}

Result<std::string> build_dump(const std::filesystem::path& log_dir) {
  std::string dump;
  auto written = write_dump(log_dir, [&](std::string_view bytes) -> Result<void> {
    dump.append(bytes);
    return {};
  });
  // A partly filled dump is dropped here; callers get the whole text or an error.
  if (!written) return std::unexpected(written.error());
  return dump;
}

}  // namespace kavro::logging
