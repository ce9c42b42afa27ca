/*
 * Sends commands through run_shell_command to a fake app with five windows and checks both the
 * reply text and what the fake windows recorded. The fixture's call() plays the page: it names the
 * calling window, the key and the raw JSON arguments. Replies are compared as JSON text, so an
 * error message appears with its own quotes around it.
 */
#include "shell/shell_commands.h"

#include <gtest/gtest.h>

#include "shell/fake/fake_shell.h"

namespace kavro::shell {
namespace {

using fake::FakeApp;

WindowSpec window_spec(std::string label, bool visible = true) {
  WindowSpec s;
  s.label = std::move(label);
  s.url = "index.html";
  s.size = {800, 600};
  s.visible = visible;
  return s;
}

// The test framework builds a new fixture for each test, so listeners, delivered events and the
// developer tools permission do not carry over.
class ShellCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // "other" is the window the allowlist does not know. The assertion stops a test early if a
    // window is missing, since call() dereferences the lookup.
    for (auto label : {"main", "tray-panel", "focus-float", "debug-storage", "other"})
      ASSERT_TRUE(app.create_window(window_spec(label)).has_value());
  }
  // `label` must be one of the windows made in SetUp. The defaults stand for a local page that
  // sends an empty map.
  CommandReply call(std::string_view label, std::string_view key, std::string_view args = "{}", bool local = true) {
    return run_shell_command(app, *app.find_window(label), local, key, args);
  }
  FakeApp app;
};

// `ok` is false for different reasons in these rows: label or page not allowed, key not allowed,
// value missing, or no handler. The two text checks after the loop pin down the "not allowed"
// ones.
TEST_F(ShellCommands, AllowlistGatesEveryCallByLabel) {
  struct Row {
    std::string_view label;
    std::string_view key;
    bool local;
    bool ok;
  } rows[] = {
      {"main", "plugin:window|is_visible", true, true},
      {"tray-panel", "plugin:window|is_visible", true, true},
      {"focus-float", "plugin:window|is_visible", true, true},
      {"debug-storage", "plugin:window|is_visible", true, true},
      {"other", "plugin:window|is_visible", true, false},
      {"main", "plugin:window|is_visible", false, false},
      {"main", "plugin:window|set_always_on_top", true, false},
      {"main", "plugin:webview|set_webview_zoom", true, false},  // allowed key, but no value given
      {"main", "plugin:menu|new", true, false},                   // allowed key the app never uses: refused
  };
  for (const auto& r : rows) EXPECT_EQ(call(r.label, r.key, "{}", r.local).ok, r.ok) << r.label << " " << r.key;
  EXPECT_EQ(call("other", "plugin:window|show").json, "\"plugin:window|show not allowed for window other\"");
  EXPECT_EQ(call("main", "plugin:window|set_always_on_top").json,
            "\"plugin:window|set_always_on_top not allowed for window main\"");
}

TEST_F(ShellCommands, EmitReachesEveryListeningWindowIncludingTheSender) {
  // The reply's JSON is the bare listener id, which is spliced into the unlisten arguments further
  // down.
  auto id_main = call("main", "plugin:event|listen", R"({"event":"tray-data-updated"})");
  ASSERT_TRUE(id_main.ok);
  ASSERT_TRUE(call("tray-panel", "plugin:event|listen", R"({"event":"tray-data-updated"})").ok);
  ASSERT_TRUE(call("focus-float", "plugin:event|listen", R"({"event":"something-else"})").ok);

  // The keys are out of order and the slash is escaped on purpose: the delivered text shows that
  // the payload was parsed and written again, sorted and with a plain slash.
  auto sent = call("tray-panel", "plugin:event|emit", R"({"event":"tray-data-updated","payload":{"b":[1,"<\/script>"],"a":null}})");
  ASSERT_TRUE(sent.ok) << sent.json;
  for (auto label : {"main", "tray-panel"}) {
    // Asserted rather than expected, because the next lines read element 0.
    ASSERT_EQ(app.fake(label)->delivered().size(), 1u) << label;
    EXPECT_EQ(app.fake(label)->delivered()[0].event, "tray-data-updated");
    EXPECT_EQ(app.fake(label)->delivered()[0].payload_json, R"({"a":null,"b":[1,"</script>"]})");
  }
  EXPECT_TRUE(app.fake("focus-float")->delivered().empty());

  // After unlisten the main window hears nothing more.
  std::string unlisten = R"({"event":"tray-data-updated","eventId":)" + id_main.json + "}";
  ASSERT_TRUE(call("main", "plugin:event|unlisten", unlisten).ok);
  ASSERT_TRUE(call("main", "plugin:event|emit", R"({"event":"tray-data-updated"})").ok);
  // Still one event for main, while the tray panel goes from one to two. The second count proves
  // that the emit went out and that only main stopped listening.
  EXPECT_EQ(app.fake("main")->delivered().size(), 1u);
  EXPECT_EQ(app.fake("tray-panel")->delivered().size(), 2u);
  EXPECT_EQ(app.fake("tray-panel")->delivered()[1].payload_json, "null");
}

// Each row fails at a different stage. The list as args and the cut-off text are stopped by the
// scan, the "nope" label only after its size has been accepted, and the others by a handler's own
// checks.
TEST_F(ShellCommands, BadArgumentsAreRefused) {
  struct Row {
    std::string_view key;
    std::string_view args;
    std::string_view expected;
  } rows[] = {
      {"plugin:event|emit", R"({"event":"a b"})", "\"invalid event name: a b\""},
      {"plugin:event|emit", R"({"payload":1})", "\"invalid args `event` for command `plugin:event|emit`: expected a string\""},
      {"plugin:event|listen", R"({"event":""})", "\"invalid event name: \""},
      {"plugin:window|set_size", R"({"value":{"width":0,"height":10}})",
       "\"invalid args `value` for command `plugin:window|set_size`: expected {width, height} above 0\""},
      {"plugin:window|set_size", R"({"value":{"width":10,"height":10},"label":"nope"})", "\"window not found\""},
      {"plugin:window|set_fullscreen", R"({"value":"yes"})",
       "\"invalid args `value` for command `plugin:window|set_fullscreen`: expected a boolean\""},
      {"plugin:window|show", "[1]",
       "\"invalid args `args` for command `plugin:window|show`: invalid type: sequence, expected a map\""},
      {"plugin:window|show", R"({"label":)", "\"invalid args `label` for command `plugin:window|show`: EOF while parsing a value at line 1 column 10\""},
  };
  for (const auto& r : rows) {
    auto reply = call("main", r.key, r.args);
    EXPECT_FALSE(reply.ok) << r.key << " " << r.args;
    EXPECT_EQ(reply.json, r.expected) << r.key << " " << r.args;
  }
  // The 200 brackets are balanced, so the text is valid JSON and only its depth can get it
  // refused.
  std::string deep = R"({"event":"e","payload":)" + std::string(200, '[') + std::string(200, ']') + "}";
  auto reply = call("main", "plugin:event|emit", deep);
  EXPECT_FALSE(reply.ok);
  EXPECT_NE(reply.json.find("recursion limit exceeded"), std::string::npos) << reply.json;
}

TEST_F(ShellCommands, WindowCommandsActOnTheCallerOrTheNamedWindow) {
  // Without a label the command acts on its caller, here main.
  ASSERT_TRUE(call("main", "plugin:window|set_size", R"({"value":{"width":1100,"height":730}})").ok);
  EXPECT_EQ(app.fake("main")->outer_size(), (Size{1100, 730}));
  ASSERT_TRUE(call("main", "plugin:window|set_min_size", R"({"value":null})").ok);
  EXPECT_FALSE(app.fake("main")->min_size().has_value());
  // The label redirects the command: tray-panel is hidden, and main, which sent it, must stay
  // visible.
  ASSERT_TRUE(call("main", "plugin:window|hide", R"({"label":"tray-panel"})").ok);
  EXPECT_FALSE(app.fake("tray-panel")->is_visible());
  EXPECT_TRUE(app.fake("main")->is_visible());
  EXPECT_EQ(call("tray-panel", "plugin:window|is_visible").json, "false");
  ASSERT_TRUE(call("main", "plugin:webview|set_webview_zoom", R"({"value":1.25})").ok);
  EXPECT_DOUBLE_EQ(app.fake("main")->zoom(), 1.25);
  // The keys are in alphabetical order because the JSON library keeps objects sorted, whatever
  // order monitor_json lists them in.
  EXPECT_EQ(call("main", "plugin:window|primary_monitor").json,
            R"({"name":"fake-0","position":{"x":0,"y":0},"scaleFactor":1.0,"size":{"height":1080,"width":1920},)"
            R"("workArea":{"position":{"x":0,"y":32},"size":{"height":1048,"width":1920}}})");
  // The fake app only records the code, so the test carries on and can read it back.
  ASSERT_TRUE(call("main", "plugin:process|exit", R"({"code":3})").ok);
  EXPECT_EQ(app.exit_code(), 3);
}

// The web inspector is off until a page asks for it: from then on it is
// allowed for this run, and each call shows or hides the target's.
TEST_F(ShellCommands, TheInspectorIsOffUntilAPageAsksForIt) {
  EXPECT_FALSE(app.developer_tools_allowed());
  // Called on the window directly, past the command that grants permission, so it must have no
  // effect.
  app.fake("main")->toggle_inspector();
  EXPECT_FALSE(app.fake("main")->inspector_shown()) << "nothing without being asked";

  // The caller and the target differ, which shows that the label decides whose inspector opens.
  EXPECT_EQ(call("debug-storage", "plugin:webview|internal_toggle_devtools", R"({"label":"main"})").json, "null");
  EXPECT_TRUE(app.developer_tools_allowed());
  EXPECT_TRUE(app.fake("main")->inspector_shown());
  EXPECT_FALSE(app.fake("debug-storage")->inspector_shown());
  // The second call hides the inspector again but must not withdraw the permission.
  EXPECT_EQ(call("main", "plugin:webview|internal_toggle_devtools").json, "null");
  EXPECT_FALSE(app.fake("main")->inspector_shown());
  EXPECT_TRUE(app.developer_tools_allowed()) << "stays allowed for the run";

  // An allowed caller with an unknown label fails at the window lookup; "other" is refused
  // earlier, by the allowlist.
  EXPECT_EQ(call("main", "plugin:webview|internal_toggle_devtools", R"({"label":"gone"})").json, "\"window not found\"");
  EXPECT_FALSE(call("other", "plugin:webview|internal_toggle_devtools").ok);
}

}  // namespace
}  // namespace kavro::shell
