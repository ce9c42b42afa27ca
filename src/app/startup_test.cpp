/*
 * Checks the window policy, page recovery, set-up steps and command routing against a fake shell,
 * with no display. The Policy fixture creates three windows and installs the real
 * handle_window_event; a test then sends events by label and reads back window state and the lock
 * requests delivered to each page. The policy keeps its auto-hide time and its
 * closed-by-minimising mark in process-wide variables that SetUp does not reset, so a new test
 * must not count on them starting fresh. The last two tests build their own FakeApp and drive
 * setup_app and route_invoke directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/command_table.h"
#include "app/invoke_router.h"
#include "app/setup_steps.h"
#include "app/window_policy.h"
#include "shell/fake/fake_shell.h"

namespace kavro::startup {
namespace {

using shell::CloseDecision;
using shell::WindowEventKind;
using shell::fake::FakeApp;

class Policy : public ::testing::Test {
 protected:
  // The windows must exist before a test sends anything, since events are addressed by label.
  void SetUp() override {
    for (auto label : {"main", "tray-panel", "focus-float"}) {
      shell::WindowSpec window_spec;
      window_spec.label = label;
      window_spec.size = {100, 100};
      // A failed assertion leaves SetUp here, before the next statement uses the window.
      ASSERT_TRUE(app.create_window(window_spec).has_value());
      // Every page listens for the lock request.
      app.fake(label)->listeners().listen(kPasswordLockRequest);
    }
    app.set_window_event_handler(
        [this](shell::Window& w, const shell::WindowEvent& e) {
          // status_item_shown is read when the close arrives, not when the handler is installed,
          // so a test can change it after SetUp.
          return handle_window_event(app, w, e, [this] { return status_item_shown; });
        });
  }
  // Counts what one page received. The payload has to be exactly "null", so a request sent with
  // another payload shows up as a missing one.
  std::size_t lock_requests(std::string_view label) {
    std::size_t n = 0;
    for (const auto& d : app.fake(label)->delivered())
      if (d.event == kPasswordLockRequest && d.payload_json == "null") ++n;
    return n;
  }
  FakeApp app;
  bool status_item_shown = true;
};

// One close gives one request in each of the three windows, because the policy emits to the whole
// app and then prevents the close.
TEST_F(Policy, ClosingMainHidesItAndAsksEveryWindowToLockOnce) {
  app.send("main", WindowEventKind::CloseRequested);
  // Asserted rather than expected: the next line dereferences the window, which would be gone had
  // the close been allowed.
  ASSERT_NE(app.fake("main"), nullptr) << "main was destroyed";
  EXPECT_FALSE(app.fake("main")->is_visible());
  for (auto label : {"main", "tray-panel", "focus-float"}) EXPECT_EQ(lock_requests(label), 1u) << label;
}

// No tray shows the status item: a hidden main window would leave the user
// no way back, so closing minimises it, still asking every window to lock.
TEST_F(Policy, WithoutATrayClosingMainMinimisesItAndAsksToLockOnce) {
  // Set before the close, as the handler chooses between hiding and minimising at that moment.
  status_item_shown = false;
  app.send("main", WindowEventKind::CloseRequested);
  ASSERT_NE(app.fake("main"), nullptr) << "main was destroyed";
  // Minimised is not hidden: the window still counts as visible, which keeps it reachable from the
  // task bar.
  EXPECT_TRUE(app.fake("main")->is_visible());
  EXPECT_TRUE(app.fake("main")->is_minimized());
  // The minimise this close caused is not a second request.
  app.send("main", WindowEventKind::Resized);
  // The close asked once; the Resized that followed found the mark set, cleared it and asked
  // nothing, so the count stays at 1.
  for (auto label : {"main", "tray-panel", "focus-float"}) EXPECT_EQ(lock_requests(label), 1u) << label;

  // Back in use, a minimise of the user's own asks again.
  app.fake("main")->set_minimized(false);
  // Gaining focus also clears the mark, which matters when no minimised Resized came after the
  // close to do it.
  app.send("main", WindowEventKind::FocusGained);
  app.fake("main")->set_minimized(true);
  app.send("main", WindowEventKind::Resized);
  // One request from the close plus one from this minimise makes 2.
  EXPECT_EQ(lock_requests("tray-panel"), 2u);
}

TEST_F(Policy, OtherWindowsCloseNormally) {
  app.send("focus-float", WindowEventKind::CloseRequested);
  // The handler answers Allow for this label, so the fake app destroys the window and the lookup
  // by label gives null.
  EXPECT_EQ(app.fake("focus-float"), nullptr);
  EXPECT_EQ(lock_requests("main"), 0u);
}

// A Resized event says nothing about minimising by itself, so the policy asks the window. The
// first one here finds main at normal size and emits nothing.
TEST_F(Policy, MinimisingMainEmitsAndPlainResizeDoesNot) {
  app.send("main", WindowEventKind::Resized);
  EXPECT_EQ(lock_requests("main"), 0u);
  app.fake("main")->set_minimized(true);
  app.send("main", WindowEventKind::Resized);
  app.send("main", WindowEventKind::Resized);
  // Two Resized events while main is minimised give two requests: the policy does not remember
  // that it has already asked.
  EXPECT_EQ(lock_requests("tray-panel"), 2u);  // once per notification
  app.fake("tray-panel")->set_minimized(true);
  app.send("tray-panel", WindowEventKind::Resized);
  // Still 2, because a minimised tray-panel falls outside the branch, which is for main alone.
  EXPECT_EQ(lock_requests("tray-panel"), 2u);
}

TEST_F(Policy, TrayPanelHidesOnFocusLossAndRecordsTheTime) {
  // Taken first as the lower bound: the recorded time must lie between this reading and the one in
  // the last line.
  auto before = monotonic_ms();
  app.send("main", WindowEventKind::FocusLost);
  EXPECT_TRUE(app.fake("main")->is_visible());
  // Main losing focus records nothing. With no hide recorded yet the value is 0, and monotonic_ms
  // gives at least 1, so the strict comparison holds.
  EXPECT_LT(last_auto_hide_ms(), before);
  app.send("tray-panel", WindowEventKind::FocusLost);
  EXPECT_FALSE(app.fake("tray-panel")->is_visible());
  EXPECT_GE(last_auto_hide_ms(), before);
  EXPECT_LE(last_auto_hide_ms(), monotonic_ms());
}

// Before the status item exists too: the second launch goes through the
// tray's own show_main_window over the app.
TEST_F(Policy, ASecondLaunchBringsMainBackAndHidesThePanel) {
  // Main is hidden by the close and then minimised as well, so the second launch has to undo both
  // states.
  app.send("main", WindowEventKind::CloseRequested);
  app.fake("main")->set_minimized(true);
  app.fake("tray-panel")->show();
  handle_second_instance(app);
  EXPECT_TRUE(app.fake("main")->is_visible());
  EXPECT_FALSE(app.fake("main")->is_minimized());
  EXPECT_TRUE(app.fake("main")->is_focused());
  EXPECT_FALSE(app.fake("tray-panel")->is_visible());
}

// A page that ends is reloaded and logged with its reason; the same window's
// page ending again within a minute shows the error view instead, whose
// button reloads it. Each window counts on its own; a minute later the
// count starts again.
TEST_F(Policy, APageThatEndsIsReloadedOnceThenShownAsAnError) {
  using shell::PageEndReason;
  // The clock is this variable, captured by reference, so the steps move time by hand and the test
  // does not wait.
  std::uint64_t now = 5'000'000;
  std::vector<std::string> notes;
  PageRecovery recovery([&] { return now; },
                        [&](std::string_view level, std::string message) { notes.push_back(std::string(level) + " " + message); });
  // Replaces the fixture's handler, which passes no recovery and would therefore ignore a page
  // that ends.
  app.set_window_event_handler([&](shell::Window& w, const shell::WindowEvent& e) {
    return handle_window_event(app, w, e, [] { return true; }, &recovery);
  });
  enum class Then { Reload, ErrorView };
  // Times add up over the rows. Main ends at 0 and again at 1,000 + 58,999 = 59,999 ms, which is
  // inside the minute and gives the error view; exactly 60,000 ms after that it is reloaded again.
  // The last row comes 60,009 ms after that reload but 10 ms after the end before it, and still
  // gives the error view, so the minute is not counted from the last automatic reload.
  const struct {
    const char* label;
    PageEndReason reason;
    std::uint64_t later_ms;  // after the step before
    Then then;
    const char* note;
  } steps[] = {
      {"main", PageEndReason::Crashed, 0, Then::Reload, "WARN 窗口 main 的页面意外结束（页面进程崩溃），已重新加载"},
      {"tray-panel", PageEndReason::MemoryLimit, 1'000, Then::Reload,
       "WARN 窗口 tray-panel 的页面意外结束（页面占用的内存超出上限），已重新加载"},
      {"main", PageEndReason::MemoryLimit, 58'999, Then::ErrorView,
       "ERROR 窗口 main 的页面一分钟内再次结束（页面占用的内存超出上限），等待用户重新加载"},
      {"main", PageEndReason::Crashed, 60'000, Then::Reload, "WARN 窗口 main 的页面意外结束（页面进程崩溃），已重新加载"},
      {"main", PageEndReason::EndedByHost, 59'999, Then::ErrorView,
       "ERROR 窗口 main 的页面一分钟内再次结束（页面进程被结束），等待用户重新加载"},
      {"main", PageEndReason::Crashed, 10, Then::ErrorView,
       "ERROR 窗口 main 的页面一分钟内再次结束（页面进程崩溃），等待用户重新加载"},
  };
  int reloads = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.note);
    now += step.later_ms;
    auto* window = app.fake(step.label);
    // Reload counts grow over the whole table, so each step compares with the count at its own
    // start.
    const int before = window->reloads();
    // Emptied per step, so the comparison below proves that this end logged exactly one line, with
    // its level and reason.
    notes.clear();
    app.end_page(step.label, step.reason);
    EXPECT_EQ(notes, std::vector<std::string>{step.note});
    if (step.then == Then::Reload) {
      EXPECT_EQ(window->reloads(), before + 1);
      EXPECT_FALSE(window->page_error().has_value());
      continue;
    }
    EXPECT_EQ(window->reloads(), before) << "a page that keeps ending is not reloaded by itself";
    // Must hold before the text is read, as dereferencing an empty optional is undefined.
    ASSERT_TRUE(window->page_error().has_value());
    EXPECT_EQ(*window->page_error(),
              std::string(page_end_reason_text(step.reason)) + "，一分钟内已是第二次。\n已保存的内容都在，重新加载即可继续。");
    // The button reloads the page and takes the error view away, so the next step for this window
    // starts without one.
    window->press_reload_in_error_view();
    EXPECT_EQ(window->reloads(), before + 1);
    EXPECT_FALSE(window->page_error().has_value());
    ++reloads;
  }
  // Three rows expect the error view, so this proves that branch ran for all of them.
  EXPECT_EQ(reloads, 3);
  EXPECT_TRUE(app.fake("main")->is_visible()) << "the window stays as it was";
}

// The steps are free functions and cannot capture a test's variable, so they record their runs
// here; the test clears it before each list.
std::vector<std::string> g_ran;
Result<void> step_ok(shell::App&, const AppPaths&) {
  g_ran.push_back("ok");
  return {};
}
Result<void> step_fails(shell::App&, const AppPaths&) {
  g_ran.push_back("fails");
  return fail("no tray host");
}

TEST(Setup, RunsStepsInOrderAndStopsAtTheFirstFailure) {
  FakeApp app;
  g_ran.clear();
  const SetupStep good[] = {{"a", &step_ok}, {"b", &step_ok}};
  EXPECT_TRUE(setup_app(app, {}, good).has_value());
  EXPECT_EQ(g_ran, (std::vector<std::string>{"ok", "ok"}));
  g_ran.clear();
  // Step c would add a second "ok"; its absence from g_ran shows that the failure of b ended the
  // run.
  const SetupStep bad[] = {{"a", &step_ok}, {"b", &step_fails}, {"c", &step_ok}};
  auto result = setup_app(app, {}, bad);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message, "no tray host");
  EXPECT_EQ(g_ran, (std::vector<std::string>{"ok", "fails"}));
  auto defaults = default_setup_steps();
  // The size is asserted first because the two lines below index into the list.
  ASSERT_EQ(defaults.size(), 2u);
  EXPECT_EQ(defaults[0].name, "panic hook");
  EXPECT_EQ(defaults[1].name, "status item");
}

TEST(Router, SendsEachNameToItsHandler) {
  FakeApp app;
  shell::WindowSpec window_spec;
  window_spec.label = "main";
  window_spec.size = {10, 10};
  auto* main = *app.create_window(window_spec);
  dispatch::Dispatcher dispatcher([&](std::function<void()> t) { app.post(std::move(t)); }, {}, command_table());
  // The rows cover a command that answers, an unknown name, a missing argument, and a window call
  // that is allowed beside one that is refused. Failures are JSON strings too, hence the escaped
  // quotes inside the expected text.
  struct Row {
    std::string name;
    std::string args;
    bool ok;
    std::string json;
  } rows[] = {
      {"desktop_app_info", "{}", true, R"({"version":"1.20.2","platform":"linux","arch":"x86_64"})"},
      {"storage_load_stat", "{}", false, "\"Command storage_load_stat not found\""},
      {"debug_storage_read", R"({"source":"x"})", false,
       "\"invalid args `key` for command `debug_storage_read`: command debug_storage_read missing required key "
       "key\""},
      {"plugin:window|is_visible", "{}", true, "true"},
      {"plugin:window|set_always_on_top", "{}", false, "\"plugin:window|set_always_on_top not allowed for window main\""},
  };
  for (const auto& r : rows) {
    // Fresh for each row, so a reply left from the row before cannot pass for this one. It must be
    // filled by the time route_invoke returns.
    std::optional<CommandReply> reply;
    route_invoke(app, dispatcher, *main, true, r.name, r.args, [&](CommandReply c) { reply = std::move(c); });
    ASSERT_TRUE(reply.has_value()) << r.name;
    EXPECT_EQ(reply->ok, r.ok) << r.name;
    EXPECT_EQ(reply->json, r.json) << r.name;
  }
}

}  // namespace
}  // namespace kavro::startup
