/*
 * Turns the argument list into ServiceOptions in one pass, stopping at the first error. Each round
 * settles the two switches first, then splits a flag from its value and matches the name. The data
 * folder is filled in after the loop, so an explicit flag beats the environment.
 */
#include "service_flags.h"

#include <charconv>

namespace kavro::service {

const char* const kUsage =
    "usage: kavro_service [--port N] [--https-port N] [--host 127.0.0.1] [--data-dir DIR]\n"
    "                     [--web-dir DIR] [--cors-origin ORIGIN]... [--updates-dir DIR] [--test-hooks]\n";

namespace {

Result<int> read_port(const std::string& flag, const std::string& text) {
  int port = -1;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The whole text must be consumed: "80a" parses as 80 but stops at the "a". "70000" fits an int
  // and fails on the range, and empty text fails in from_chars. 0 passes and means any free port.
  if (ec != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
    return fail(flag + " needs a port number 0-65535, got '" + text + "'");
  return port;
}

}  // namespace

Result<ParsedFlags> parse_flags(const std::vector<std::string>& args, const std::string& env_data_home,
                                const std::string& home, const std::string& default_web_dir) {
  ParsedFlags out;
  out.options.web_dir = default_web_dir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Parsing goes on after the help flag, so a later bad argument still makes the call fail.
      out.help = true;
      continue;
    }
    if (a == "--test-hooks") {
      out.options.test_hooks = true;
      continue;
    }
    // Every other flag takes a value, as "--flag value" or "--flag=value".
    std::string flag = a, value;
    // Splits at the first equals sign, so a value may contain more of them.
    if (const auto eq = a.find('='); eq != std::string::npos && a.starts_with("--")) {
      flag = a.substr(0, eq);
      value = a.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // Steps over the value so that the next round does not read it as a flag.
      value = args[++i];
    } else {
      return fail("missing value for " + a);
    }
    if (flag == "--port") {
      auto p = read_port(flag, value);
      if (!p) return std::unexpected(p.error());
      out.options.port = *p;
    } else if (flag == "--https-port") {
      auto p = read_port(flag, value);
      if (!p) return std::unexpected(p.error());
      out.options.https_port = *p;
    } else if (flag == "--host") {
      out.options.host = value;
    } else if (flag == "--data-dir") {
      if (value.empty()) return fail("--data-dir needs a folder");
      out.options.data_dir = value;
    } else if (flag == "--web-dir") {
      out.options.web_dir = value;
    } else if (flag == "--updates-dir") {
      if (value.empty()) return fail("--updates-dir needs a folder");
      out.options.updates_dir = value;
    } else if (flag == "--cors-origin") {
      if (!value.starts_with("http://") && !value.starts_with("https://"))
        return fail("--cors-origin needs an origin such as http://127.0.0.1:5173, got '" + value + "'");
      // Repeating this flag adds an origin; for the other flags with a value, the last one wins.
      out.options.cors_origins.push_back(value);
    } else {
      return fail("unknown flag " + a);
    }
  }
  if (out.options.data_dir.empty()) {
    if (!env_data_home.empty()) out.options.data_dir = std::filesystem::path(env_data_home) / "kavro_service";
    else if (!home.empty()) out.options.data_dir = std::filesystem::path(home) / ".local/share/kavro_service";
    else return fail("no data folder: pass --data-dir or set XDG_DATA_HOME or HOME");
  }
  return out;
}

}  // namespace kavro::service
