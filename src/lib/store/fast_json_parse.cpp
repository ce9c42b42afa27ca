#include "lib/store/fast_json_parse.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace kavro::store {
namespace {

using Allocator = rapidjson::MemoryPoolAllocator<>;

// A tree allocator whose first block is kept from one parse to the next.
struct Pool {
  std::unique_ptr<char[]> block;
  size_t capacity = 0;
  std::unique_ptr<Allocator> allocator;

  Allocator& start() {
    if (!block) {
      capacity = size_t{1} << 16;
      block.reset(new char[capacity]);
    }
    allocator = std::make_unique<Allocator>(block.get(), capacity, size_t{1} << 20);
    return *allocator;
  }
  // After the values are gone: next time the first block holds them all.
  void reset() {
    const size_t used = allocator ? allocator->Size() : 0;
    allocator.reset();
    if (used > capacity) {
      capacity = used + used / 4;
      block.reset(new char[capacity]);
    }
  }
};

// The parser and the memory of one parse. Large texts are parsed again and
// again (each save of the whole state), and fresh memory costs more than
// the parse itself, so the last one is kept for the next text.
struct Arena {
  simdjson::dom::parser parser;
  std::unique_ptr<char[]> input;  // the text with the parser's padding
  size_t input_capacity = 0;
  Pool pool;                      // the document's allocator
  std::vector<Pool> helper_pools;  // one per helper thread of the conversion
  std::unique_ptr<JsonDocument> doc;
};

// Texts up to this size leave their arena for the next parse.
constexpr size_t kKeepArenaUpTo = size_t{64} << 20;

std::mutex spare_mutex;
std::unique_ptr<Arena> spare;  // guarded by spare_mutex

std::unique_ptr<Arena> take_arena() {
  std::lock_guard lock(spare_mutex);
  return spare ? std::move(spare) : std::make_unique<Arena>();
}

void give_back(Arena* arena) {
  std::unique_ptr<Arena> owned(arena);
  // The tree's values die with the document; its memory stays for reuse.
  owned->doc.reset();
  owned->pool.reset();
  for (Pool& p : owned->helper_pools) p.reset();
  if (owned->input_capacity > kKeepArenaUpTo + simdjson::SIMDJSON_PADDING) return;
  std::lock_guard lock(spare_mutex);
  spare = std::move(owned);
}

// A value whose conversion was put off so that several threads share it.
struct Deferred {
  simdjson::dom::element element;
  JsonValue* out;
  int depth;
};

// Children of containers at least this large are converted later, in runs
// spread over threads when there are enough of them.
constexpr size_t kDeferFrom = 256;
// simdjson counts a container's children up to this value and stops there.
constexpr size_t kCountLimit = 0xFFFFFF;
constexpr size_t kMinDeferredPerThread = 4096;
constexpr size_t kMaxThreads = 4;

class Converter {
 public:
  // With `deferred`, the children of large containers are left as nulls
  // and listed there instead of converted.
  explicit Converter(Allocator& allocator, std::vector<Deferred>* deferred = nullptr)
      : allocator_(allocator), deferred_(deferred) {}

  // False when the element holds anything parse_json might see differently.
  bool convert(simdjson::dom::element e, JsonValue& out, int depth) {
    using simdjson::dom::element_type;
    switch (e.type()) {
      case element_type::ARRAY: {
        if (depth >= kMaxJsonDepth) return false;
        simdjson::dom::array array = e.get_array().value_unsafe();
        out.SetArray();
        const size_t size = array.size();
        // The parser's count stops at kCountLimit; such giants go the strict way.
        if (size >= kCountLimit) return false;
        out.Reserve(static_cast<rapidjson::SizeType>(size), allocator_);
        if (deferred_ && size >= kDeferFrom) {
          for (size_t i = 0; i < size; ++i) out.PushBack(JsonValue(), allocator_);
          rapidjson::SizeType i = 0;
          for (simdjson::dom::element child : array) deferred_->push_back({child, &out[i++], depth + 1});
          return true;
        }
        for (simdjson::dom::element child : array) {
          out.PushBack(JsonValue(), allocator_);
          if (!convert(child, out[out.Size() - 1], depth + 1)) return false;
        }
        return true;
      }
      case element_type::OBJECT: {
        if (depth >= kMaxJsonDepth) return false;
        simdjson::dom::object object = e.get_object().value_unsafe();
        out.SetObject();
        const size_t members = object.size();
        if (members >= kCountLimit) return false;
        if (deferred_ && members >= kDeferFrom) {
          for (simdjson::dom::key_value_pair member : object) {
            JsonValue name(rapidjson::StringRef(member.key.data(), static_cast<rapidjson::SizeType>(member.key.size())));
            out.AddMember(name, JsonValue(), allocator_);
          }
          // Only now, with every member in place, do their addresses hold.
          auto slot = out.MemberBegin();
          for (simdjson::dom::key_value_pair member : object) deferred_->push_back({member.value, &(slot++)->value, depth + 1});
          return true;
        }
        for (simdjson::dom::key_value_pair member : object) {
          JsonValue name(rapidjson::StringRef(member.key.data(), static_cast<rapidjson::SizeType>(member.key.size())));
          out.AddMember(name, JsonValue(), allocator_);
          if (!convert(member.value, (out.MemberEnd() - 1)->value, depth + 1)) return false;
        }
        return true;
      }
      case element_type::STRING: {
        std::string_view s = e.get_string().value_unsafe();
        out.SetString(rapidjson::StringRef(s.data(), static_cast<rapidjson::SizeType>(s.size())));
        return true;
      }
      case element_type::INT64: out.SetInt64(e.get_int64().value_unsafe()); return true;
      case element_type::UINT64: out.SetUint64(e.get_uint64().value_unsafe()); return true;
      case element_type::DOUBLE: {
        const double d = e.get_double().value_unsafe();
        // A negative zero double is left to the strict reader: sign and type
        // of zeros are where JSON readers differ most. Every other number is
        // read alike by both (correctly rounded), or refused by both.
        if (d == 0 && std::signbit(d)) return false;
        out.SetDouble(d);
        return true;
      }
      case element_type::BOOL: out.SetBool(e.get_bool().value_unsafe()); return true;
      case element_type::NULL_VALUE: out.SetNull(); return true;
    }
    return false;
  }

 private:
  Allocator& allocator_;
  std::vector<Deferred>* deferred_;
};

// Threads for `items` with at least `per_thread` each, at most `most`; below 2, none.
size_t thread_count(size_t items, size_t per_thread, size_t most) {
  const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
  return std::min({items / per_thread, most, cores});
}

// Runs `part(t, from, to)` for `threads` even ranges of [0, size), the first on
// this thread; true when every part answered true. A helper's part that throws
// answers false (the strict reader will meet the same trouble and report it).
template <class Part>
bool all_parts(size_t size, size_t threads, Part&& part) {
  std::vector<char> ok(threads, 0);
  auto run = [&](size_t t) { ok[t] = part(t, size * t / threads, size * (t + 1) / threads); };
  {
    std::vector<std::jthread> helpers;
    for (size_t t = 1; t < threads; ++t) {
      helpers.emplace_back([&, t] {
        try {
          run(t);
        } catch (...) {
          ok[t] = 0;
        }
      });
    }
    run(0);
  }
  return std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
}

bool convert_run(std::span<const Deferred> run, Allocator& allocator) {
  Converter converter(allocator);
  for (const Deferred& d : run) {
    if (!converter.convert(d.element, *d.out, d.depth)) return false;
  }
  return true;
}

// Converts the deferred values, on several threads when there are many.
bool convert_deferred(Arena& arena, Allocator& allocator, const std::vector<Deferred>& deferred) {
  const size_t threads = thread_count(deferred.size(), kMinDeferredPerThread, kMaxThreads);
  if (threads < 2) return convert_run(deferred, allocator);
  if (arena.helper_pools.size() < threads - 1) arena.helper_pools.resize(threads - 1);
  std::vector<Allocator*> allocators{&allocator};
  for (size_t t = 1; t < threads; ++t) allocators.push_back(&arena.helper_pools[t - 1].start());
  return all_parts(deferred.size(), threads, [&](size_t t, size_t from, size_t to) {
    return convert_run(std::span<const Deferred>(deferred).subspan(from, to - from), *allocators[t]);
  });
}

// Escaped surrogates ("\uD800" and the like) are where JSON parsers differ most.
bool has_escaped_surrogate(std::string_view text) {
  for (size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 2)) {
    if (at + 3 < text.size() && text[at + 1] == 'u' && (text[at + 2] == 'd' || text[at + 2] == 'D')) {
      const char c = text[at + 3];
      if ((c >= '8' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) return true;
    }
  }
  return false;
}

// simdjson's parse of `text` in a kept arena; null when the text must go
// the strict way before any value is looked at.
std::shared_ptr<Arena> parse_in_arena(std::string_view text, simdjson::dom::element& root) {
  if (text.starts_with("\xEF\xBB\xBF") || text.size() > simdjson::SIMDJSON_MAXSIZE_BYTES) return nullptr;
  if (has_escaped_surrogate(text)) return nullptr;
  std::shared_ptr<Arena> arena(take_arena().release(), give_back);
  // Exactly as deep as parse_json goes: 128 nested containers pass, 129 do not.
  if (arena->parser.max_depth() != kMaxJsonDepth || arena->parser.capacity() < text.size()) {
    if (arena->parser.allocate(std::max(text.size(), arena->parser.capacity()), kMaxJsonDepth) != simdjson::SUCCESS) {
      return nullptr;
    }
  }
  const size_t need = text.size() + simdjson::SIMDJSON_PADDING;
  if (arena->input_capacity < need) {
    arena->input.reset(new char[need]);
    arena->input_capacity = need;
  }
  std::memcpy(arena->input.get(), text.data(), text.size());
  std::memset(arena->input.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
  if (arena->parser.parse(arena->input.get(), text.size(), false).get(root) != simdjson::SUCCESS) return nullptr;
  return arena;
}

}  // namespace

std::optional<FastParse> try_fast_parse_dom(std::string_view text) {
  simdjson::dom::element root;
  std::shared_ptr<Arena> arena = parse_in_arena(text, root);
  if (!arena) return std::nullopt;
  return FastParse{root, std::move(arena)};
}

std::shared_ptr<JsonDocument> try_fast_parse_json(std::string_view text) {
  simdjson::dom::element root;
  std::shared_ptr<Arena> arena = parse_in_arena(text, root);
  if (!arena) return nullptr;
  Allocator& allocator = arena->pool.start();
  arena->doc = std::make_unique<JsonDocument>(&allocator);
  std::vector<Deferred> deferred;
  if (!Converter(allocator, &deferred).convert(root, *arena->doc, 0)) return nullptr;
  if (!convert_deferred(*arena, allocator, deferred)) return nullptr;
  JsonDocument* doc = arena->doc.get();
  return std::shared_ptr<JsonDocument>(std::move(arena), doc);
}

}  // namespace kavro::store
