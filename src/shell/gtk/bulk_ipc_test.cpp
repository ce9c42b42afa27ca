// The bridge's calls through the web extension (shared memory) and, with
// the extension missing, through the script-message path: exact bytes both
// ways across the inline limit, a large failure value, and the extension's
// native function out of reach of page scripts and subframes.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/gtk/bulk_wire.h"
#include "shell/gtk/gtk_shell.h"
#include "shell/gtk/gtk_window.h"
#include "shell/gtk/test_app_run.h"

namespace kavro::shell::gtk {
namespace {

// The page's script collects every result in one object and sends it in a single report call,
// whose text the tests compare whole, so the order in which the fields are set matters. The catch
// at the end reports too; without it a failed step would leave the app running until the guard
// stepped in. Raw string text keeps the backslashes, so the script engine resolves the escapes in
// the unit.
const char* kPage = R"HTML(<!doctype html><meta charset="utf-8"><body><script>
const ipc = window.__KAVRO_IPC__;
const unit = '\u00e9\u5361\u6c83\u{1F600}"\\\n\u2028\u0000 ';
async function main() {
  const out = { hidden: !('__kavro_bulk__' in window), echoes: [] };
  // One unit is inline; 3000 pass the inline limit; 100000 are about 2.8 MB.
  for (const n of [1, 3000, 100000]) {
    const back = await ipc.invoke('echo', { input: unit.repeat(n) });
    out.echoes.push(back.input === unit.repeat(n));
  }
  out.source = (await ipc.invoke('source', {})).input === unit.repeat(100000);
  out.failure = await ipc.invoke('fail_big', {}).then(() => 'resolved', (e) => e === unit.repeat(50000));
  // A same-origin subframe, its window touched early so that its script
  // environment exists when its document starts.
  out.frameHidden = await new Promise((resolve) => {
    const frame = document.createElement('iframe');
    window.addEventListener('message', (e) => {
      if (e.source === frame.contentWindow) resolve(e.data === 'none' && !('__kavro_bulk__' in frame.contentWindow));
    });
    frame.src = 'frame.html';
    document.body.appendChild(frame);
    void frame.contentWindow.document;
  });
  await ipc.invoke('report', { text: JSON.stringify(out) });
}
main().catch((e) => ipc.invoke('report', { text: JSON.stringify({ error: String(e) }) }));
</script>)HTML";

// Looks for both globals from inside the frame, while the parent looks for the native one from
// outside; frameHidden needs both to come up empty.
const char* kFrame = R"HTML(<!doctype html><script>
parent.postMessage('__kavro_bulk__' in window || '__KAVRO_IPC__' in window ? 'reachable' : 'none', '*');
</script>)HTML";

// The unit above as UTF-8, and as JSON.stringify writes it inside a string.
const std::string kUnit = std::string("\xc3\xa9\xe5\x8d\xa1\xe6\xb2\x83\xf0\x9f\x98\x80\"\\\n\xe2\x80\xa8", 18) + std::string(1, '\0') + " ";
// JSON escapes the quote, backslash, newline and NUL but leaves U+2028 as it is, so the 20 bytes
// of the unit grow to 28. At 3000 repeats that makes 84000 bytes against a limit of 65536.
const std::string kUnitJson = "\xc3\xa9\xe5\x8d\xa1\xe6\xb2\x83\xf0\x9f\x98\x80\\\"\\\\\\n\xe2\x80\xa8\\u0000 ";

std::string repeat(const std::string& text, int times) {
  std::string out;
  out.reserve(text.size() * times);
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct Outcome {
  std::string report;
  std::vector<std::string> echo_args;
  // Overwritten with the window's running count on each command, so it ends as the reading taken
  // at the report call.
  std::uint64_t extension_calls = 0;
  int exit_code = -1;
};

Outcome run_page(std::optional<std::filesystem::path> extensions_dir) {
  // Gives each run in this process its own number for its options.
  static std::atomic<int> serial = 0;
  Outcome outcome;
  Options options = test_app_options("kavro_bulk_ipc_test", ++serial);
  // Copied out here because options is moved into the app below, and the folder is removed after
  // the run.
  const auto data = options.web_data_dir;
  options.web_extensions_dir = std::move(extensions_dir);
  options.assets = [](std::string_view path) -> std::optional<AssetResponse> {
    if (path == "/frame.html") return AssetResponse{kFrame, "text/html; charset=utf-8"};
    if (path == "/index.html") return AssetResponse{kPage, "text/html; charset=utf-8"};
    return std::nullopt;
  };
  // Filled in once the app exists: the handler is part of the options the app is built from, so it
  // can reach the app only through this captured pointer.
  GtkShellApp* app_ptr = nullptr;
  options.invoke = [&](Window& caller, bool, std::string_view name, std::string args,
                       std::function<void(CommandReply)> resolve) {
    outcome.extension_calls = static_cast<GtkShellWindow&>(caller).extension_calls();
    if (name == "echo") {
      // Stored as a copy before the same string is moved into the reply.
      outcome.echo_args.push_back(args);
      return resolve(CommandReply::value(std::move(args)));
    }
    // The page awaits its three echoes first, so the last entry is the one of 100000 units. This
    // sends a large reply to a small request.
    if (name == "source") return resolve(CommandReply::value(outcome.echo_args.back()));
    if (name == "fail_big") return resolve(CommandReply::failure(repeat(kUnit, 50000)));
    if (name == "report") {
      outcome.report = args;
      app_ptr->exit(0);
      return resolve(CommandReply::null());
    }
    resolve(CommandReply::failure("unknown"));
  };
  options.on_ready = [](App& app) -> Result<void> {
    auto made = create_test_window(app, "main");
    if (!made) return fail(made.error().message);
    return {};
  };
  GtkShellApp app(std::move(options));
  app_ptr = &app;
  outcome.exit_code = run_guarded(app, "kavro_bulk_ipc_test");
  remove_web_data(data);
  return outcome;
}

void expect_exact_round_trips(const Outcome& outcome) {
  // A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(outcome.exit_code, 0) << "the page never reported";
  EXPECT_EQ(outcome.report,
            R"({"text":"{\"hidden\":true,\"echoes\":[true,true,true],\"source\":true,\"failure\":true,)"
            R"(\"frameHidden\":true}"})");
  ASSERT_EQ(outcome.echo_args.size(), 3u);
  int times[] = {1, 3000, 100000};
  // Comparing inside EXPECT_TRUE makes a mismatch print the index instead of megabytes of text.
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(outcome.echo_args[i] == "{\"input\":\"" + repeat(kUnitJson, times[i]) + "\"}") << "echo " << i;
  EXPECT_GT(repeat(kUnitJson, 3000).size(), wire::kInlineLimit);
}

TEST(BulkIpc, CallsThroughTheWebExtensionKeepEveryByte) {
  Outcome outcome = run_page(std::nullopt);  // the copy beside this test binary
  expect_exact_round_trips(outcome);
  // Three echoes, source, fail_big and the report itself make six.
  EXPECT_GE(outcome.extension_calls, 6u) << "the calls did not come through the web extension";
}

TEST(BulkIpc, WithoutTheWebExtensionCallsTakeTheMessagePath) {
  // With no library in this folder the app logs a warning and goes on without the extension.
  Outcome outcome = run_page(std::filesystem::path("/nonexistent/kavro-webext"));
  expect_exact_round_trips(outcome);
  EXPECT_EQ(outcome.extension_calls, 0u);
}

}  // namespace
}  // namespace kavro::shell::gtk
