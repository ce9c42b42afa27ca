// Build-time generator of the embedded asset catalogue: compresses every file
// of the web build with brotli into one blob and writes a perfect-hash table
// of (key, offset, size) as C++ source. Fails when the page names a script or
// stylesheet that the build does not hold.
//
//   gen_catalog <dist-dir> <out-blob> <out-table.inc> <out-keys.txt>
#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "context/catalog_hash.h"

namespace fs = std::filesystem;
using kavro::context::catalog_hash;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + p.string());
  return ss.str();
}

std::string compress(const std::string& plain, const std::string& key) {
  // Text compresses well and is read on every load; images gain little from
  // the slowest levels, so they get a cheaper one to keep builds quick.
  const bool text = key.ends_with(".html") || key.ends_with(".js") || key.ends_with(".css") ||
                    key.ends_with(".json") || key.ends_with(".svg");
  const int quality = text ? 11 : 5;
  size_t out_size = BrotliEncoderMaxCompressedSize(plain.size());
  if (out_size == 0) out_size = plain.size() + 1024;
  std::string out(out_size, '\0');
  if (!BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                             reinterpret_cast<const uint8_t*>(plain.data()), &out_size,
                             reinterpret_cast<uint8_t*>(out.data())))
    throw std::runtime_error("brotli failed for " + key);
  out.resize(out_size);
  return out;
}

std::string c_literal(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

// Every "/assets/..." script and stylesheet that the page links must be present.
void check_page_references(const std::set<std::string>& keys, const std::string& page) {
  static const std::regex ref(R"re(<(?:script|link)\b[^>]*?(?:src|href)="([^"]+)")re");
  int found = 0;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), ref); it != std::sregex_iterator(); ++it) {
    std::string target = (*it)[1];
    if (target.starts_with("http:") || target.starts_with("https:") || target.starts_with("data:")) continue;
    if (!target.starts_with("/")) target = "/" + target;
    if (!keys.contains(target)) throw std::runtime_error("/index.html names " + target + ", which the build lacks");
    ++found;
  }
  if (found < 2) throw std::runtime_error("/index.html names no script and stylesheet");
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 5) {
    std::cerr << "usage: gen_catalog <dist-dir> <out-blob> <out-table.inc> <out-keys.txt>\n";
    return 2;
  }
  const fs::path dist = argv[1];
  std::vector<std::pair<std::string, fs::path>> files;
  for (const auto& e : fs::recursive_directory_iterator(dist)) {
    if (!e.is_regular_file()) continue;
    std::string key = "/" + fs::relative(e.path(), dist).generic_string();
    files.emplace_back(key, e.path());
  }
  std::sort(files.begin(), files.end());
  std::set<std::string> keys;
  for (const auto& f : files) keys.insert(f.first);
  if (!keys.contains("/index.html")) throw std::runtime_error("the web build has no /index.html");
  check_page_references(keys, read_file(dist / "index.html"));

  struct Item {
    std::string key;
    uint64_t offset;
    uint64_t size;
  };
  std::vector<Item> items;
  std::ofstream blob(argv[2], std::ios::binary | std::ios::trunc);
  uint64_t offset = 0;
  for (const auto& [key, path] : files) {
    std::string packed = compress(read_file(path), key);
    blob.write(packed.data(), static_cast<std::streamsize>(packed.size()));
    items.push_back({key, offset, packed.size()});
    offset += packed.size();
  }
  blob.close();
  if (!blob) throw std::runtime_error("cannot write the blob");

  // Hash and displace: each bucket of keys gets the first seed that places
  // all its keys in free slots; buckets with most keys are placed first.
  const size_t n = items.size();
  const size_t slots = n;
  const size_t buckets = std::max<size_t>(1, n / 5);
  std::vector<std::vector<size_t>> bucket_items(buckets);
  for (size_t i = 0; i < n; ++i) bucket_items[catalog_hash(items[i].key, 0) % buckets].push_back(i);
  std::vector<size_t> order(buckets);
  for (size_t b = 0; b < buckets; ++b) order[b] = b;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return bucket_items[a].size() > bucket_items[b].size(); });
  std::vector<uint32_t> displacement(buckets, 0);
  std::vector<long> slot_item(slots, -1);
  for (size_t b : order) {
    if (bucket_items[b].empty()) continue;
    for (uint32_t d = 1;; ++d) {
      if (d == 0) throw std::runtime_error("no displacement found");
      std::vector<size_t> taken;
      bool ok = true;
      for (size_t i : bucket_items[b]) {
        size_t s = catalog_hash(items[i].key, d) % slots;
        if (slot_item[s] != -1 || std::find(taken.begin(), taken.end(), s) != taken.end()) {
          ok = false;
          break;
        }
        taken.push_back(s);
      }
      if (!ok) continue;
      for (size_t k = 0; k < taken.size(); ++k) slot_item[taken[k]] = static_cast<long>(bucket_items[b][k]);
      displacement[b] = d;
      break;
    }
  }

  std::ofstream table(argv[3], std::ios::trunc);
  table << "// Generated by gen_catalog from the web build; do not edit.\n";
  table << "constexpr std::size_t kEntryCount = " << n << ";\n";
  table << "constexpr std::size_t kBucketCount = " << buckets << ";\n";
  table << "constexpr std::uint32_t kDisplacements[" << buckets << "] = {";
  for (size_t b = 0; b < buckets; ++b) table << (b ? "," : "") << displacement[b];
  table << "};\n";
  table << "constexpr CatalogEntry kSlots[" << std::max<size_t>(1, slots) << "] = {\n";
  if (slots == 0) table << "  {nullptr, 0, 0, 0},\n";
  for (size_t s = 0; s < slots; ++s) {
    const auto& it = items[static_cast<size_t>(slot_item[s])];
    table << "  {" << c_literal(it.key) << ", " << it.key.size() << ", " << it.offset << "u, " << it.size << "u},\n";
  }
  table << "};\n";
  table.close();

  std::ofstream list(argv[4], std::ios::trunc);
  for (const auto& it : items) list << it.key << "\n";
  if (!table || !list) throw std::runtime_error("cannot write the table");
  std::cout << "asset catalogue: " << n << " entries, " << offset << " bytes stored\n";
  return 0;
} catch (const std::exception& e) {
  std::cerr << "gen_catalog: " << e.what() << "\n";
  return 1;
}
