// The shell's updater commands for the page: "plugin:updater|check" (the
// configured feed, the page's headers and time-out), "plugin:updater|download_and_install"
// (progress to the calling window as "kavro://updater-progress") and
// "plugin:resources|close" for a kept update. Called on the main thread; the
// network and file work runs on worker threads, replies come back through App::post.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>
#include <vector>

#include "lib/core/command.h"
#include "shell/shell.h"
#include "updater/updater.h"

namespace kavro::updater {

inline constexpr std::string_view kProgressEvent = "kavro://updater-progress";

class UpdaterCommands {
 public:
  explicit UpdaterCommands(std::unique_ptr<Updater> updater) : updater_(std::move(updater)) {}
  ~UpdaterCommands() { shutdown(); }
  UpdaterCommands(const UpdaterCommands&) = delete;
  UpdaterCommands& operator=(const UpdaterCommands&) = delete;

  static bool handles(std::string_view key);
  // Answers `resolve` once (later, on the main thread, for the network commands).
  void handle(shell::App& app, shell::Window& caller, std::string_view key, const nlohmann::json& args,
              std::function<void(CommandReply)> resolve);
  // At quit: stops running work and waits for it.
  void shutdown();

 private:
  void run(std::function<void(std::stop_token)> work);

  std::unique_ptr<Updater> updater_;
  std::mutex mutex_;
  std::map<uint64_t, UpdateOffer> offers_;  // kept updates by resource id
  uint64_t next_rid_ = 1;
  bool downloading_ = false;
  std::vector<std::jthread> workers_;
};

}  // namespace kavro::updater
