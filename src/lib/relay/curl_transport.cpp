/*
 * Sends one HTTP request through libcurl and follows its redirects hop by hop. A send creates its
 * own handle, sets the options that hold for all hops, then loops: work out the time left, build
 * the header lines, perform, and read the status and redirect target. Before the next hop it drops
 * the headers, method and body that must not travel further. Callbacks report back through a small
 * struct on the stack of the send, and failures say whether setup or sending went wrong.
 */
#include "lib/relay/curl_transport.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace kavro::relay {

namespace {

using Clock = std::chrono::steady_clock;

// Redirects are followed by hand so that every hop passes the same checks.
constexpr int kMaxRedirects = 10;

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct X509Deleter {
  void operator()(X509* x) const { X509_free(x); }
};
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;
using CertList = std::vector<std::unique_ptr<X509, X509Deleter>>;

TransportFailure build_failure(std::string cause) { return {TransportFailure::Stage::build, std::move(cause)}; }
TransportFailure send_failure(std::string cause) { return {TransportFailure::Stage::send, std::move(cause)}; }

// The one place where libcurl results become our cause texts.
std::string curl_cause(CURLcode code, const char* detail) {
  // The handle's error buffer is more specific than the generic text for the code, but libcurl may
  // leave it empty.
  if (detail != nullptr && detail[0] != '\0') return detail;
  return curl_easy_strerror(code);
}

void init_curl_once() {
  // Global setup must be finished before a handle is used; call_once makes concurrent first
  // senders wait for it.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The certificates of KAVRO_EXTRA_CA_FILE (local test runs), read anew for
// every client like the rest of its configuration.
std::expected<CertList, TransportFailure> load_extra_ca() {
  CertList certs;
  const char* path = std::getenv("KAVRO_EXTRA_CA_FILE");
  // An unset or empty variable means no extra certificates and is no error. Once a path is given,
  // a file that cannot be opened or holds no certificate fails the send.
  if (path == nullptr || path[0] == '\0') return certs;
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path, "rb"));
  if (!file) return std::unexpected(build_failure(std::string("cannot open KAVRO_EXTRA_CA_FILE ") + path));
  while (X509* cert = PEM_read_X509(file.get(), nullptr, nullptr, nullptr)) certs.emplace_back(cert);
  ERR_clear_error();  // the read loop always ends with a "no start line" error
  if (certs.empty()) {
    return std::unexpected(build_failure(std::string("no certificate in KAVRO_EXTRA_CA_FILE ") + path));
  }
  return certs;
}

// libcurl calls this with a fresh SSL context, so the extra certificates join the usual trust
// store instead of replacing it. The store takes its own reference to each one; the list keeps its
// own and must live as long as transfers can run.
CURLcode add_extra_ca(CURL*, void* ssl_ctx, void* userp) {
  const auto* certs = static_cast<const CertList*>(userp);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  for (const auto& cert : *certs) X509_STORE_add_cert(store, cert.get());
  ERR_clear_error();  // a certificate already in the store is not a problem
  return CURLE_OK;
}

// Shared by send() and the write callback. stopped_early tells a transfer cut short on purpose
// from a real write error.
struct Exchange {
  bool read_body = true;
  bool stopped_early = false;
  std::string body;
};

size_t on_body(char* data, size_t size, size_t count, void* userp) {
  auto* exchange = static_cast<Exchange*>(userp);
  if (!exchange->read_body) {
    // The status is all the caller wants: stop at the first body byte.
    exchange->stopped_early = true;
    // Taking fewer bytes than offered makes libcurl end the transfer with CURLE_WRITE_ERROR, which
    // send() accepts when stopped_early is set.
    return 0;
  }
  exchange->body.append(data, size * count);
  return size * count;
}

// Called by libcurl while an exchange runs: non-zero aborts it.
int on_progress(void* userp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // The abort makes curl_easy_perform() fail, so a stop request reaches the caller as a send
  // failure.
  return static_cast<const std::stop_token*>(userp)->stop_requested() ? 1 : 0;
}

struct Origin {
  std::string scheme, host, port;
};

std::optional<Origin> origin_of(const std::string& url) {
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  Origin origin;
  std::string* out[] = {&origin.scheme, &origin.host, &origin.port};
  CURLUPart parts[] = {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT};
  for (int i = 0; i < 3; ++i) {
    char* text = nullptr;
    if (curl_url_get(parsed.get(), parts[i], &text, CURLU_DEFAULT_PORT) != CURLUE_OK) return std::nullopt;
    *out[i] = text;
    curl_free(text);
  }
  return origin;
}

bool same_origin(const std::string& a, const std::string& b) {
  auto oa = origin_of(a);
  auto ob = origin_of(b);
  // A URL that cannot be parsed matches nothing, so in doubt the credentials are dropped.
  return oa && ob && equals_ignoring_ascii_case(oa->scheme, ob->scheme) && equals_ignoring_ascii_case(oa->host, ob->host) && oa->port == ob->port;
}

// Removed on a change of origin even when the header is not flagged as a credential.
bool is_sensitive_name(std::string_view name) {
  for (std::string_view s : {"authorization", "proxy-authorization", "cookie", "cookie2", "www-authenticate"}) {
    if (equals_ignoring_ascii_case(name, s)) return true;
  }
  return false;
}

// These describe the content, so they go when a redirect drops the body.
bool is_content_header(std::string_view name) {
  for (std::string_view s : {"content-type", "content-length", "content-encoding", "transfer-encoding"}) {
    if (equals_ignoring_ascii_case(name, s)) return true;
  }
  return false;
}

bool has_header(const std::vector<HttpHeader>& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [name](const HttpHeader& h) { return equals_ignoring_ascii_case(h.name, name); });
}

SlistPtr header_list(const std::vector<HttpHeader>& headers, bool with_body) {
  curl_slist* list = nullptr;
  auto append = [&list](const std::string& line) {
    // On failure libcurl returns null and leaves the old list intact; `list` still points to it,
    // so the catch block can free it.
    curl_slist* next = curl_slist_append(list, line.c_str());
    if (next == nullptr) throw std::bad_alloc();
    list = next;
  };
  try {
    for (const auto& h : headers) {
      // "Name:" would make libcurl drop the header; "Name;" sends it empty.
      append(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
    }
    append("Expect:");  // no 100-continue round trip before the body
    // libcurl would label content "application/x-www-form-urlencoded" by itself.
    if (with_body && !has_header(headers, "Content-Type")) append("Content-Type:");
  } catch (...) {
    curl_slist_free_all(list);
    throw;
  }
  return SlistPtr(list);
}

// Remembers the first option that failed and skips the rest, so one check of code() after a run of
// set() calls is enough. Values go to a variadic function without conversion, so callers must pass
// the exact type: 1L for long options, curl_off_t for large sizes.
class EasyRequest {
 public:
  EasyRequest(CURL* curl, char* errbuf) : curl_(curl), errbuf_(errbuf) {}

  template <class T>
  void set(CURLoption option, T value) {
    if (code_ != CURLE_OK) return;
    code_ = curl_easy_setopt(curl_, option, value);
  }
  CURLcode code() const { return code_; }
  std::string cause() const { return curl_cause(code_, errbuf_); }

 private:
  CURL* curl_;
  char* errbuf_;
  CURLcode code_ = CURLE_OK;
};

}  // namespace

TransportResult CurlTransport::send(const HttpRequest& request) {
  // Comes first because names and values are later joined into raw header lines, where a line
  // break would start another header.
  if (auto bad = find_invalid_header(request.headers)) return std::unexpected(send_failure(*bad));
  init_curl_once();
  auto certs = load_extra_ca();
  if (!certs) return std::unexpected(certs.error());

  EasyPtr curl(curl_easy_init());
  if (!curl) return std::unexpected(build_failure("curl_easy_init failed"));
  char errbuf[CURL_ERROR_SIZE] = {};
  Exchange exchange;
  exchange.read_body = request.read_body;

  EasyRequest setup(curl.get(), errbuf);
  const char* protocols = request.https_only ? "https" : "http,https";
  // Keeps libcurl from using signals for its timeouts, which does not go well with several
  // threads.
  setup.set(CURLOPT_NOSIGNAL, 1L);
  setup.set(CURLOPT_ERRORBUFFER, errbuf);
  // Stays set on the handle for later hops, so an https_only request cannot be redirected to plain
  // http.
  setup.set(CURLOPT_PROTOCOLS_STR, protocols);
  setup.set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  setup.set(CURLOPT_FOLLOWLOCATION, 0L);
  setup.set(CURLOPT_SSL_VERIFYPEER, 1L);
  setup.set(CURLOPT_SSL_VERIFYHOST, 2L);
  setup.set(CURLOPT_WRITEFUNCTION, on_body);
  setup.set(CURLOPT_WRITEDATA, &exchange);
  if (request.stop.stop_possible()) {
    // Progress calls are off by default; without this the stop callback would not run.
    setup.set(CURLOPT_NOPROGRESS, 0L);
    setup.set(CURLOPT_XFERINFOFUNCTION, on_progress);
    setup.set(CURLOPT_XFERINFODATA, const_cast<std::stop_token*>(&request.stop));
  }
  if (!certs->empty()) {
    setup.set(CURLOPT_SSL_CTX_FUNCTION, add_extra_ca);
    setup.set(CURLOPT_SSL_CTX_DATA, static_cast<void*>(&*certs));
  }
  if (setup.code() != CURLE_OK) return std::unexpected(build_failure(setup.cause()));

  // One deadline for the whole chain: with a timeout of 60000 ms and 45000 ms spent on the first
  // hop, the second gets at most 15000 ms.
  const auto deadline = Clock::now() + request.timeout;
  std::string url = request.url;
  std::string method = request.method;
  const std::string* body = request.body ? &*request.body : nullptr;  // an upload may be large: no copy
  std::vector<HttpHeader> headers = request.headers;

  for (int hop = 0;; ++hop) {
    auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Zero must not reach CURLOPT_TIMEOUT_MS, where it means no limit.
    if (remaining.count() <= 0) {
      return std::unexpected(send_failure("Operation timed out after " + std::to_string(request.timeout.count()) +
                                          " milliseconds"));
    }
    // libcurl does not copy the list, so it has to live until the transfer is done. It is rebuilt
    // per hop because a redirect may have removed headers.
    SlistPtr header_lines = header_list(headers, body != nullptr);
    // Keeps the content and flags of a redirect response out of the final result.
    exchange.body.clear();
    exchange.stopped_early = false;
    errbuf[0] = '\0';

    EasyRequest hop_setup(curl.get(), errbuf);
    hop_setup.set(CURLOPT_URL, url.c_str());
    hop_setup.set(CURLOPT_TIMEOUT_MS, static_cast<long>(remaining.count()));
    if (body) {
      // The explicit size lets the body contain NUL bytes. POSTFIELDS keeps only the pointer, so
      // the request must outlive the transfer.
      hop_setup.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
      hop_setup.set(CURLOPT_POSTFIELDS, body->data());
    } else {
      // The handle is reused, so after a hop with a body this switches it back from POST.
      hop_setup.set(CURLOPT_HTTPGET, 1L);
    }
    // Replaces only the verb: a PUT with a body goes out through the POST options above but under
    // its own name.
    hop_setup.set(CURLOPT_CUSTOMREQUEST, method.c_str());
    hop_setup.set(CURLOPT_HTTPHEADER, header_lines.get());
    if (hop_setup.code() != CURLE_OK) return std::unexpected(send_failure(hop_setup.cause()));

    CURLcode rc = curl_easy_perform(curl.get());
    if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && exchange.stopped_early)) {
      return std::unexpected(send_failure(curl_cause(rc, errbuf)));
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &location);
    const bool redirect = (status == 301 || status == 302 || status == 303 || status == 307 || status == 308);
    // A redirect status without a target is handed back as an ordinary response.
    if (!redirect || location == nullptr) return HttpResponse{static_cast<int>(status), std::move(exchange.body)};

    // hop starts at 0, so ten redirects are followed with up to eleven requests; a further
    // redirect fails.
    if (hop == kMaxRedirects) return std::unexpected(send_failure(curl_easy_strerror(CURLE_TOO_MANY_REDIRECTS)));
    // The target belongs to the handle and may change with the next transfer, so it is copied.
    std::string next = location;
    // Compared with the hop just made, not the first URL. Headers removed here stay removed, even
    // if a later redirect leads back to the first origin.
    if (!same_origin(url, next)) {
      std::erase_if(headers, [](const HttpHeader& h) { return h.credential || is_sensitive_name(h.name); });
    }
    // 307 and 308 keep method and body, so an upload is sent again in full to the new URL.
    if (status != 307 && status != 308) {
      // As browsers do: 301, 302 and 303 continue as a GET without content.
      method = "GET";
      body = nullptr;
      std::erase_if(headers, [](const HttpHeader& h) { return is_content_header(h.name); });
    }
    url = std::move(next);
  }
}

HttpTransport& curl_transport() {
  // Created on first use, which the language makes thread-safe, and shared by all callers.
  static CurlTransport transport;
  return transport;
}

}  // namespace kavro::relay
