// The desktop updater: asks the configured feed, downloads the offered package
// into a private temporary folder with progress, verifies its signature with
// the configured key, and only then installs it. Each call runs on a worker
// thread; the seams (transport, fetcher) make it testable without a network.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "lib/core/error.h"
#include "lib/relay/http_transport.h"
#include "updater/minisign.h"
#include "updater/package_install.h"
#include "updater/update_feed.h"

namespace kavro::updater {

// Streams one download: `started` once with the length when known, then `chunk`
// for each piece (returning false stops it). No redirects are followed.
class PackageFetcher {
 public:
  virtual ~PackageFetcher() = default;
  virtual Result<void> fetch(const std::string& url, std::stop_token stop,
                             const std::function<void(std::optional<uint64_t>)>& started,
                             const std::function<bool(std::string_view)>& chunk) = 0;
};

// libcurl, http and https only, TLS verified, given up after 30 s without data.
PackageFetcher& curl_fetcher();

struct UpdaterConfig {
  std::string endpoint;  // filled: version, target and arch in place
  std::string version;   // the running one
  MinisignKey key;
  std::filesystem::path temp_root;  // downloads go into a private folder below it
  std::function<Result<InstallPlan>()> plan;  // where this install may be replaced
};

struct UpdateProgress {
  enum class Kind { kStarted, kChunk, kFinished } kind;
  std::optional<uint64_t> content_length;  // kStarted
  uint64_t chunk_length = 0;               // kChunk
};

class Updater {
 public:
  Updater(relay::HttpTransport& transport, PackageFetcher& fetcher, UpdaterConfig config)
      : transport_(transport), fetcher_(fetcher), config_(std::move(config)) {}

  Result<std::optional<UpdateOffer>> check(std::vector<relay::HttpHeader> headers, std::chrono::milliseconds timeout,
                                           std::stop_token stop);
  // Download, verify, install. Nothing outside the temporary folder is written
  // before the signature checks out; the folder is removed in every case.
  Result<void> download_and_install(const UpdateOffer& offer, const std::function<void(const UpdateProgress&)>& progress,
                                    std::stop_token stop);

 private:
  relay::HttpTransport& transport_;
  PackageFetcher& fetcher_;
  UpdaterConfig config_;
};

}  // namespace kavro::updater
