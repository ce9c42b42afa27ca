// A store record read without a tree is written exactly as the tree writes
// it: whatever the fast reader takes and finds plausible, the strict reader
// takes too, and both give the same file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "lib/store/fast_json_parse.h"
#include "lib/store/local_store_file.h"
#include "lib/store/parsed_store_record.h"
#include "lib/store/store_file.h"
#include "lib/store/test_support.h"

namespace {

struct Folder {
  kavro::store::testing::TempDir tmp;
  kavro::store::testing::FaultFileSystem fs;
  Folder() { fs.skip_sync = true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavro::store;
  static Folder* folder = new Folder();  // one folder for the whole run
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parse = try_fast_parse_dom(text);
  if (!parse) return 0;
  auto parsed = read_parsed_store_record(parse->root);
  if (!parsed) return 0;
  const auto path = folder->tmp.path() / "sync-data-f.json";
  ParsedRecordWrite write(*parsed);
  auto written = write.write(folder->fs, path, 7, 11, nullptr);
  FUZZ_CHECK(written.has_value());
  if (!*written) return 0;
  auto doc = parse_json(text);
  FUZZ_CHECK(doc.has_value());
  LocalStoreFile record;
  FUZZ_CHECK(!take_store_record(**doc, {}, *doc, record));
  record.revision = 7;
  record.updated_at = 11;
  FUZZ_CHECK(testing::read_bytes(path) == serialize_store_file(record));
  return 0;
}
