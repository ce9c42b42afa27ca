#include "fast_json_parse.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <mutex>

namespace kavro::store {
namespace {

using Allocator = rapidjson::MemoryPoolAllocator<>;

// The parser and the memory of one parse. Large texts are parsed again and
// again (each save of the whole state), and fresh memory costs more than
// the parse itself, so the last one is kept for the next text.
struct Arena {
  simdjson::dom::parser parser;
  std::unique_ptr<char[]> input;  // the text with the parser's padding
  size_t input_capacity = 0;
  std::unique_ptr<char[]> pool;  // first block of the tree's allocator
  size_t pool_capacity = 0;
  std::unique_ptr<Allocator> allocator;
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
  const size_t used = owned->allocator ? owned->allocator->Size() : 0;
  owned->doc.reset();
  owned->allocator.reset();
  if (used > owned->pool_capacity) {
    owned->pool_capacity = used + used / 4;
    owned->pool.reset(new char[owned->pool_capacity]);
  }
  if (owned->input_capacity > kKeepArenaUpTo + simdjson::SIMDJSON_PADDING) return;
  std::lock_guard lock(spare_mutex);
  spare = std::move(owned);
}

class Converter {
 public:
  explicit Converter(Allocator& allocator) : allocator_(allocator) {}

  // False when the element holds anything parse_json might see differently.
  bool convert(simdjson::dom::element e, JsonValue& out, int depth) {
    using simdjson::dom::element_type;
    switch (e.type()) {
      case element_type::ARRAY: {
        if (depth >= kMaxJsonDepth) return false;
        simdjson::dom::array array = e.get_array().value_unsafe();
        out.SetArray();
        out.Reserve(static_cast<rapidjson::SizeType>(array.size()), allocator_);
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
        // Negative zero is where readers disagree (integer or double); the
        // strict reader decides.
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
};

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

}  // namespace

std::shared_ptr<JsonDocument> try_fast_parse_json(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF") || text.size() > simdjson::SIMDJSON_MAXSIZE_BYTES) return nullptr;
  if (has_escaped_surrogate(text)) return nullptr;
  std::shared_ptr<Arena> arena(take_arena().release(), give_back);
  const size_t need = text.size() + simdjson::SIMDJSON_PADDING;
  if (arena->input_capacity < need) {
    arena->input.reset(new char[need]);
    arena->input_capacity = need;
  }
  std::memcpy(arena->input.get(), text.data(), text.size());
  std::memset(arena->input.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
  simdjson::dom::element root;
  if (arena->parser.parse(arena->input.get(), text.size(), false).get(root) != simdjson::SUCCESS) return nullptr;
  if (!arena->pool) {
    arena->pool_capacity = size_t{1} << 16;
    arena->pool.reset(new char[arena->pool_capacity]);
  }
  arena->allocator = std::make_unique<Allocator>(arena->pool.get(), arena->pool_capacity, size_t{1} << 20);
  arena->doc = std::make_unique<JsonDocument>(arena->allocator.get());
  Converter converter(*arena->allocator);
  if (!converter.convert(root, *arena->doc, 0)) return nullptr;
  JsonDocument* doc = arena->doc.get();
  return std::shared_ptr<JsonDocument>(std::move(arena), doc);
}

}  // namespace kavro::store
