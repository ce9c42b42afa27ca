// A deterministic store record shaped like a real data set (ten
// collections of records with ids, times, texts and nested values) of
// about the requested size, as compact JSON. Benchmarks only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace kavro::bench {

// Builds one record as JSON text. The seed is the caller's and moves on with every number drawn,
// so successive records differ.
inline std::string sample_record(std::uint64_t i, std::uint64_t& seed) {
  auto next = [&seed] {
    // A linear congruential step that wraps at 64 bits. The shift drops the weak low bits and
    // leaves 31, so values stay below 2^31.
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return seed >> 33;
  };
  char id[40];
  // Lays the numbers out like a version 4 UUID: 36 characters and the terminator, which fit in the
  // 40 bytes.
  std::snprintf(id, sizeof id, "%08llx-%04llx-4%03llx-8%03llx-%012llx", static_cast<unsigned long long>(next()),
                static_cast<unsigned long long>(next() & 0xffff), static_cast<unsigned long long>(next() & 0xfff),
                static_cast<unsigned long long>(next() & 0xfff), static_cast<unsigned long long>(next()));
  const char* statuses[] = {"active", "deleted", "normal"};
  std::string r = "{\"title\":\"任务 " + std::to_string(i) + " 完成报告 review\",\"id\":\"" + id +
                  "\",\"updated_at\":" + std::to_string(1700000000000 + i) +
                  ",\"created_at\":" + std::to_string(1690000000000 + i) + ",\"status\":\"" + statuses[next() % 3] +
                  "\",\"sort_order\":" + std::to_string(static_cast<double>(next() % 100000) / 97.0) +
                  ",\"repeat\":{\"type\":\"weekly\",\"interval\":1,\"days\":[1,3,5]},\"done\":" +
                  (next() % 2 ? "true" : "false") + ",\"note\":\"" + std::string(next() % 80, 'x') +
                  "\",\"tags\":[\"a\",\"工作\"],\"priority\":" + std::to_string(next() % 4) + ",\"_pending\":false}";
  return r;
}

// The `state` value of storage_save_state, about `bytes` long.
inline std::string sample_state(size_t bytes) {
  const char* collections[] = {"todos", "events", "event_records", "notes", "plans",
                               "goals", "ledger_records", "sleep_records", "water_records", "focus_sessions"};
  // Restarts with each call, so the sequence does not depend on earlier calls.
  std::uint64_t seed = 42;
  std::string data = "{";
  // The divisor must match the number of names above. For 1,000,000 bytes each collection gets
  // 100,000; below 10 bytes the share is 0 and the arrays stay empty.
  const size_t per_collection = bytes / 10;
  std::uint64_t i = 0;
  for (const char* name : collections) {
    data += std::string("\"") + name + "\":[";
    const size_t start = data.size();
    bool first = true;
    // The check comes before each record, so a collection overshoots its share by less than one
    // record.
    while (data.size() - start < per_collection) {
      if (!first) data += ',';
      first = false;
      data += sample_record(i++, seed);
    }
    // The trailing comma is valid because the schema version always follows the last collection.
    data += "],";
  }
  data += "\"local_snapshot_schema_version\":4}";
  return "{\"version\":2,\"data\":" + data +
         ",\"outbox\":[],\"updatedAt\":0,\"revision\":0,\"cursors\":{\"task@2\":1},\"auxiliary\":{}}";
}

}  // namespace kavro::bench
