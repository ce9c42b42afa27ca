// The storage commands on any argument text, against a real folder: a
// command never crashes, and whatever a writing command acknowledged loads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "lib/core/command.h"
#include "lib/store/storage_commands.h"
#include "lib/store/storage_lock.h"
#include "lib/store/store_file.h"
#include "lib/store/test_support.h"

namespace {

using kavro::store::StorageCommand;

struct Folder {
  kavro::store::testing::TempDir tmp;
  kavro::store::testing::FaultFileSystem fs;
  kavro::store::RevisionCache cache;
  Folder() { fs.skip_sync = true; }
};

// The first input byte picks an entry by position, so reordering or adding entries changes which
// command a saved case runs.
constexpr StorageCommand kCommands[] = {StorageCommand::LoadState,    StorageCommand::SaveState,
                                        StorageCommand::LoadSnapshot, StorageCommand::SaveSnapshot,
                                        StorageCommand::QueueMutation, StorageCommand::LoadOutbox,
                                        StorageCommand::ClearOutbox};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Never freed or emptied: files and cached revisions carry over from one input to the next, so a
  // command may meet what earlier inputs stored. The lock, in contrast, is new on each call.
  static Folder* folder = new Folder();  // one folder for the whole run
  kavro::store::StorageLock lock;
  kavro::store::StoreEnv env{folder->fs, lock, folder->cache, folder->tmp.path() / "data"};
  // With seven commands, a first byte of 9 gives 9 % 7 = 2, LoadSnapshot; the remaining bytes are
  // the argument text, which may be empty.
  const StorageCommand command = kCommands[data[0] % std::size(kCommands)];
  const std::string_view args(reinterpret_cast<const char*>(data + 1), size - 1);
  const kavro::CommandReply reply = kavro::store::run_storage_command(command, env, args);
  const bool writes = command == StorageCommand::SaveState || command == StorageCommand::SaveSnapshot ||
                      command == StorageCommand::QueueMutation || command == StorageCommand::ClearOutbox;
  // Loading commands, refused commands and a reply of `false` end here, before the files are read
  // back.
  if (!writes || !reply.ok || reply.json == "false") return 0;
  // Every file the command may have written loads again.
  std::error_code ec;
  // With `ec`, a data folder that can't be opened gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(env.data_dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    auto read = kavro::store::read_store_file(folder->fs, entry.path());
    // FUZZ_CHECK prints only its condition, so the file and the reader's error are printed before
    // it aborts.
    if (!read) std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), read.error().message.c_str());
    FUZZ_CHECK(read.has_value());
  }
  return 0;
}
