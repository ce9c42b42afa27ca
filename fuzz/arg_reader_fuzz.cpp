// The IPC argument reader on any text: it answers a value or an error, and
// what it answers as a record is an object every reader accepts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "lib/dispatch/arg_reader.h"
#include "lib/store/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto view = kavro::args::ArgsView::scan("storage_save_state", "input", text);
  if (!view) return 0;
  (void)view->optional_string("userId");
  (void)view->required_array("input");
  auto record = view->required_record("input", "StorageStateRequest");
  if (!record) return 0;
  static constexpr std::string_view kFields[] = {"userId", "state", "expectedRevision"};
  auto object = kavro::args::record_as_object(*record, "StorageStateRequest", kFields);
  if (object && kavro::store::is_valid_utf8(*object)) {
    // The scanner took it as JSON; so must the strict reader, which alone
    // also refuses numbers beyond double.
    auto parsed = kavro::store::parse_json(*object);
    FUZZ_CHECK(parsed || parsed.error().message.starts_with("Number too big"));
  }
  return 0;
}
