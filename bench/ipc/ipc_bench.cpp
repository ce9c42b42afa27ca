// The bridge as the app uses it: window.__KAVRO_IPC__.invoke with a record of
// each size from the page to the host and back, through our GTK shell, the
// argument reader and the reply envelope. Prints medians as one JSON line per size.
// Run under a display: xvfb-run -a ./build/bench/ipc/kavro_ipc_bench [MiB,MiB,...] [runs]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "lib/dispatch/arg_reader.h"
#include "shell/gtk/gtk_shell.h"

namespace {

// Times calls from a page to the host inside the app shell, for records of several sizes. main
// serves kPage as the asset, and on_ready opens the window whose URL carries the sizes and run
// count. For each size the page sends one untimed bench_echo, compares the reply with the record,
// then times echo, sink and source and its own JSON and UTF-8 work. The invoke handler keeps the
// last record in g_stored, so bench_source must follow an echo or a sink. bench_print reports each
// size, and bench_report comes last and ends the app.
const char* kPage = R"HTML(<!doctype html><meta charset="utf-8"><body><script>
const SIZES = (new URLSearchParams(location.search).get('mib') || '10').split(',').map(Number);
const RUNS = +new URLSearchParams(location.search).get('runs') || 7;
function makeRecord(MIB) {
  // A store-like record: rows with ids, Chinese titles and stamps.
  const rows = [];
  let size = 0;
  for (let i = 0; size < MIB * 1024 * 1024; i++) {
    const row = {id: '0f8fad5b-d9cb-469f-a165-' + String(i).padStart(12, '0'), title: '卡沃 待办 ' + i,
                 status: 'active', updated_at: 1700000000000 + i};
    size += JSON.stringify(row).length + 1;
    rows.push(row);
  }
  return {version: 4, revision: 7, data: {todos: rows}};
}
const ipc = window.__KAVRO_IPC__;
async function time(fn, runs) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    await fn();
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  return {median_ms: +times[times.length >> 1].toFixed(1), min_ms: +times[0].toFixed(1)};
}
// performance.now() is coarse in WebKit: small calls are timed in batches.
async function perCallUs(fn, batch, runs) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    for (let k = 0; k < batch; k++) await fn();
    times.push((performance.now() - t0) * 1000 / batch);
  }
  times.sort((a, b) => a - b);
  return {median_us: +times[times.length >> 1].toFixed(1), min_us: +times[0].toFixed(1), batch, runs};
}
async function measure(MIB) {
  const record = makeRecord(MIB);
  const text = JSON.stringify({input: record});
  const utf8 = new TextEncoder().encode(text);
  const bytes = utf8.length;
  const back = await ipc.invoke('bench_echo', {input: record});
  const correct = JSON.stringify(back) === JSON.stringify(record);
  return {
    mib: MIB,
    record_bytes: bytes,
    correct,
    there_and_back: await time(() => ipc.invoke('bench_echo', {input: record}), RUNS),
    there: await time(() => ipc.invoke('bench_sink', {input: record}), RUNS),
    back: await time(() => ipc.invoke('bench_source', {}), RUNS),
    // The page's own share: writing the record and reading it back.
    page_stringify: await time(() => JSON.stringify({input: record}), RUNS),
    page_parse: await time(() => JSON.parse(JSON.stringify(record)), 7),
    // UTF-8 conversions of the same text in the page (the bridge decodes large replies).
    page_encode: await time(() => new TextEncoder().encode(text), 7),
    page_decode: await time(() => new TextDecoder().decode(utf8), 7),
  };
}
async function main() {
  for (const mib of SIZES) await ipc.invoke('bench_print', {text: JSON.stringify(await measure(mib))});
  const small = await perCallUs(() => ipc.invoke('bench_small', {}), 1000, 7);
  await ipc.invoke('bench_report', {text: JSON.stringify({small_invoke: small})});
}
main().catch((e) => ipc.invoke('bench_report', {text: JSON.stringify({error: String(e)})}));
</script>)HTML";

// JSON text of the record from the latest bench_echo or bench_sink. It outlives the call, so
// bench_source can send a large reply without being sent one.
std::string g_stored;

}  // namespace

int main(int argc, char** argv) {
  namespace gtk = kavro::shell::gtk;
  const char* mib = argc > 1 ? argv[1] : "10";
  const char* runs = argc > 2 ? argv[2] : "7";
  // The process id keeps the data folders of benches running side by side apart.
  auto dir = std::filesystem::temp_directory_path() / ("kavro-ipc-bench-" + std::to_string(getpid()));
  gtk::Options options;
  options.app_id = "com.qorvantil.virodozid.ipcbench";
  options.program_name = "kavro_ipc_bench";
  options.version = "1.0.0";
  options.web_data_dir = dir;
  options.assets = [](std::string_view) -> std::optional<gtk::AssetResponse> {
    return gtk::AssetResponse{kPage, "text/html; charset=utf-8"};
  };
  // The invoke handler is built before the app exists, so it captures this pointer by reference.
  // It must be set before run, as bench_report calls exit through it.
  gtk::GtkShellApp* app_ptr = nullptr;
  options.invoke = [&](kavro::shell::Window&, bool, std::string_view name, std::string args,
                       std::function<void(kavro::CommandReply)> resolve) {
    // Every call goes through the argument reader, as the real commands do.
    auto view = kavro::args::ArgsView::scan(name, "input", args);
    if (!view) return resolve(kavro::CommandReply::failure(view.error().message));
    if (name == "bench_echo" || name == "bench_sink") {
      auto input = view->required_record("input", "Record");
      if (!input) return resolve(kavro::CommandReply::failure(input.error().message));
      // Stored before the reply, so echo and sink both pay for this step and differ only in what
      // they send back.
      g_stored.assign(*input);
      return resolve(name == "bench_echo" ? kavro::CommandReply::value(g_stored) : kavro::CommandReply::null());
    }
    if (name == "bench_source") return resolve(kavro::CommandReply::value(g_stored));
    // A short constant reply, so the page's batches of 1,000 calls show the cost of a call rather
    // than of its data: 50 ms for a batch is 50 us per call.
    if (name == "bench_small") return resolve(kavro::CommandReply::value(R"({"version":"1.20.2"})"));
    if (name == "bench_report" || name == "bench_print") {
      auto text = view->required_string("text");
      std::printf("%s\n", text ? text->c_str() : text.error().message.c_str());
      // Flushed so that each size's line is out at once even when stdout is a pipe.
      std::fflush(stdout);
      // bench_print leaves the app running for the next size. Only bench_report goes on to exit,
      // and the page also sends it when its own main() throws.
      if (name == "bench_print") return resolve(kavro::CommandReply::null());
      app_ptr->exit(0);
      return resolve(kavro::CommandReply::null());
    }
    resolve(kavro::CommandReply::failure("unknown"));
  };
  options.on_ready = [mib, runs](kavro::shell::App& app) -> kavro::Result<void> {
    kavro::shell::WindowSpec window_spec;
    window_spec.label = "main";
    // With the arguments 1,10 and 5 this is index.html?mib=1,10&runs=5; the page splits mib at the
    // commas and measures 1 MiB, then 10.
    window_spec.url = std::string("index.html?mib=") + mib + "&runs=" + runs;
    window_spec.title = "ipc bench";
    window_spec.size = {400, 300};
    auto made = app.create_window(window_spec);
    if (!made) return kavro::fail(made.error().message);
    return {};
  };
  gtk::GtkShellApp app(std::move(options));
  app_ptr = &app;
  // GTK gets only the program name, so it never sees the sizes and run count as its own arguments.
  char* gtk_argv[] = {argv[0], nullptr};
  int code = app.run(1, gtk_argv);
  std::filesystem::remove_all(dir);
  return code;
}
