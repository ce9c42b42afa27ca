/*
 * Runs the GTK shell: one Impl owns the GtkApplication, the WebKit context and the windows, and
 * serves as host to each window. run starts the main loop; the first activation builds the context
 * and then calls on_ready, and create_window fails until that context exists. Later activations go
 * to on_second_instance. Pages load through on_scheme and commands arrive through invoke; both
 * turn a throwing callback into an error answer, because C++ exceptions must not cross GTK's C
 * frames. exit records the code that run returns.
 */
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "shell/framed_pages.h"
#include "shell/gtk/gtk_shell.h"
#include "shell/gtk/gtk_window.h"

namespace kavro::shell::gtk {

// Its address is handed to GLib as signal and scheme data and to the windows as their host, so it
// must stay in place for as long as they can call back. GtkShellApp keeps it behind a unique_ptr.
struct GtkShellApp::Impl final : WindowHost {
  GtkShellApp& self;
  Options options;
  GtkApplication* application = nullptr;
  WebKitWebContext* context = nullptr;
  // Unique pointers keep each window's address fixed while the vector grows, which the raw
  // pointers given out by create_window and find_window depend on.
  std::vector<std::unique_ptr<GtkShellWindow>> windows;
  WindowEventHandler handler;
  // Set by the first activation. It tells a later activation from the first, and tells run whether
  // exit_code means anything.
  bool started = false;
  // Records that one application hold is outstanding, so that repeated exits release it once.
  bool held = false;
  bool restart = false;
  int exit_code = 0;

  Impl(GtkShellApp& app, Options opts) : self(app), options(std::move(opts)) {}

  // Windows go first because they were built on the context. Left to member destruction, they
  // would outlive the context reference released here.
  ~Impl() override {
    windows.clear();
    if (context) g_object_unref(context);
    if (application) g_object_unref(application);
  }

  bool developer_tools = false;

  // Without a handler, or when it throws, the answer is Allow, so a broken handler cannot keep a
  // window from closing.
  CloseDecision window_event(GtkShellWindow& window, const WindowEvent& event) override {
    if (!handler) return CloseDecision::Allow;
    try {
      return handler(window, event);
    } catch (...) {  // nothing may unwind through GTK
      return CloseDecision::Allow;
    }
  }

  bool developer_tools_allowed() const override { return developer_tools; }
  bool may_frame(std::string_view uri) const override { return is_framed_page(options.framed_pages, uri); }

  void window_destroyed(GtkShellWindow& window) override {
    auto it = std::ranges::find_if(windows, [&](const auto& w) { return w.get() == &window; });
    // A window no longer in the list is ignored, so a repeated notice cannot schedule a second
    // delete.
    if (it == windows.end()) return;
    // Deleted from an idle: callers up the stack may still hold the window.
    auto* doomed = it->release();
    windows.erase(it);
    g_idle_add_full(
        G_PRIORITY_DEFAULT, [](gpointer p) -> gboolean {
          delete static_cast<GtkShellWindow*>(p);
          return G_SOURCE_REMOVE;
        },
        doomed, nullptr);
    // Under automation the driver ends a session by closing its views.
    if (options.automation && windows.empty()) self.exit(0);
  }

  // A missing or throwing handler still gets the page an answer, so its call does not hang.
  // resolve is passed on as a copy, which keeps it usable in the catch blocks.
  void invoke(GtkShellWindow& caller, std::string_view name, std::string args_json,
              std::function<void(CommandReply)> resolve) override {
    if (!options.invoke) {
      resolve(CommandReply::failure("no command handler"));
      return;
    }
    try {
      options.invoke(caller, true, name, std::move(args_json), resolve);
    } catch (const std::exception& e) {
      resolve(CommandReply::failure(std::string("命令执行失败: ") + e.what()));
    } catch (...) {
      resolve(CommandReply::failure("命令执行失败"));
    }
  }

  void create_context() {
    std::string data = options.web_data_dir.string();
    std::string cache = (options.web_data_dir / "cache").string();
    // Mode 0700 keeps a newly made data folder to the current user; a folder that already exists
    // keeps its mode.
    g_mkdir_with_parents(data.c_str(), 0700);
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    context = webkit_web_context_new_with_website_data_manager(manager);
    // The context holds its own reference to the manager, so ours is dropped here.
    g_object_unref(manager);
    load_web_extension();
    webkit_web_context_register_uri_scheme(context, "kavro", on_scheme, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "kavro");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "kavro");
    trust_extra_certificates();
    if (options.automation) {
      webkit_web_context_set_automation_allowed(context, TRUE);
      g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), this);
    }
  }

  // Local test runs: the local service's object store answers with its own self-signed
  // certificate, which the relays trust through KAVRO_EXTRA_CA_FILE. The page loads the
  // pictures it stores, so the same certificates are accepted for loopback hosts only.
  void trust_extra_certificates() {
    // Unset and empty both mean that no extra certificates are wanted.
    const char* path = std::getenv("KAVRO_EXTRA_CA_FILE");
    if (!path || !*path) return;
    GError* error = nullptr;
    GList* certificates = g_tls_certificate_list_new_from_file(path, &error);
    if (error) {
      std::fprintf(stderr, "warning: KAVRO_EXTRA_CA_FILE not loaded for pictures: %s\n", error->message);
      g_error_free(error);
      return;
    }
    for (GList* item = certificates; item; item = item->next) {
      for (const char* host : {"127.0.0.1", "localhost"})
        webkit_web_context_allow_tls_certificate_for_host(context, G_TLS_CERTIFICATE(item->data), host);
    }
    g_list_free_full(certificates, g_object_unref);
  }

  // Must run before the first view starts a web process.
  void load_web_extension() {
    std::filesystem::path dir;
    if (options.web_extensions_dir) {
      dir = *options.web_extensions_dir;
    } else {
      // The default folder sits beside the running program: a binary at /opt/app/bin/x gives
      // /opt/app/bin/kavro-webext. If the link cannot be read, dir stays empty and the warning
      // below follows.
      std::error_code error;
      auto program = std::filesystem::read_symlink("/proc/self/exe", error);
      if (!error) dir = program.parent_path() / "kavro-webext";
    }
    // A missing library is not an error: the context is left without an extension folder and calls
    // use the message path.
    if (dir.empty() || !std::filesystem::is_regular_file(dir / "libkavro_webext.so")) {
      std::fprintf(stderr, "warning: kavro web extension not found in %s; large IPC calls take the slower path\n",
                   dir.empty() ? "(unknown folder)" : dir.c_str());
      return;
    }
    webkit_web_context_set_web_extensions_directory(context, dir.c_str());
    GVariantBuilder data;
    g_variant_builder_init(&data, G_VARIANT_TYPE_VARDICT);
    // Tells the extension the local origin when it is initialized in a web process.
    g_variant_builder_add(&data, "{sv}", "origin", g_variant_new_string(kLocalOrigin));
    webkit_web_context_set_web_extensions_initialization_user_data(context, g_variant_builder_end(&data));
  }

  static void finish_bytes(WebKitURISchemeRequest* request, std::string body, const char* mime) {
    // The body lives on the heap because WebKit may read the stream after this function returns.
    // GBytes points into the string without copying and deletes it when its last reference goes,
    // which is why all three objects can be released below.
    auto* owned = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                               [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_content_type(response, mime);
    webkit_uri_scheme_response_set_status(response, 200, nullptr);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  static void finish_refused(WebKitURISchemeRequest* request, const char* why) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, why);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
  }

  // POST kavro://localhost/__kavro_ipc__/upload from a view's bridge: keeps
  // the body for the message that follows and answers its id.
  void upload(WebKitURISchemeRequest* request) {
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    GtkShellWindow* window = nullptr;
    // Finds which window owns the requesting view, since the secret is checked against that window
    // and the upload is stored with it.
    for (auto& w : windows)
      if (w->view() == view) window = w.get();
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    const char* secret = headers ? soup_message_headers_get_one(headers, "X-Kavro-Secret") : nullptr;
    if (!window || !method || std::strcmp(method, "POST") != 0 || !secret || !window->trusts(secret))
      return finish_refused(request, "IPC refused");
    // Reached only after every check has passed, so a refused request never has its body read.
    // Without a body, an empty upload is stored.
    GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
    std::string data;
    if (body) {
      std::vector<char> chunk(1 << 20);
      // A read shorter than the chunk marks the end. A body of 2.5 MiB takes three reads; one of
      // exactly 2 MiB also takes three, the last returning nothing.
      for (;;) {
        gsize got = 0;
        if (!g_input_stream_read_all(body, chunk.data(), chunk.size(), &got, nullptr, nullptr)) break;
        data.append(chunk.data(), got);
        if (got < chunk.size()) break;
      }
      g_object_unref(body);
    }
    finish_bytes(request, window->add_upload(std::move(data)), "text/plain");
  }

  // The upload address is matched whole and first, so it does not reach the assets callback.
  // Everything else is an asset lookup, answered with the body or with a not-found error.
  static void on_scheme(WebKitURISchemeRequest* request, gpointer data) {
    try {
      auto* impl = static_cast<Impl*>(data);
      std::string_view uri = webkit_uri_scheme_request_get_uri(request);
      if (uri == "kavro://localhost/__kavro_ipc__/upload") return impl->upload(request);
      constexpr std::string_view origin = "kavro://localhost";
      std::optional<AssetResponse> asset;
      if (uri.starts_with(origin) && (uri.size() == origin.size() || uri[origin.size()] == '/' ||
                                      uri[origin.size()] == '?' || uri[origin.size()] == '#')) {
        std::string_view rest = uri.substr(origin.size());
        std::string path = rest.starts_with('/') ? std::string(rest) : std::string("/").append(rest);
        // An exception from the callback counts as an asset not found, while one from elsewhere in
        // this function is answered as an internal error.
        try {
          if (impl->options.assets) asset = impl->options.assets(path);
        } catch (...) {
          asset.reset();
        }
      }
      if (!asset) {
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %.*s", static_cast<int>(uri.size()),
                                    uri.data());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
      }
      finish_bytes(request, std::move(asset->body), asset->mime.c_str());
    } catch (...) {  // nothing may unwind into GTK
      finish_refused(request, "internal error");
    }
  }

  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, impl->options.program_name.c_str());
    // Parts the version string lacks stay 0, so 1.2 is reported as 1.2.0.
    guint64 parts[3] = {0, 0, 0};
    std::sscanf(impl->options.version.c_str(), "%lu.%lu.%lu", &parts[0], &parts[1], &parts[2]);
    webkit_application_info_set_version(info, parts[0], parts[1], parts[2]);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), impl);
  }

  // The driver asks for a browsing context: hand over "main", else any window.
  static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
    auto* impl = static_cast<Impl*>(data);
    GtkShellWindow* pick = nullptr;
    for (auto& w : impl->windows)
      if (w->label() == "main") pick = w.get();
    if (!pick && !impl->windows.empty()) pick = impl->windows.front().get();
    return pick ? pick->view() : nullptr;
  }

  // Runs once for the launch itself and again whenever another launch of the same application id
  // is forwarded to this process.
  static void on_activate(GApplication*, gpointer data) {
    try {
      auto* impl = static_cast<Impl*>(data);
      if (impl->started) {
        try {
          if (impl->options.on_second_instance) impl->options.on_second_instance(impl->self);
        } catch (...) {
        }
        return;
      }
      // Set before any step that can fail, so that run returns the exit code of a failed start
      // rather than GLib's status.
      impl->started = true;
      // Keeps the main loop alive while no window is open; exit gives the hold back.
      g_application_hold(G_APPLICATION(impl->application));
      impl->held = true;
      // Must come before on_ready, which usually creates windows and would be refused without a
      // context.
      impl->create_context();
      if (!impl->options.window_icon_png.empty()) set_default_window_icon(impl->options.window_icon_png);
      Result<void> ready;
      try {
        ready = impl->options.on_ready ? impl->options.on_ready(impl->self) : Result<void>{};
      } catch (const std::exception& e) {
        ready = fail(e.what());
      }
      // A returned error and a thrown std::exception both end here with a message and exit code 1.
      // Other exceptions reach the outer catch, which exits with 1 and no message.
      if (!ready) {
        std::fprintf(stderr, "error while running kavro_time: %s\n", ready.error().message.c_str());
        impl->self.exit(1);
      }
    } catch (...) {  // nothing may unwind into GTK
      static_cast<Impl*>(data)->self.exit(1);
    }
  }
};

GtkShellApp::GtkShellApp(Options options) : impl_(std::make_unique<Impl>(*this, std::move(options))) {}

GtkShellApp::~GtkShellApp() = default;

int GtkShellApp::run(int argc, char** argv) {
  // Large IPC calls allocate and free buffers of the record's size several
  // times per call; kept in the heap instead of mmap'd afresh each time they
  // skip the page faults that cost more than the copies themselves. At most
  // 128 MiB of free heap stays with the process.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  impl_->application = gtk_application_new(impl_->options.app_id.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  g_signal_connect(impl_->application, "activate", G_CALLBACK(Impl::on_activate), impl_.get());
  int status = g_application_run(G_APPLICATION(impl_->application), argc, argv);
  // Windows are destroyed while the application and context still exist, without waiting for the
  // destructor.
  impl_->windows.clear();
  // If the launch was handed to an instance already running, activation happened over there and
  // started is still false here, so GLib's own status is returned.
  return impl_->started ? impl_->exit_code : status;
}

bool GtkShellApp::restart_requested() const { return impl_->restart; }

// Checks come before anything is built, so a refused request leaves no trace. The returned pointer
// belongs to the app and is valid until the window is destroyed.
Result<Window*> GtkShellApp::create_window(const WindowSpec& window_spec) {
  if (window_spec.label.empty()) return fail("window label is empty");
  if (find_window(window_spec.label)) return fail("a window labelled " + window_spec.label + " already exists");
  if (window_spec.size.width <= 0 || window_spec.size.height <= 0) return fail("window size must be above 0");
  if (!impl_->context) return fail("the application is not running");
  // A view created with a related view shares its web process. The first window without a process
  // of its own is chosen; if there is none, or the new window wants its own, this stays null.
  WebKitWebView* related = nullptr;
  if (!window_spec.own_web_process)
    for (const auto& w : impl_->windows)
      if (!w->own_web_process()) {
        related = w->view();
        break;
      }
  impl_->windows.push_back(
      std::make_unique<GtkShellWindow>(*impl_, window_spec, impl_->context, impl_->options.automation, related));
  return impl_->windows.back().get();
}

Window* GtkShellApp::find_window(std::string_view label) {
  for (auto& w : impl_->windows)
    if (w->label() == label) return w.get();
  return nullptr;
}

// Returns a snapshot, so a caller may close windows while looping over it. Their deletion waits
// for an idle callback, which keeps the pointers valid until control returns to the main loop.
std::vector<Window*> GtkShellApp::windows() {
  std::vector<Window*> out;
  for (auto& w : impl_->windows) out.push_back(w.get());
  return out;
}

void GtkShellApp::emit(std::string_view event, std::string_view payload_json) {
  for (auto* w : windows()) w->deliver_event(event, payload_json);
}

std::optional<Monitor> GtkShellApp::primary_monitor() const {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // Some displays name no primary monitor; the first one then stands in, and with no monitors at
  // all the result is empty.
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return std::nullopt;
  return describe_monitor(monitor);
}

// May be called more than once, and the last code wins. Before run has made the application it
// only records the code.
void GtkShellApp::exit(int code) {
  impl_->exit_code = code;
  if (!impl_->application) return;
  if (impl_->held) {
    impl_->held = false;
    g_application_release(G_APPLICATION(impl_->application));
  }
  g_application_quit(G_APPLICATION(impl_->application));
}

// Starts nothing itself: it leaves a flag for restart_requested, to be read after run has
// returned.
void GtkShellApp::restart() {
  impl_->restart = true;
  exit(0);
}

// Can be called from other threads, in which case the task is queued for the main loop. On the
// thread that is running the loop, GLib calls it directly, so it may finish before post returns.
void GtkShellApp::post(std::function<void()> task) {
  // Heap storage lets the task outlive this call; the destroy callback frees it after it has run,
  // even if it threw.
  auto* owned = new std::function<void()>(std::move(task));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer p) -> gboolean {
        try {
          (*static_cast<std::function<void()>*>(p))();
        } catch (...) {  // nothing may unwind through the main loop
        }
        return G_SOURCE_REMOVE;
      },
      owned, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

void GtkShellApp::set_window_event_handler(WindowEventHandler handler) { impl_->handler = std::move(handler); }

// Covers both kinds of window: the flag answers those that ask later through the host, and the
// loop switches on those already open.
void GtkShellApp::allow_developer_tools() {
  impl_->developer_tools = true;
  for (auto& w : impl_->windows) w->enable_developer_tools();
}

bool GtkShellApp::developer_tools_allowed() const { return impl_->developer_tools; }

}  // namespace kavro::shell::gtk
