#include "updater/updater.h"

#include <curl/curl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>

namespace kavro::updater {
namespace fs = std::filesystem;

namespace {

class CurlFetcher final : public PackageFetcher {
 public:
  Result<void> fetch(const std::string& url, std::stop_token stop,
                     const std::function<void(std::optional<uint64_t>)>& started,
                     const std::function<bool(std::string_view)>& chunk) override {
    struct State {
      const std::function<void(std::optional<uint64_t>)>* started;
      const std::function<bool(std::string_view)>* chunk;
      std::stop_token stop;
      CURL* easy;
      bool began = false;
      long status = 0;
    };
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy) return fail("error sending request: cannot start a download");
    State state{&started, &chunk, stop, easy.get()};
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(easy.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(easy.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, +[](char* data, size_t, size_t n, void* user) -> size_t {
      auto* s = static_cast<State*>(user);
      if (s->stop.stop_requested()) return 0;
      if (!s->began) {
        s->began = true;
        curl_off_t length = -1;
        curl_easy_getinfo(s->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        (*s->started)(length >= 0 ? std::optional<uint64_t>(static_cast<uint64_t>(length)) : std::nullopt);
      }
      return (*s->chunk)(std::string_view(data, n)) ? n : 0;
    });
    const CURLcode code = curl_easy_perform(easy.get());
    if (stop.stop_requested()) return fail("更新下载已取消");
    if (code != CURLE_OK)
      return fail(std::string("error sending request for the update package: ") +
                  (detail[0] ? detail : curl_easy_strerror(code)));
    if (!state.began) started(0);  // an empty body still starts and ends
    return {};
  }
};

// A private folder of our own below `root` (0700), removed when done.
class TempFolder {
 public:
  static Result<TempFolder> make(const fs::path& root) {
    std::error_code ec;
    fs::create_directories(root, ec);
    ::chmod(root.c_str(), 0700);
    std::string templ = (root / "download-XXXXXX").string();
    if (ec || !::mkdtemp(templ.data())) return fail("创建临时文件夹失败: " + root.string());
    return TempFolder(templ);
  }
  TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  explicit TempFolder(fs::path p) : path_(std::move(p)) {}
  fs::path path_;
};

}  // namespace

PackageFetcher& curl_fetcher() {
  static CurlFetcher fetcher;
  return fetcher;
}

Result<std::optional<UpdateOffer>> Updater::check(std::vector<relay::HttpHeader> headers,
                                                  std::chrono::milliseconds timeout, std::stop_token stop) {
  if (!allowed_update_url(config_.endpoint)) return fail("the update endpoint must use https: " + config_.endpoint);
  relay::HttpRequest request;
  request.method = "GET";
  request.url = config_.endpoint;
  request.headers = std::move(headers);
  request.headers.push_back({"Accept", "application/json"});
  request.timeout = timeout;
  request.stop = stop;
  const auto reply = transport_.send(request);
  if (!reply) return fail("error sending request for the update feed: " + reply.error().cause);
  return parse_update_feed(reply->status, reply->body, config_.version, config_.endpoint);
}

Result<void> Updater::download_and_install(const UpdateOffer& offer,
                                           const std::function<void(const UpdateProgress&)>& progress,
                                           std::stop_token stop) {
  // The offer passed the feed's rules when it was read; check again here, where it is used.
  if (!allowed_update_url(offer.url) || url_origin(offer.url) != url_origin(config_.endpoint))
    return fail("the update feed names a package outside the update server: " + offer.url);
  const auto kind = package_kind(offer.url);
  if (!kind) return std::unexpected(kind.error());
  // Where it would go is known before anything is downloaded.
  const auto plan = config_.plan();
  if (!plan) return std::unexpected(plan.error());
  if (plan->kind != *kind) return fail(std::string(kWrongPackageKind));

  auto folder = TempFolder::make(config_.temp_root);
  if (!folder) return std::unexpected(folder.error());
  const fs::path package = folder->path() / "package";
  {
    std::ofstream out(package, std::ios::binary | std::ios::trunc);
    if (!out) return fail("写入安装包失败: " + package.string());
    const auto fetched = fetcher_.fetch(
        offer.url, stop,
        [&](std::optional<uint64_t> length) { progress({UpdateProgress::Kind::kStarted, length, 0}); },
        [&](std::string_view piece) {
          out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
          if (!out) return false;
          progress({UpdateProgress::Kind::kChunk, std::nullopt, piece.size()});
          return true;
        });
    out.close();
    if (!fetched) return fetched;
    if (!out) return fail("写入安装包失败: " + package.string());
  }
  progress({UpdateProgress::Kind::kFinished, std::nullopt, 0});
  if (auto verified = verify_minisign_file(config_.key, offer.signature, package); !verified) return verified;
  return install_package(*plan, package);
}

}  // namespace kavro::updater
