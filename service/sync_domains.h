// The sync domains, their collections and wire keys. A wire key is unique only
// within its domain, so storage is keyed by collection. Constant data; any thread.
#pragma once

#include <string_view>
#include <vector>

namespace kavro::service {

struct SyncCollection {
  std::string_view collection;  // storage key, e.g. "ledger_records"
  std::string_view wire_key;    // key in upload and download bodies, e.g. "records"
};

struct SyncDomain {
  std::string_view name;
  std::vector<SyncCollection> collections;
};

// All 14 domains in upload and download order (rewards included).
const std::vector<SyncDomain>& sync_domains();
// nullptr when the name is no domain.
const SyncDomain* find_sync_domain(std::string_view name);

}  // namespace kavro::service
