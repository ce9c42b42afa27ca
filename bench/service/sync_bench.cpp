// Uploads N rows across all sync domains to a real kavro_service (in
// process, loopback HTTP, temporary data folder) and downloads them all,
// printing rows per second, for each N given. Run by hand; see README.md.
//   service_sync_bench [rows,rows,...]   (default 20000)
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "service/service_app.h"
#include "service/sync_domains.h"

using nlohmann::json;
using namespace kavro::service;

namespace {

// The rewards domain has endpoints of its own. For any other name, such as a domain called "x",
// the result is /api/x/sync-upload or /api/x/sync-download.
std::string path_for(std::string_view domain, bool upload) {
  if (domain == "rewards") return upload ? "/api/rewards/upload" : "/api/rewards/download";
  return "/api/" + std::string(domain) + (upload ? "/sync-upload" : "/sync-download");
}

// A row of typical size (about 300 bytes of JSON).
json make_row(std::string_view collection, int i, int64_t now) {
  // The caller's i keeps counting across collections, and the collection name goes in front of it,
  // so no two rows of a run share an id. Rows whose i is a multiple of 50 are marked deleted,
  // about 2 in 100. created_at lies one day (86,400,000 ms) before updated_at.
  return {{"id", std::string(collection) + "-" + std::to_string(i)},
          {"title", "第 " + std::to_string(i) + " 条记录：晨跑五公里后拉伸"},
          {"status", i % 50 == 0 ? "deleted" : "active"},
          {"tag_ids", {"tag-1", "tag-7"}},
          {"sort_order", i},
          {"note", "整理一下本周的计划，顺便记下想法。"},
          {"amount", i * 1.5},
          {"created_at", now - 86'400'000},
          {"updated_at", now}};
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// Runs one complete cycle for a single size: start the service, sign in, build the bodies, upload,
// download, print. Returns 0 only when as many rows came back as were sent.
int run_size(int total_rows) {
  const auto base = std::getenv("KAVRO_BENCH_DIR") ? std::filesystem::path(std::getenv("KAVRO_BENCH_DIR"))
                                                   : std::filesystem::current_path();
  // The process id keeps benches running side by side in separate folders. Sizes given in one call
  // reuse the same name, which works because a completed run removes the folder at its end.
  const auto dir = base / ("service_bench_" + std::to_string(::getpid()));

  ServiceOptions options;
  // Port 0 leaves the choice of a free port to the system, so the client has to ask port() after
  // start().
  options.port = 0;
  options.data_dir = dir;
  options.test_hooks = true;
  auto app = ServiceApp::create(options);
  // The two failures need different messages: error() may be read only when create() gave no
  // service, while a false from start() carries no text.
  if (!app || !(*app)->start()) {
    std::fprintf(stderr, "cannot start the service: %s\n", app ? "listen failed" : app.error().message.c_str());
    return 1;
  }
  httplib::Client client("127.0.0.1", (*app)->port());
  client.set_read_timeout(120, 0);
  client.Post("/api/auth/send-email-code", R"({"email":"bench@kavro.test","force_send":true})", "application/json");
  // The sign-in order matters: the code must be requested first, then read back through the test
  // endpoint, then exchanged for the token that both transfers send.
  const auto code = json::parse(client.Get("/__test/email-code?email=bench@kavro.test")->body)["data"]["code"];
  const auto login = json::parse(
      client.Post("/api/auth/email-login", json{{"email", "bench@kavro.test"}, {"code", code}}.dump(), "application/json")
          ->body);
  const httplib::Headers auth{{"Authorization", "Bearer " + login["data"]["token"].get<std::string>()}};

  // Spread the rows over every collection of every domain; one request per
  // domain, as a client's flush sends them.
  size_t collections = 0;
  // The total must be known before any row is made, since it is the divisor of the split below.
  for (const auto& d : sync_domains()) collections += d.collections.size();
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  std::vector<std::pair<std::string, std::string>> bodies;
  int made = 0;
  size_t index = 0;
  for (const auto& d : sync_domains()) {
    json body = json::object();
    for (const auto& c : d.collections) {
      // Each share is the running target minus what is already made, so rounding never loses a
      // row. With 20000 rows and 3 collections the targets 6666, 13333 and 20000 give shares of
      // 6666, 6667 and 6667. With fewer rows than collections some shares are 0 and an empty array
      // is sent.
      const int n = static_cast<int>((total_rows * (index + 1)) / collections) - made;
      ++index;
      json rows = json::array();
      for (int i = 0; i < n; ++i) {
        json row = make_row(c.collection, made + i, now);
        // This collection takes rows of another shape, so the generic row is replaced whole and
        // only its id is kept.
        if (c.collection == "effort_records") {
          row = {{"id", row["id"]},       {"event_type", "focus_completed"}, {"duration_seconds", 1500},
                 {"strict_mode", false},  {"delta", 5},                       {"earned_date", "2026-01-01"},
                 {"created_at", now}};
        }
        rows.push_back(std::move(row));
      }
      made += n;
      body[std::string(c.wire_key)] = std::move(rows);
    }
    // Serialized here, before the clock starts, so the upload time covers the requests and not the
    // building of JSON.
    bodies.emplace_back(std::string(d.name), body.dump());
  }

  size_t bytes_up = 0;
  const auto up0 = std::chrono::steady_clock::now();
  for (const auto& [domain, body] : bodies) {
    const auto r = client.Post(path_for(domain, true), auth, body, "application/json");
    if (!r || r->status != 200) {
      std::fprintf(stderr, "upload of %s failed\n", domain.c_str());
      return 1;
    }
    bytes_up += body.size();
  }
  const double up_s = seconds_since(up0);

  size_t rows_down = 0, bytes_down = 0;
  const auto down0 = std::chrono::steady_clock::now();
  for (const auto& d : sync_domains()) {
    const auto r = client.Get(path_for(d.name, false), auth);
    if (!r || r->status != 200) {
      std::fprintf(stderr, "download of %s failed\n", std::string(d.name).c_str());
      return 1;
    }
    bytes_down += r->body.size();
    // Parsing sits inside the timed loop, so the download figure includes it, unlike the upload
    // figure, which leaves serialization out.
    const json data = json::parse(r->body)["data"];
    for (const auto& c : d.collections) rows_down += data[std::string(c.wire_key)].size();
  }
  const double down_s = seconds_since(down0);

  std::printf("\nrows: %d uploaded in %zu requests, %zu downloaded in %zu requests\n", made, bodies.size(), rows_down,
              sync_domains().size());
  std::printf("upload:   %.3f s, %.0f rows/s, %.1f MB/s of JSON\n", up_s, made / up_s, bytes_up / up_s / 1e6);
  std::printf("download: %.3f s, %.0f rows/s, %.1f MB/s of JSON\n", down_s, rows_down / down_s,
              bytes_down / down_s / 1e6);
  (*app)->stop();
  // Destroys the service itself, not just the result holding it, before its data folder is
  // deleted.
  app->reset();
  std::filesystem::remove_all(dir);
  // Deleted rows count as well: a download that left them out would make the run fail.
  return rows_down == static_cast<size_t>(made) ? 0 : 1;
}

int main(int argc, char** argv) {
  std::string sizes = argc > 1 ? argv[1] : "20000";
  int status = 0;
  // With "1000,5000" at goes 0, 5, 10 and the loop ends after two sizes. The <= lets an empty
  // argument or a trailing comma in once more; the empty piece reads as 0 and leads to the usage
  // message.
  for (size_t at = 0; at <= sizes.size();) {
    const size_t comma = std::min(sizes.find(',', at), sizes.size());
    const int rows = std::atoi(sizes.substr(at, comma - at).c_str());
    if (rows <= 0) {
      std::fprintf(stderr, "usage: %s [rows,rows,...]\n", argv[0]);
      return 2;
    }
    // One failed size makes the exit status 1, yet the remaining sizes still run.
    status |= run_size(rows);
    at = comma + 1;
  }
  return status;
}
