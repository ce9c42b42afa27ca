#include "updater/update_feed.h"

#include <algorithm>
#include <charconv>

namespace kavro::updater {

using nlohmann::json;

std::optional<std::string> url_origin(std::string_view url) {
  std::string lower(url);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t start = 0;
  if (lower.starts_with("https://")) start = 8;
  else if (lower.starts_with("http://")) start = 7;
  else return std::nullopt;
  const auto end = lower.find_first_of("/?#", start);
  std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // No user info (it would hide the real host) and no empty host.
  if (authority.empty() || authority.find('@') != std::string::npos || authority.front() == ':') return std::nullopt;
  return lower.substr(0, start) + authority;
}

bool allowed_update_url(std::string_view url) {
  const auto origin = url_origin(url);
  if (!origin) return false;
  if (origin->starts_with("https://")) return true;
  std::string host = origin->substr(7);
  if (host.starts_with("[::1]")) return host.size() == 5 || host[5] == ':';
  host = host.substr(0, host.find(':'));
  if (host == "localhost") return true;
  // 127.0.0.0/8, written as four numbers.
  unsigned parts[4];
  const char* at = host.data();
  const char* end = host.data() + host.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at == end || *at != '.') return false;
      ++at;
    }
    const auto [next, ec] = std::from_chars(at, end, parts[i]);
    if (ec != std::errc() || next == at || parts[i] > 255) return false;
    at = next;
  }
  return at == end && parts[0] == 127;
}

Result<std::optional<UpdateOffer>> parse_update_feed(int status, std::string_view body, std::string_view current,
                                                     std::string_view endpoint) {
  if (status == 204) return std::nullopt;
  if (status != 200) return fail("update feed request failed with status " + std::to_string(status));
  const json feed = json::parse(body, nullptr, false);
  if (!feed.is_object()) return fail("failed to parse the update feed: not a valid release JSON object");
  const auto text = [&feed](const char* key) -> std::optional<std::string> {
    const auto it = feed.find(key);
    if (it == feed.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const auto version = text("version");
  const auto url = text("url");
  const auto signature = text("signature");
  if (!version || !parse_semver(*version)) return fail("failed to parse the update feed: `version` is not a version");
  if (!url) return fail("failed to parse the update feed: `url` is missing");
  if (!signature || signature->empty()) return fail("failed to parse the update feed: the package has no `signature`");
  const auto running = parse_semver(current);
  if (running && *parse_semver(*version) <= *running) return std::nullopt;
  // Packages come only from where the feed itself is configured.
  if (!allowed_update_url(*url) || url_origin(*url) != url_origin(endpoint))
    return fail("the update feed names a package outside the update server: " + *url);
  UpdateOffer offer;
  offer.version = *version;
  offer.notes = text("notes").value_or("");
  offer.url = *url;
  offer.signature = *signature;
  offer.raw = feed;
  return offer;
}

std::string fill_endpoint(std::string_view endpoint, std::string_view version, std::string_view target,
                          std::string_view arch) {
  std::string out(endpoint);
  const auto replace = [&out](std::string_view key, std::string_view value) {
    for (auto at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
      out.replace(at, key.size(), value);
  };
  replace("{{current_version}}", version);
  replace("{{target}}", target);
  replace("{{arch}}", arch);
  return out;
}

}  // namespace kavro::updater
