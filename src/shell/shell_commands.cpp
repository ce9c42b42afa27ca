/*
 * Looks a page's command up in one static table of handlers and turns the outcome into a JSON
 * reply. run_shell_command is the way in: it checks the allowlist, finds the handler, scans the
 * raw argument text, parses it, and only then calls the handler with a JSON object. A handler
 * checks its own fields, picks the window through target() where it needs one, acts, and replies.
 * No state is kept here between calls: listeners belong to the window, and the rest to the App.
 * Failures travel back as replies, including those from exceptions thrown while parsing or
 * handling.
 */
#include "shell/shell_commands.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "context/allowlist.h"
#include "context/app_config.h"
#include "lib/dispatch/arg_reader.h"

namespace kavro::shell {
namespace {

using nlohmann::json;
using Handler = std::function<CommandReply(App&, Window& caller, const json& args)>;

// Reply helpers; dump() replaces invalid UTF-8 instead of throwing.
CommandReply value(const json& v) { return CommandReply::value(v.dump(-1, ' ', false, json::error_handler_t::replace)); }
// `field` names the argument at fault, or "args" for the whole map. For example, key
// "plugin:event|emit" and field "event" give: invalid args `event` for command
// `plugin:event|emit`: expected a string.
CommandReply bad_args(std::string_view key, std::string_view field, std::string_view reason) {
  return CommandReply::failure(kavro::invalid_args(key, field, reason));
}

json size_json(Size s) { return {{"width", s.width}, {"height", s.height}}; }
json position_json(Position p) { return {{"x", p.x}, {"y", p.y}}; }
// No monitor is an answer, not an error: the page gets a successful reply holding null.
json monitor_json(const std::optional<Monitor>& m) {
  if (!m) return nullptr;
  return {{"name", m->name},
          {"position", position_json(m->position)},
          {"size", size_json(m->size)},
          {"workArea", {{"position", position_json(m->work_position)}, {"size", size_json(m->work_size)}}},
          {"scaleFactor", m->scale_factor}};
}

// The window a command acts on: "label" when given, else the caller.
Window* target(App& app, Window& caller, const json& args) {
  auto it = args.find("label");
  // A null label counts as none. Any other non-string gives nullptr, which callers report as
  // "window not found", so a malformed label never falls back to acting on the caller.
  if (it == args.end() || it->is_null()) return &caller;
  if (!it->is_string()) return nullptr;
  return app.find_window(it->get<std::string>());
}

// Reads a number as an int, dropping any fraction towards zero: 10.9 gives 10 and -0.5 gives 0.
// Missing, non-numeric and out-of-range fields all give nullopt, so callers cannot tell them
// apart.
std::optional<int> int_field(const json& v, const char* name) {
  auto it = v.find(name);
  if (it == v.end() || !it->is_number()) return std::nullopt;
  double d = it->get<double>();
  // Must come before the cast, because converting a double that does not fit into an int is
  // undefined behaviour. The limits themselves are accepted.
  if (d < -1e6 || d > 1e6) return std::nullopt;
  return static_cast<int>(d);
}

// Both sides are tested after int_field has dropped the fraction, so a width of 0.9 becomes 0 and
// is refused, while 1.9 passes as 1.
std::optional<Size> size_value(const json& v) {
  if (!v.is_object()) return std::nullopt;
  auto w = int_field(v, "width"), h = int_field(v, "height");
  if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
  return Size{*w, *h};
}

// Window commands that only act: run `act` on the target window.
Handler window_action(std::function<void(Window&)> act) {
  // `act` is captured by copy because the handler is stored in the static table and outlives this
  // call's parameter.
  return [act](App& app, Window& caller, const json& args) {
    Window* w = target(app, caller, args);
    if (!w) return CommandReply::failure("window not found");
    act(*w);
    return CommandReply::null();
  };
}
// The counterpart of window_action for reading: same choice of window and same failure, but the
// reply carries what `ask` returns instead of null.
Handler window_query(std::function<json(const Window&)> ask) {
  return [ask](App& app, Window& caller, const json& args) {
    Window* w = target(app, caller, args);
    if (!w) return CommandReply::failure("window not found");
    return value(ask(*w));
  };
}

// Serves both emit commands: `to_one` false hands the event to the App, true delivers it to the
// window named by "target". `key` is used only in the error texts.
CommandReply event_emit(App& app, Window&, const json& args, const char* key, bool to_one) {
  auto event = args.find("event");
  if (event == args.end() || !event->is_string()) return bad_args(key, "event", "expected a string");
  auto name = event->get<std::string>();
  if (!valid_event_name(name)) return CommandReply::failure("invalid event name: " + name);
  auto payload = args.find("payload");
  // The payload is serialised again from the parsed value, so object keys arrive sorted:
  // {"b":1,"a":2} is sent as {"a":2,"b":1}. A missing payload is sent as null.
  std::string payload_json = payload == args.end() ? "null" : value(*payload).json;
  if (!to_one) {
    app.emit(name, payload_json);
    return CommandReply::null();
  }
  auto label = args.find("target");
  if (label == args.end() || !label->is_string()) return bad_args(key, "target", "expected a string");
  Window* w = app.find_window(label->get<std::string>());
  // An unknown target is not a failure; the sender gets the same null reply whether or not a
  // window was found.
  if (w) w->deliver_event(name, payload_json);
  return CommandReply::null();
}

// Built on the first call and then kept for the life of the program. std::less<> lets find() take
// the string_view key without making a std::string.
const std::map<std::string, Handler, std::less<>>& handlers() {
  static const std::map<std::string, Handler, std::less<>> table = {
      {"plugin:event|emit",
       [](App& a, Window& c, const json& j) { return event_emit(a, c, j, "plugin:event|emit", false); }},
      {"plugin:event|emit_to",
       [](App& a, Window& c, const json& j) { return event_emit(a, c, j, "plugin:event|emit_to", true); }},
      {"plugin:event|listen",
       [](App&, Window& caller, const json& j) {
         auto event = j.find("event");
         if (event == j.end() || !event->is_string()) return bad_args("plugin:event|listen", "event", "expected a string");
         auto name = event->get<std::string>();
         if (!valid_event_name(name)) return CommandReply::failure("invalid event name: " + name);
         // The listener is registered on the calling window; no label is read. The reply is the id
         // the page must send back as "eventId" to unlisten.
         return value(caller.listeners().listen(name));
       }},
      {"plugin:event|unlisten",
       [](App&, Window& caller, const json& j) {
         auto event = j.find("event");
         auto id = j.find("eventId");
         if (event == j.end() || !event->is_string())
           return bad_args("plugin:event|unlisten", "event", "expected a string");
         // The parser marks only non-negative integer literals as unsigned, so 7 passes while -1
         // and 7.0 are refused.
         if (id == j.end() || !id->is_number_unsigned())
           return bad_args("plugin:event|unlisten", "eventId", "expected an unsigned integer");
         caller.listeners().unlisten(event->get<std::string>(), id->get<std::uint64_t>());
         return CommandReply::null();
       }},
      {"plugin:window|show", window_action([](Window& w) { w.show(); })},
      {"plugin:window|hide", window_action([](Window& w) { w.hide(); })},
      {"plugin:window|set_focus", window_action([](Window& w) { w.set_focus(); })},
      {"plugin:window|close", window_action([](Window& w) { w.close(); })},
      {"plugin:window|center", window_action([](Window& w) { w.center(); })},
      {"plugin:window|start_dragging", window_action([](Window& w) { w.start_dragging(); })},
      {"plugin:window|set_size",
       [](App& app, Window& caller, const json& j) {
         // A missing "value" turns into null here, which size_value refuses because it is not an
         // object.
         auto size = size_value(j.value("value", json()));
         if (!size) return bad_args("plugin:window|set_size", "value", "expected {width, height} above 0");
         Window* w = target(app, caller, j);
         if (!w) return CommandReply::failure("window not found");
         w->set_size(*size);
         return CommandReply::null();
       }},
      {"plugin:window|set_min_size",
       [](App& app, Window& caller, const json& j) {
         // Null, or no "value" at all, is valid here and passes an empty size on, which removes
         // the minimum. Only a value that is present and malformed is an error.
         json v = j.value("value", json());
         std::optional<Size> size;
         if (!v.is_null()) {
           size = size_value(v);
           if (!size) return bad_args("plugin:window|set_min_size", "value", "expected {width, height} above 0 or null");
         }
         Window* w = target(app, caller, j);
         if (!w) return CommandReply::failure("window not found");
         w->set_min_size(size);
         return CommandReply::null();
       }},
      {"plugin:window|set_position",
       [](App& app, Window& caller, const json& j) {
         json v = j.value("value", json());
         // Unlike sizes, coordinates may be zero or negative, so {"x":-1920,"y":0} is accepted.
         auto x = v.is_object() ? int_field(v, "x") : std::nullopt;
         auto y = v.is_object() ? int_field(v, "y") : std::nullopt;
         if (!x || !y) return bad_args("plugin:window|set_position", "value", "expected {x, y}");
         Window* w = target(app, caller, j);
         if (!w) return CommandReply::failure("window not found");
         w->set_position({*x, *y});
         return CommandReply::null();
       }},
      {"plugin:window|set_fullscreen",
       [](App& app, Window& caller, const json& j) {
         auto v = j.find("value");
         // The type check comes first because get<bool>() throws on other types, and that error
         // would be reported against "args" instead of "value".
         if (v == j.end() || !v->is_boolean()) return bad_args("plugin:window|set_fullscreen", "value", "expected a boolean");
         Window* w = target(app, caller, j);
         if (!w) return CommandReply::failure("window not found");
         w->set_fullscreen(v->get<bool>());
         return CommandReply::null();
       }},
      {"plugin:window|outer_position", window_query([](const Window& w) { return position_json(w.outer_position()); })},
      {"plugin:window|outer_size", window_query([](const Window& w) { return size_json(w.outer_size()); })},
      {"plugin:window|inner_size", window_query([](const Window& w) { return size_json(w.inner_size()); })},
      {"plugin:window|scale_factor", window_query([](const Window& w) { return json(w.scale_factor()); })},
      {"plugin:window|is_visible", window_query([](const Window& w) { return json(w.is_visible()); })},
      {"plugin:window|is_minimized", window_query([](const Window& w) { return json(w.is_minimized()); })},
      {"plugin:window|is_focused", window_query([](const Window& w) { return json(w.is_focused()); })},
      {"plugin:window|current_monitor", window_query([](const Window& w) { return monitor_json(w.current_monitor()); })},
      {"plugin:window|primary_monitor",
       [](App& app, Window&, const json&) { return value(monitor_json(app.primary_monitor())); }},
      {"plugin:webview|set_webview_zoom",
       [](App& app, Window& caller, const json& j) {
         auto v = j.find("value");
         // The order matters: a missing or non-numeric value must be ruled out before
         // get<double>() reads it. Both 0.2 and 5 are accepted.
         if (v == j.end() || !v->is_number() || v->get<double>() < 0.2 || v->get<double>() > 5.0)
           return bad_args("plugin:webview|set_webview_zoom", "value", "expected a number from 0.2 to 5");
         Window* w = target(app, caller, j);
         if (!w) return CommandReply::failure("window not found");
         w->set_zoom(v->get<double>());
         return CommandReply::null();
       }},
      // The developer panel's way to the web inspector: allowed from now on
      // until the program ends (never stored), and the target's shown or hidden.
      {"plugin:webview|internal_toggle_devtools",
       [](App& app, Window& caller, const json& j) {
         // The window is resolved before anything changes, so a wrong label does not leave the
         // developer tools allowed.
         Window* w = target(app, caller, j);
         if (!w) return CommandReply::failure("window not found");
         // Has to precede the toggle, which shows nothing while the tools are not allowed.
         app.allow_developer_tools();
         w->toggle_inspector();
         return CommandReply::null();
       }},
      {"plugin:process|exit",
       [](App& app, Window&, const json& j) {
         auto code = j.find("code");
         int exit_code = 0;
         // No code, or null, exits with 0. A number written with a fraction, such as 3.0, is
         // refused.
         if (code != j.end() && !code->is_null()) {
           if (!code->is_number_integer()) return bad_args("plugin:process|exit", "code", "expected an integer");
           exit_code = code->get<int>();
         }
         app.exit(exit_code);
         return CommandReply::null();
       }},
      {"plugin:process|restart",
       [](App& app, Window&, const json&) {
         app.restart();
         return CommandReply::null();
       }},
      {"plugin:app|name", [](App&, Window&, const json&) { return value(std::string(context::kProductName)); }},
      {"plugin:app|version", [](App&, Window&, const json&) { return value(std::string(context::kVersion)); }},
      {"plugin:app|identifier", [](App&, Window&, const json&) { return value(std::string(context::kIdentifier)); }},
  };
  return table;
}

}  // namespace

CommandReply run_shell_command(App& app, Window& caller, bool local_page, std::string_view key,
                               std::string_view args_json) {
  // Comes before the table lookup, so a window that may not use a key gets "not allowed" even when
  // no handler for that key exists.
  if (!context::shell_command_allowed(key, caller.label(), local_page))
    return CommandReply::failure(std::string(key) + " not allowed for window " + caller.label());
  auto it = handlers().find(key);
  // The allowlist and the table are separate lists: a key can be allowed and still have no
  // handler, as with "plugin:menu|new". A new command needs an entry in both.
  if (it == handlers().end()) return CommandReply::failure(std::string(key) + " is not available in this shell");
  // Depth and syntax first, so no recursive walk sees a hostile nesting.
  if (auto scanned = args::ArgsView::scan(key, "args", args_json); !scanned)
    return CommandReply::failure(scanned.error().message);
  // Covers the handler as well as the parser, so a type error thrown while reading a field also
  // becomes a reply.
  try {
    // Empty text would make parse() throw, so it is taken as no arguments, and so is a literal
    // null on the next line.
    json args = args_json.empty() ? json::object() : json::parse(args_json);
    if (args.is_null()) args = json::object();
    // Handlers rely on this: they call find() and value() on `args` unchecked, and value() throws
    // on anything but an object.
    if (!args.is_object()) return bad_args(key, "args", "expected a map");
    return it->second(app, caller, args);
  } catch (const std::exception& e) {
    return bad_args(key, "args", e.what());
  }
}

}  // namespace kavro::shell
