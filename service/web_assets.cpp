#include "web_assets.h"

#include <brotli/encode.h>

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace kavro::service {
namespace {

constexpr std::string_view kPrefix = "/assets/";
constexpr const char* kForever = "public, max-age=31536000, immutable";
// Close to gzip in time, a fifth smaller than it on the icon set.
constexpr int kQuality = 5;

std::optional<std::string> packed_type(std::string_view name) {
  static const std::pair<std::string_view, std::string_view> kTypes[] = {
      {".js", "text/javascript"}, {".css", "text/css"}, {".svg", "image/svg+xml"}, {".json", "application/json"}};
  for (const auto& [ext, type] : kTypes)
    if (name.ends_with(ext)) return std::string(type);
  return std::nullopt;
}

std::optional<std::string> brotli(const std::string& text) {
  std::string out(BrotliEncoderMaxCompressedSize(text.size()), '\0');
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(kQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                             reinterpret_cast<const uint8_t*>(text.data()), &size, reinterpret_cast<uint8_t*>(out.data())))
    return std::nullopt;
  out.resize(size);
  return out;
}

class PackedAssets {
 public:
  explicit PackedAssets(std::filesystem::path dir) : dir_(std::move(dir)) {}

  // The packed file, or null when there is none of that name.
  std::shared_ptr<const std::string> get(const std::string& name) {
    {
      std::lock_guard lock(mutex_);
      if (auto it = packed_.find(name); it != packed_.end()) return it->second;
    }
    std::ifstream in(dir_ / name, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    auto body = brotli(std::move(text).str());
    if (!body) return nullptr;
    // Two first requests may both pack; either result is the same file.
    std::lock_guard lock(mutex_);
    return packed_.try_emplace(name, std::make_shared<const std::string>(std::move(*body))).first->second;
  }

 private:
  std::filesystem::path dir_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const std::string>> packed_;
};

}  // namespace

void add_web_asset_routes(httplib::Server& http, const std::filesystem::path& web_dir) {
  const auto dir = web_dir / "assets";
  auto assets = std::make_shared<PackedAssets>(dir);
  http.set_pre_routing_handler([assets](const httplib::Request& req, httplib::Response& res) {
    using Handled = httplib::Server::HandlerResponse;
    if (req.method != "GET" || !req.path.starts_with(kPrefix) || req.has_header("Range") ||
        req.get_header_value("Accept-Encoding").find("br") == std::string::npos)
      return Handled::Unhandled;
    const std::string name = req.path.substr(kPrefix.size());
    const auto type = packed_type(name);
    // One plain file name: no folder, nothing hidden, no way out of the folder.
    if (!type || name.empty() || name.front() == '.' || name.find('/') != std::string::npos) return Handled::Unhandled;
    auto body = assets->get(name);
    if (!body) return Handled::Unhandled;
    res.set_header("Cache-Control", kForever);
    res.set_header("Content-Encoding", "br");
    res.set_header("Vary", "Accept-Encoding");
    // A sized provider: the library sends it as it is, where it would pack a body again.
    res.set_content_provider(body->size(), *type, [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
      return sink.write(body->data() + offset, length);
    });
    return Handled::Handled;
  });
  // What is not packed here (a picture, a font, a range) comes from the folder, kept as long.
  http.set_mount_point(std::string(kPrefix), dir.string(), {{"Cache-Control", kForever}});
}

}  // namespace kavro::service
