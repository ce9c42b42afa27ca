/*
 * Turns the JSON arguments of tray commands into calls on the one installed Tray, and the results
 * into replies. Commands that read arguments check them before looking for the tray, so a
 * malformed call reports its argument error even when no tray is installed.
 */
#include "tray/tray_commands.h"

#include <charconv>

#include "lib/dispatch/arg_reader.h"

namespace kavro::tray {
namespace {

// Built on first use and empty until install_tray fills it, so current_tray gives null before
// that.
std::unique_ptr<Tray>& tray_slot() {
  static std::unique_ptr<Tray> tray;
  return tray;
}

// Missing or null: no value; anything but a string is an argument error.
Result<std::optional<std::string>> optional_text(std::string_view command, std::string_view key,
                                                 std::string_view json) {
  auto args = args::ArgsView::scan(command, key, json);
  if (!args) return std::unexpected(args.error());
  return args->optional_string(key);
}

// A JSON number of the rectangle object, or an argument error on "rect".
Result<double> rect_field(std::string_view command, const args::ArgsView& rect, std::string_view name) {
  auto raw = rect.raw(name);
  double value = 0;
  if (raw) {
    auto [end, ec] = std::from_chars(raw->data(), raw->data() + raw->size(), value);
    // The number must fill the whole raw text: 12.5 passes, while a quoted "1" fails at its quote
    // mark.
    if (ec == std::errc() && end == raw->data() + raw->size()) return value;
  }
  return fail(invalid_args(command, "rect", "expected a number at `" + std::string(name) + "`"));
}

CommandReply reply(const Result<void>& r) {
  return r ? CommandReply::null() : CommandReply::failure(r.error().message);
}

}  // namespace

// Destroys the tray installed before, so pointers from current_tray must not be kept across this
// call.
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
  // Without a tray there is no host to ask, so the reply is the one for a missing main window.
  if (!tray) return CommandReply::failure(kMainMissing);
  return reply(tray->open_main(*page));
}

CommandReply tray_hide_panel_command(std::string_view) {
  Tray* tray = current_tray();
  // No tray means no panel to hide, which counts as success.
  return tray ? reply(tray->hide_panel()) : CommandReply::null();
}

CommandReply tray_quit_command(std::string_view) {
  if (Tray* tray = current_tray()) tray->quit();
  return CommandReply::null();
}

CommandReply tray_automation_activate_command(std::string_view args_json) {
  constexpr std::string_view command = kAutomationActivateCommand;
  auto args = args::ArgsView::scan(command, "rect", args_json);
  if (!args) return CommandReply::failure(args.error().message);
  std::optional<IconRect> rect;
  // The raw text is compared, so an explicit null leaves `rect` empty just as a missing key does.
  if (auto raw = args->raw("rect"); raw && *raw != "null") {
    auto fields = args::ArgsView::scan(command, "rect", *raw);
    if (!fields) return CommandReply::failure(fields.error().message);
    IconRect r;
    // Fields are read in this order and the first bad one ends the command, before the tray is
    // touched. All four are required.
    for (auto [name, field] : {std::pair{"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}}) {
      auto value = rect_field(command, *fields, name);
      if (!value) return CommandReply::failure(value.error().message);
      *field = *value;
    }
    rect = r;
  }
  Tray* tray = current_tray();
  if (!tray) return CommandReply::failure(kItemMissing);
  // Goes through handle_event rather than straight to toggle_panel, so the activation passes the
  // same click filter as a real one.
  tray->handle_event({StatusItemEvent{StatusItemEventKind::Click, MouseButton::Left, ButtonState::Up, rect}});
  return CommandReply::null();
}

}  // namespace kavro::tray
