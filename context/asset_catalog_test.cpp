/*
 * Tests the asset catalogue from its pure rules up to the embedded data. Tables cover how a
 * request becomes candidate keys and how a MIME type is chosen; further tests serve, look up and
 * decompress entries of the real catalogue. The last test walks the web build's folder and
 * compares it with the catalogue in both directions. It therefore needs that folder at run time,
 * in the same state as when the catalogue was generated.
 */
#include "context/asset_catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace kavro::context {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparison depends on.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(AssetServing, CandidateTable) {
  using V = std::vector<std::string>;
  struct Case {
    std::string_view request;
    V want;
  } cases[] = {
      {"", {"/index.html", "/index.html.html", "/index.html/index.html", "/index.html"}},
      {"/", {"/index.html", "/index.html.html", "/index.html/index.html", "/index.html"}},
      {"/app/records", {"/app/records", "/app/records.html", "/app/records/index.html", "/index.html"}},
      {"/app/records/", {"/app/records", "/app/records.html", "/app/records/index.html", "/index.html"}},
      {"/index", {"/index", "/index.html", "/index/index.html", "/index.html"}},
      {"/index.html?window=tray", {"/index.html", "/index.html.html", "/index.html/index.html", "/index.html"}},
      {"/index.html#top", {"/index.html", "/index.html.html", "/index.html/index.html", "/index.html"}},
      {"/fruit%20skins/a%2Fb.webp", {"/fruit skins/a/b.webp", "/fruit skins/a/b.webp.html",
                                     "/fruit skins/a/b.webp/index.html", "/index.html"}},
      {"/%E5%8D%A1.png", {"/卡.png", "/卡.png.html", "/卡.png/index.html", "/index.html"}},
      {"/bad%zz%4", {"/bad%zz%4", "/bad%zz%4.html", "/bad%zz%4/index.html", "/index.html"}},
  };
  // The order of the keys is compared too, since the first one that reads is served. In
  // "/bad%zz%4" neither "%" has two hex digits after it, so both stay.
  for (const auto& c : cases) EXPECT_EQ(asset_candidates(c.request), c.want) << c.request;
}

TEST(AssetServing, MimeTable) {
  struct Case {
    std::string_view key;
    std::string_view body;
    std::string_view mime;
  } cases[] = {
      {"/index.html", "<!doctype html>", "text/html"},
      {"/assets/index-x.js", "", "text/javascript"},
      {"/assets/index-x.css", "", "text/css"},
      {"/lottie/water_cup.json", "{}", "application/json"},
      {"/icons/a.svg", "", "image/svg+xml"},
      {"/fruits/a.WEBP", "", "image/webp"},
      {"/assets/digits.ttf", "", "font/ttf"},
      {"/assets/period.otf", "", "font/otf"},
      {"/noext", "\x89PNG\r\n\x1a\n....", "image/png"},
      {"/dir.v2/noext", "RIFF1234WEBPVP8 ", "image/webp"},
      {"/blob", "\x01\x02", "application/octet-stream"},
  };
  // The rows without an extension reach the check of the first bytes; "/blob" matches no signature
  // and gets the general type.
  for (const auto& c : cases) EXPECT_EQ(asset_mime_type(c.key, c.body), c.mime) << c.key;
}

TEST(AssetServing, RequestsAnsweredFromTheCatalogue) {
  struct Case {
    std::string_view request;
    std::string_view served_key;
  } cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/app/records", "/index.html"},
      {"/index", "/index.html"},
      {"/%69ndex.html", "/index.html"},        // decoded before the lookup
      {"/INDEX.HTML", "/index.html"},          // no case folding: only the last fallback answers
      {"/assets/no-such-file.js", "/index.html"},
      {"/index.html?window=tray", "/index.html"},
  };
  for (const auto& c : cases) {
    auto served = serve_asset(c.request);
    // Ends the test on a miss, before served is dereferenced.
    ASSERT_TRUE(served) << c.request;
    EXPECT_EQ(served->key, c.served_key) << c.request;
  }
  auto page = serve_asset("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->mime, "text/html");
  EXPECT_NE(page->body.find("<html lang=\"zh-CN\">"), std::string::npos);
  EXPECT_NE(page->body.find("<title>卡沃zu</title>"), std::string::npos);
  EXPECT_NE(page->body.find("id=\"app\""), std::string::npos);
}

// Case folding and slash handling are no part of the lookup: a trailing "/" is removed earlier, in
// asset_candidates, so here it makes a different key.
TEST(AssetServing, LookupIsExact) {
  EXPECT_TRUE(lookup_asset("/index.html"));
  EXPECT_FALSE(lookup_asset("/Index.html"));
  EXPECT_FALSE(lookup_asset("index.html"));
  EXPECT_FALSE(lookup_asset("/index.html/"));
  EXPECT_FALSE(lookup_asset(""));
}

TEST(AssetServing, UndecodableStreamsReadAsAbsent) {
  auto packed = lookup_asset("/index.html");
  ASSERT_TRUE(packed);
  EXPECT_TRUE(brotli_decompress(*packed));
  // Half a stream makes the decoder ask for input that is not there, which counts as failure.
  EXPECT_FALSE(brotli_decompress(packed->substr(0, packed->size() / 2)));  // truncated
  // The stream itself finishes, but two bytes are left over, and that alone refuses it.
  EXPECT_FALSE(brotli_decompress(std::string(*packed) + "xx"));            // trailing bytes
  EXPECT_FALSE(brotli_decompress("\xff\xff\xff\xff not brotli"));
}

// The build check: the catalogue holds exactly the files of the web build,
// byte for byte, and the page's script and stylesheet are among them.
TEST(AssetCatalogBuild, HoldsExactlyTheWebBuild) {
  const fs::path dist = KAVRO_WEB_DIST;
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dist)) {
    if (!e.is_regular_file()) continue;
    // Built the same way as in the generator: assets/a.js under the folder becomes "/assets/a.js".
    const std::string key = "/" + fs::relative(e.path(), dist).generic_string();
    files.insert(key);
    auto plain = read_asset(key);
    ASSERT_TRUE(plain) << key;
    EXPECT_EQ(*plain, slurp(e.path())) << key;
  }
  std::set<std::string> keys;
  // The views are copied into strings, so the set can be compared with the file names.
  for_each_asset([&](std::string_view key, std::string_view) { keys.emplace(key); });
  // Equality catches a file missing from the catalogue as well as an entry with no file.
  EXPECT_EQ(keys, files);
  // A set would hide a key stored twice; the entry count would not.
  EXPECT_EQ(asset_count(), files.size());

  // Kept in a named string because the match results hold iterators into it.
  const auto page = *read_asset("/index.html");
  static const std::regex script(R"re(<script type="module" crossorigin src="(/assets/[^"]+\.js)")re");
  static const std::regex style(R"re(<link rel="stylesheet" crossorigin href="(/assets/[^"]+\.css)")re");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(page, m, script)) << page;
  // The captured path starts with "/", as the keys do, so it can be looked up unchanged.
  EXPECT_TRUE(keys.contains(m[1].str())) << m[1];
  ASSERT_TRUE(std::regex_search(page, m, style)) << page;
  EXPECT_TRUE(keys.contains(m[1].str())) << m[1];
}

}  // namespace
}  // namespace kavro::context
