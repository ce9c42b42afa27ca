#include "updater/updater_commands.h"

#include "context/app_config.h"

namespace kavro::updater {

using nlohmann::json;

namespace {

CommandReply value(const json& v) { return CommandReply::value(v.dump(-1, ' ', false, json::error_handler_t::replace)); }

// The page's extra headers: {name: value} (only valid ones are sent).
std::vector<relay::HttpHeader> headers_of(const json& args) {
  std::vector<relay::HttpHeader> out;
  const auto it = args.find("headers");
  if (it == args.end() || !it->is_object()) return out;
  for (const auto& [name, v] : it->items())
    if (v.is_string() && relay::is_valid_header_name(name) && relay::is_valid_header_value(v.get<std::string>()))
      out.push_back({name, v.get<std::string>()});
  return out;
}

std::optional<uint64_t> rid_of(const json& args) {
  const auto it = args.find("rid");
  if (it == args.end() || !it->is_number_unsigned()) return std::nullopt;
  return it->get<uint64_t>();
}

json progress_json(const UpdateProgress& p) {
  switch (p.kind) {
    case UpdateProgress::Kind::kStarted:
      return {{"event", "Started"},
              {"data", {{"contentLength", p.content_length ? json(*p.content_length) : json(nullptr)}}}};
    case UpdateProgress::Kind::kChunk: return {{"event", "Progress"}, {"data", {{"chunkLength", p.chunk_length}}}};
    case UpdateProgress::Kind::kFinished: return {{"event", "Finished"}};
  }
  return nullptr;
}

}  // namespace

bool UpdaterCommands::handles(std::string_view key) {
  return key == "plugin:updater|check" || key == "plugin:updater|download_and_install" ||
         key == "plugin:resources|close";
}

void UpdaterCommands::run(std::function<void(std::stop_token)> work) {
  std::lock_guard lock(mutex_);
  std::erase_if(workers_, [](std::jthread& t) { return !t.joinable(); });
  workers_.emplace_back(std::move(work));
}

void UpdaterCommands::handle(shell::App& app, shell::Window& caller, std::string_view key, const json& args,
                             std::function<void(CommandReply)> resolve) {
  if (key == "plugin:resources|close") {
    if (const auto rid = rid_of(args)) {
      std::lock_guard lock(mutex_);
      offers_.erase(*rid);
    }
    resolve(CommandReply::null());
    return;
  }
  // Replies reach the page on the main thread, and only while the loop runs.
  auto answer = [&app, resolve](CommandReply reply) { app.post([resolve, reply] { resolve(reply); }); };

  if (key == "plugin:updater|check") {
    auto timeout = std::chrono::milliseconds(30'000);
    if (const auto t = args.find("timeout"); t != args.end() && t->is_number() && t->get<double>() > 0)
      timeout = std::chrono::milliseconds(static_cast<int64_t>(std::min(t->get<double>(), 600'000.0)));
    run([this, answer, headers = headers_of(args), timeout](std::stop_token stop) {
      auto offer = updater_->check(headers, timeout, stop);
      if (!offer) return answer(CommandReply::failure(offer.error().message));
      if (!offer->has_value()) return answer(CommandReply::null());
      std::lock_guard lock(mutex_);
      const uint64_t rid = next_rid_++;
      const UpdateOffer& kept = offers_[rid] = **offer;
      answer(value({{"rid", rid},
                    {"currentVersion", std::string(context::kVersion)},
                    {"version", kept.version},
                    {"date", kept.raw.value("pub_date", json(nullptr))},
                    {"body", kept.notes},
                    {"rawJson", kept.raw}}));
    });
    return;
  }

  // download_and_install
  const auto rid = rid_of(args);
  std::optional<UpdateOffer> offer;
  {
    std::lock_guard lock(mutex_);
    if (rid) {
      if (const auto it = offers_.find(*rid); it != offers_.end()) offer = it->second;
    }
    if (offer && downloading_) return resolve(CommandReply::failure("更新正在下载，请稍候"));
    if (offer) downloading_ = true;
  }
  if (!offer) return resolve(CommandReply::failure("更新信息已失效，请重新检查更新"));
  const std::string label = caller.label();
  run([this, &app, answer, label, offer = std::move(*offer)](std::stop_token stop) {
    auto report = [&app, label](const UpdateProgress& p) {
      app.post([&app, label, payload = progress_json(p).dump()] {
        if (auto* w = app.find_window(label)) w->deliver_event(kProgressEvent, payload);
      });
    };
    auto done = updater_->download_and_install(offer, report, stop);
    {
      std::lock_guard lock(mutex_);
      downloading_ = false;
    }
    answer(done ? CommandReply::null() : CommandReply::failure(done.error().message));
  });
}

void UpdaterCommands::shutdown() {
  std::vector<std::jthread> running;
  {
    std::lock_guard lock(mutex_);
    running.swap(workers_);
  }
  for (auto& t : running) t.request_stop();
  running.clear();  // joins
}

}  // namespace kavro::updater
