/*
 * Binds command names to the functions that run them, as constant rows of name, mode, argument
 * specs and body. The macros wrap functions of different signatures in captureless lambdas of one
 * shape, so each fits the same body field. The plain table is handed out as it stands; the
 * automation table is a copy of it, made once, with one row added.
 */
#include "app/command_table.h"

#include <algorithm>
#include <array>

#include "context/app_config.h"
#include "debug_storage/debug_storage_commands.h"
#include "debug_storage/debug_storage_open.h"
#include "focus_clock/focus_clock.h"
#include "focus_float/shell_float_host.h"
#include "lib/relay/api_request.h"
#include "lib/relay/attachment_put.h"
#include "lib/store/storage_commands.h"
#include "logging/log_commands.h"
#include "tray/tray_commands.h"

namespace kavro::startup {
namespace {

using dispatch::ArgKind;
using dispatch::ArgSpec;
using dispatch::CommandEnv;
using dispatch::CommandSpec;
using dispatch::Mode;

// A spec gives an argument's key in the args object, its kind and, for records, a type name. The
// arrays need static storage, because a row refers to its specs through a span and does not own
// them.
constexpr ArgSpec kStorageRequest[] = {{"input", ArgKind::Record, "StorageRequest"}};
constexpr ArgSpec kStorageStateRequest[] = {{"input", ArgKind::Record, "StorageStateRequest"}};
constexpr ArgSpec kStorageSaveRequest[] = {{"input", ArgKind::Record, "StorageSaveRequest"}};
constexpr ArgSpec kStorageOutboxRequest[] = {{"input", ArgKind::Record, "StorageOutboxRequest"}};
constexpr ArgSpec kApiRequest[] = {{"input", ArgKind::Record, "ApiRequest"}};
constexpr ArgSpec kAttachmentPutRequest[] = {{"input", ArgKind::Record, "AttachmentPutRequest"}};
constexpr ArgSpec kLogEntries[] = {{"entries", ArgKind::Array}};
constexpr ArgSpec kTitle[] = {{"title", ArgKind::OptionalString}};
constexpr ArgSpec kPage[] = {{"page", ArgKind::OptionalString}};
// Two strings at the top level, as in {"source":"a","key":"b"}, unlike the storage commands, whose
// fields sit inside one "input" record.
constexpr ArgSpec kSourceKey[] = {{"source", ArgKind::String}, {"key", ArgKind::String}};
// An empty span shared by the commands that declare no arguments. Some of their bodies are still
// handed the args text.
constexpr std::span<const ArgSpec> kNone;

// Adapt module functions to CommandBody: arguments only, or the app folders first.
#define KAVRO_ARGS_ONLY(fn) [](const CommandEnv&, std::string_view args) { return fn(args); }
// The folders come from the env of each call, so the table holds no paths and can stay constant.
#define KAVRO_WITH_PATHS(fn) [](const CommandEnv& env, std::string_view args) { return fn(env.paths, args); }
#define KAVRO_PATHS_ONLY(fn) [](const CommandEnv& env, std::string_view) { return fn(env.paths); }
#define KAVRO_NO_ARGS(fn) [](const CommandEnv&, std::string_view) { return fn(); }
// Hands on the env's stop token, so a long exchange can end early. The function takes the args
// first and the token second.
#define KAVRO_STOPPABLE(fn) [](const CommandEnv& env, std::string_view args) { return fn(args, env.stop); }

// A null body answers "命令尚未实现: <name>".
constexpr std::array<CommandSpec, 22> kTable = {{
    {"storage_load_state", Mode::Sync, kStorageRequest, KAVRO_WITH_PATHS(kavro::storage_load_state)},
    {"storage_save_state", Mode::Sync, kStorageStateRequest, KAVRO_WITH_PATHS(kavro::storage_save_state)},
    {"storage_load_snapshot", Mode::Sync, kStorageRequest, KAVRO_WITH_PATHS(kavro::storage_load_snapshot)},
    {"storage_save_snapshot", Mode::Sync, kStorageSaveRequest, KAVRO_WITH_PATHS(kavro::storage_save_snapshot)},
    {"storage_queue_mutation", Mode::Sync, kStorageOutboxRequest, KAVRO_WITH_PATHS(kavro::storage_queue_mutation)},
    {"storage_load_outbox", Mode::Sync, kStorageRequest, KAVRO_WITH_PATHS(kavro::storage_load_outbox)},
    {"storage_clear_outbox", Mode::Sync, kStorageRequest, KAVRO_WITH_PATHS(kavro::storage_clear_outbox)},
    {"api_request", Mode::Async, kApiRequest, KAVRO_STOPPABLE(kavro::api_request)},
    {"attachment_put", Mode::Async, kAttachmentPutRequest, KAVRO_STOPPABLE(kavro::attachment_put)},
    {"logs_append", Mode::Sync, kLogEntries, KAVRO_WITH_PATHS(kavro::logging::logs_append)},
    {"logs_recent_bytes", Mode::Sync, kNone, KAVRO_PATHS_ONLY(kavro::logging::logs_recent_bytes)},
    {"logs_export", Mode::Sync, kNone, KAVRO_PATHS_ONLY(kavro::logging::logs_export)},
    {"tray_set_title", Mode::Sync, kTitle, KAVRO_ARGS_ONLY(kavro::tray::tray_set_title_command)},
    {"tray_open_main", Mode::Sync, kPage, KAVRO_ARGS_ONLY(kavro::tray::tray_open_main_command)},
    {"tray_hide_panel", Mode::Sync, kNone, KAVRO_ARGS_ONLY(kavro::tray::tray_hide_panel_command)},
    {"tray_quit", Mode::Sync, kNone, KAVRO_ARGS_ONLY(kavro::tray::tray_quit_command)},
    {"focus_float_toggle", Mode::Async, kNone, KAVRO_ARGS_ONLY(kavro::focus_float::focus_float_toggle_command)},
    {"focus_clock_read", Mode::Sync, kNone, KAVRO_ARGS_ONLY(kavro::focus_clock::focus_clock_read_command)},
    {"debug_storage_open", Mode::Async, kNone, KAVRO_NO_ARGS(kavro::debug_storage::debug_storage_open)},
    {"debug_storage_list", Mode::Sync, kNone, KAVRO_PATHS_ONLY(kavro::debug_storage::debug_storage_list)},
    {"debug_storage_read", Mode::Sync, kSourceKey, KAVRO_WITH_PATHS(kavro::debug_storage::debug_storage_read)},
    {"desktop_app_info", Mode::Sync, kNone, &desktop_app_info},
}};

}  // namespace

// The span views static storage, so it and pointers to its entries stay valid for the whole run.
std::span<const CommandSpec> command_table() { return kTable; }

std::span<const CommandSpec> automation_command_table() {
  // Built on the first call; the language makes concurrent first calls wait for that one
  // initialisation. It must be static, since the returned span points into it.
  static const auto table = [] {
    // Sized from kTable, 22 + 1 = 23: the copy fills indexes 0 to 21 and back() is index 22.
    std::array<CommandSpec, kTable.size() + 1> all{};
    std::copy(kTable.begin(), kTable.end(), all.begin());
    all.back() = {tray::kAutomationActivateCommand, Mode::Sync, kNone,
                  KAVRO_ARGS_ONLY(kavro::tray::tray_automation_activate_command)};
    return all;
  }();
  return table;
}

// Takes the common body signature, so the table can hold its address without a wrapper; both
// parameters go unused. json_quote adds the quotation marks around each value, so the fixed text
// here carries them only for the keys.
CommandReply desktop_app_info(const CommandEnv&, std::string_view) {
  std::string out = "{\"version\":";
  out += json_quote(context::kVersion);
  out += ",\"platform\":";
  out += json_quote(context::kPlatform);
  out += ",\"arch\":";
  out += json_quote(context::kArch);
  out += '}';
  return CommandReply::value(std::move(out));
}

}  // namespace kavro::startup
