// For bench/startup only, injected when KAVRO_BENCH_READY_FILE is set: the
// page notes when its first script runs ("script"), its load event
// ("load"), the first frame after its body shows something ("paint") and the
// first with the page's own data ("data", see `live`). In "main" it then times small calls in batches (the bridge's invoke in the
// host, a raw script message with reply in the bare program) and asks for the
// other windows. With `signed_in`, the page starts with a stored sign-in (a
// made-up token and user, which no service accepts, unless `auth` holds the
// JSON of a real one), so the main window opens on the signed-in frame. With
// `start_timer`, the floating window presses its start button once it shows
// it, as a user would ("timer"). Shared by the host and bench/startup's
// bare program.
#pragma once

#include <glib.h>
#include <jsc/jsc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace kavro::shell::gtk {

inline std::string bench_probe_script(const std::string& label, int batch, int batches, bool signed_in,
                                      bool storage_viewer = true, const std::string& auth = "",
                                      bool start_timer = false) {
  std::string script = R"JS((() => {
  const post = (m) => window.webkit.messageHandlers.benchReady.postMessage(m);
  const label = __LABEL__, batch = __BATCH__, batches = __BATCHES__, storageViewer = __STORAGE_VIEWER__;
  post('script');
  if (__SIGNED_IN__) {
    try {
      const key = 'ziruvivuvu.desktop.auth';
      if (!localStorage.getItem(key)) {
        localStorage.setItem(key, JSON.stringify(__AUTH__));
      }
    } catch (e) {
      post('error ' + String(e));
    }
  }
  const ipc = window.__KAVRO_IPC__;
  const call = ipc ? () => ipc.invoke('desktop_app_info') : () => window.webkit.messageHandlers.benchEcho.postMessage(0);
  async function timeCalls() {
    const perCallUs = [];
    for (let b = 0; b < batches; b++) {
      const t0 = performance.now();
      for (let k = 0; k < batch; k++) await call();
      perCallUs.push(((performance.now() - t0) * 1000 / batch).toFixed(1));
    }
    post('invoke ' + perCallUs.join(','));
    post('opening');
    if (ipc) {
      await ipc.invoke('focus_float_toggle');
      if (storageViewer) await ipc.invoke('debug_storage_open');
    } else {
      post(storageViewer ? 'open-others' : 'open-float');
    }
  }
  if (__START_TIMER__ && label === 'focus-float') {
    const press = () => {
      const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === '开始专注');
      if (!button) return setTimeout(press, 100);
      button.click();
      post('timer');
    };
    addEventListener('load', press);
  }
  addEventListener('load', () => {
    post('load');
    const look = () => {
      const body = document.body;
      const shows = body && (body.innerText.trim() !== '' || body.querySelector('img,svg,canvas'));
      if (!shows) return requestAnimationFrame(look);
      requestAnimationFrame(() => setTimeout(() => {
        post('paint');
        requestAnimationFrame(live);
      }));
    };
    // The frame with the page's own data: nothing is still only drawn (inert), and a signed-in
    // frame shows its page's content. A page without that frame is live at its first paint.
    const live = () => {
      const drawnOnly = document.querySelector('[inert]');
      const frame = document.querySelector('[data-app-shell]');
      if (drawnOnly || (frame && !document.querySelector('[data-page] > *'))) return requestAnimationFrame(live);
      requestAnimationFrame(() => setTimeout(() => {
        post('data');
        if (label === 'main') timeCalls().catch((e) => post('error ' + String(e)));
      }));
    };
    requestAnimationFrame(look);
  });
})();)JS";
  auto put = [&script](const std::string& key, const std::string& value) {
    script.replace(script.find(key), key.size(), value);
  };
  put("__LABEL__", "'" + label + "'");  // labels are our own plain words
  put("__BATCH__", std::to_string(batch));
  put("__BATCHES__", std::to_string(batches));
  put("__SIGNED_IN__", signed_in ? "true" : "false");
  put("__STORAGE_VIEWER__", storage_viewer ? "true" : "false");
  // The bench writes the JSON itself; JSON is a script literal.
  put("__AUTH__", auth.empty() ? "{ token: 'bench-token', user: { id: 'bench-user', email: 'bench@example.invalid' } }" : auth);
  put("__START_TIMER__", start_timer ? "true" : "false");
  return script;
}

// The probe as the bench asks for it: KAVRO_BENCH_BATCH calls a batch (1000 by
// default), a stored sign-in when KAVRO_BENCH_SIGNED_IN is set (the made-up
// one for "1", else the value is the stored JSON), only the floating window
// opened after the calls when KAVRO_BENCH_NO_STORAGE_VIEWER is set, and the
// timer started from the floating window when KAVRO_BENCH_START_TIMER is.
inline std::string bench_probe_script_from_env(const std::string& label) {
  const char* batch = g_getenv("KAVRO_BENCH_BATCH");
  const char* signed_in = g_getenv("KAVRO_BENCH_SIGNED_IN");
  const std::string auth = signed_in && std::string_view(signed_in) != "1" ? signed_in : "";
  return bench_probe_script(label, batch ? std::atoi(batch) : 1000, 5, signed_in != nullptr,
                            g_getenv("KAVRO_BENCH_NO_STORAGE_VIEWER") == nullptr, auth,
                            g_getenv("KAVRO_BENCH_START_TIMER") != nullptr);
}

// Appends "<label> <monotonic ns> <message>" to `file`.
inline void bench_note(const char* file, const std::string& label, JSCValue* message) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char* text = jsc_value_to_string(message);
  if (FILE* f = std::fopen(file, "a")) {
    std::fprintf(f, "%s %lld %s\n", label.c_str(), static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                 text ? text : "");
    std::fclose(f);
  }
  g_free(text);
}

}  // namespace kavro::shell::gtk
