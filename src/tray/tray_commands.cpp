#include "tray_commands.h"

#include <nlohmann/json.hpp>

namespace kavro::tray {
namespace {

std::unique_ptr<Tray>& tray_slot() {
  static std::unique_ptr<Tray> tray;
  return tray;
}

// The named-arguments object; empty text reads as {}.
Result<nlohmann::json> parse_args(std::string_view command, std::string_view key, std::string_view json) {
  if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) return nlohmann::json::object();
  auto args = nlohmann::json::parse(json, nullptr, false);
  if (args.is_discarded()) return fail(invalid_args(command, key, "malformed JSON"));
  if (args.is_null()) return nlohmann::json::object();
  if (!args.is_object()) return fail(invalid_args(command, key, "invalid type: expected a map"));
  return args;
}

// Missing or null: no value; anything but a string is an argument error.
Result<std::optional<std::string>> optional_text(std::string_view command, std::string_view key,
                                                 std::string_view json) {
  auto args = parse_args(command, key, json);
  if (!args) return std::unexpected(args.error());
  auto it = args->find(key);
  if (it == args->end() || it->is_null()) return std::optional<std::string>{};
  if (!it->is_string())
    return fail(invalid_args(command, key, std::string("invalid type: ") + it->type_name() + ", expected a string"));
  return std::optional<std::string>(it->get<std::string>());
}

CommandReply reply(const Result<void>& r) {
  return r ? CommandReply::null() : CommandReply::failure(r.error().message);
}

}  // namespace

void install_tray(std::unique_ptr<Tray> tray) { tray_slot() = std::move(tray); }
Tray* current_tray() { return tray_slot().get(); }

CommandReply tray_set_title_command(std::string_view args_json) {
  auto title = optional_text("tray_set_title", "title", args_json);
  if (!title) return CommandReply::failure(title.error().message);
  Tray* tray = current_tray();
  if (!tray) return CommandReply::failure(kItemMissing);
  return reply(tray->set_title(*title));
}

CommandReply tray_open_main_command(std::string_view args_json) {
  auto page = optional_text("tray_open_main", "page", args_json);
  if (!page) return CommandReply::failure(page.error().message);
  Tray* tray = current_tray();
  if (!tray) return CommandReply::failure(kMainMissing);
  return reply(tray->open_main(*page));
}

CommandReply tray_hide_panel_command(std::string_view) {
  Tray* tray = current_tray();
  return tray ? reply(tray->hide_panel()) : CommandReply::null();
}

CommandReply tray_quit_command(std::string_view) {
  if (Tray* tray = current_tray()) tray->quit();
  return CommandReply::null();
}

CommandReply tray_automation_activate_command(std::string_view args_json) {
  constexpr std::string_view command = kAutomationActivateCommand;
  auto args = parse_args(command, "rect", args_json);
  if (!args) return CommandReply::failure(args.error().message);
  std::optional<IconRect> rect;
  if (auto it = args->find("rect"); it != args->end() && !it->is_null()) {
    IconRect r;
    for (auto [name, field] : {std::pair{"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}}) {
      auto v = it->is_object() ? it->find(name) : it->end();
      if (v == it->end() || !v->is_number())
        return CommandReply::failure(invalid_args(command, "rect", std::string("expected a number at `") + name + "`"));
      *field = v->get<double>();
    }
    rect = r;
  }
  Tray* tray = current_tray();
  if (!tray) return CommandReply::failure(kItemMissing);
  tray->handle_event({StatusItemEventKind::Click, MouseButton::Left, ButtonState::Up, rect});
  return CommandReply::null();
}

}  // namespace kavro::tray
