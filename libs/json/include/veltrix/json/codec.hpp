#pragma once
// json::Codec: how one C++ type is written, read and described in JSON.
//
// Every value kind the toolkit knows has one immutable Codec: the integers,
// f64/f32, bool, std::string, nlohmann::json (a raw value passed through),
// std::optional<T>, std::vector<T>, std::map<std::string, T>,
// std::pair<A, B> (a two-element array), and every type
// that declares its own (records, enumerations, converted scalars such as a
// UID carried as text). codec_of<T>() finds it. Records and enumerations are
// declared with json::Record / json::Enumeration (record.hpp, enumeration.hpp);
// a type of your own is made known by a function found by argument-dependent
// lookup, declared beside the type:
//
//   const veltrix::json::Codec& json_codec(const Device*);   // in Device's namespace
//
// The operations are type-erased (void* to the value) so that a record's
// declaration is a table, not a template recursion.

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace veltrix::json {

class Sink;
class TextReader;
class ValueReader;
class SchemaBuilder;

// A text cleaner applied to a string after it was read. It never refuses.
using Cleaner = std::function<std::string(std::string)>;

class Codec {
 public:
  virtual ~Codec() = default;

  // The words after "expected" when a value is refused: "u8", "a string",
  // "struct DmxConfig".
  virtual std::string expected() const = 0;
  // Writes the value; writing never fails.
  virtual void write(Sink& out, const void* value) const = 0;
  // Reads a value at the reader's place into *value. On refusal returns false
  // and leaves the error in the reader.
  virtual bool read_text(TextReader& in, void* value) const = 0;
  // Reads a value from a parsed JSON value. On refusal returns false and
  // leaves the error in the reader.
  virtual bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const = 0;
  // The schema of a use of this type: a reference for a defined type (ask
  // the builder), the schema in place otherwise.
  virtual nlohmann::json schema(SchemaBuilder& builder) const = 0;
  // Defined types (records, enumerations, some converted types) have a
  // definition name and a body; the body is also a document's root.
  virtual std::string_view definition_name() const { return {}; }
  virtual nlohmann::json definition_body(SchemaBuilder& builder) const;

  // True for std::optional: null reads as none.
  virtual bool nullable() const { return false; }
  // What the "omit when empty" write rule tests: none, an empty list, map or
  // string, false.
  virtual bool is_empty(const void*) const { return false; }
  // Makes an optional value none (no-op for other kinds).
  virtual void set_none(void*) const {}
  // Applies a text cleaner to every string the value holds.
  virtual void clean(void*, const Cleaner&) const {}
};

template <class T>
const Codec& codec_of();

// A codec reached when first used rather than when declared, so that a record
// may hold itself (a list of its own kind, through an optional or a tagged
// value) without its declaration needing itself while being made.
class CodecRef {
 public:
  CodecRef() = default;
  CodecRef(const Codec& codec) : direct_(&codec) {}  // NOLINT: implicit on purpose
  explicit CodecRef(const Codec& (*lazy)()) : lazy_(lazy) {}
  const Codec& get() const { return direct_ ? *direct_ : lazy_(); }
  const Codec* operator->() const { return &get(); }

 private:
  const Codec* direct_ = nullptr;
  const Codec& (*lazy_)() = nullptr;
};

namespace detail {
template <class T>
struct is_pair;
template <class T>
struct is_optional;
template <class T>
struct is_vector;
template <class T>
struct is_string_map;
// The kinds the toolkit holds itself: their codecs never need a declared
// type while being made, so a use of one is bound at once (a declared type
// is reached when first used, as it may hold itself).
template <class T>
constexpr bool is_built_in_kind() {
  return std::is_arithmetic_v<T> || std::is_same_v<T, __int128> ||
         std::is_same_v<T, std::string> || std::is_same_v<T, nlohmann::json> ||
         is_optional<T>::value || is_vector<T>::value || is_pair<T>::value ||
         is_string_map<T>::value;
}
}  // namespace detail

template <class T>
CodecRef codec_ref() {
  if constexpr (detail::is_built_in_kind<T>())
    return CodecRef(codec_of<T>());
  else
    return CodecRef(&codec_of<T>);
}

// ---- built-in codecs (one shared instance per kind) ----

// Integers of 8 to 64 bits; phrase "u8".."u64", "i8".."i64" unless given.
const Codec& integer_codec(int bits, bool is_signed);
// std::size_t read and described as "usize" (schema format "uint").
const Codec& usize_codec();
// __int128: read from text exactly over its whole range ("number out of
// range" beyond it; a token that is no integer literal is "invalid number");
// from a parsed value within the 64-bit ranges. Phrase "i128".
const Codec& i128_codec();
const Codec& f64_codec();
const Codec& f32_codec();
const Codec& bool_codec();
const Codec& string_codec();
// nlohmann::json passed through unchanged.
const Codec& raw_codec();

// Optional, list and map codecs wrap the codec of their element.
class OptionalCodec final : public Codec {
 public:
  struct Ops {
    bool (*has)(const void*);
    const void* (*get)(const void*);
    void* (*emplace)(void*);
    void (*reset)(void*);
  };
  OptionalCodec(CodecRef inner, Ops ops) : inner_(inner), ops_(ops) {}
  std::string expected() const override;
  void write(Sink& out, const void* value) const override;
  bool read_text(TextReader& in, void* value) const override;
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override;
  nlohmann::json schema(SchemaBuilder& builder) const override;
  bool nullable() const override { return true; }
  bool is_empty(const void* v) const override { return !ops_.has(v); }
  void set_none(void* v) const override { ops_.reset(v); }
  void clean(void* v, const Cleaner& c) const override;
  const Codec& inner() const { return inner_.get(); }

 private:
  CodecRef inner_;
  Ops ops_;
};

class ListCodec final : public Codec {
 public:
  struct Ops {
    std::size_t (*size)(const void*);
    const void* (*at)(const void*, std::size_t);
    void* (*at_mut)(void*, std::size_t);
    void* (*push)(void*);
    void (*clear)(void*);
  };
  ListCodec(CodecRef element, Ops ops) : element_(element), ops_(ops) {}
  std::string expected() const override { return "a sequence"; }
  void write(Sink& out, const void* value) const override;
  bool read_text(TextReader& in, void* value) const override;
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override;
  nlohmann::json schema(SchemaBuilder& builder) const override;
  bool is_empty(const void* v) const override { return ops_.size(v) == 0; }
  void clean(void* v, const Cleaner& c) const override;

 private:
  CodecRef element_;
  Ops ops_;
};

class MapCodec final : public Codec {
 public:
  struct Ops {
    std::size_t (*size)(const void*);
    void (*each)(const void*, void* ctx, void (*fn)(void* ctx, const std::string&, const void*));
    void (*each_mut)(void*, void* ctx, void (*fn)(void* ctx, void*));
    void* (*slot)(void*, const std::string&);
    void (*clear)(void*);
  };
  MapCodec(CodecRef element, Ops ops) : element_(element), ops_(ops) {}
  std::string expected() const override { return "a map"; }
  void write(Sink& out, const void* value) const override;
  bool read_text(TextReader& in, void* value) const override;
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override;
  nlohmann::json schema(SchemaBuilder& builder) const override;
  bool is_empty(const void* v) const override { return ops_.size(v) == 0; }
  void clean(void* v, const Cleaner& c) const override;

 private:
  CodecRef element_;
  Ops ops_;
};

// std::pair<A, B>: a JSON array of exactly two values ("a tuple of size 2").
class PairCodec final : public Codec {
 public:
  struct Ops {
    const void* (*first)(const void*);
    const void* (*second)(const void*);
  };
  PairCodec(CodecRef first, CodecRef second, Ops ops) : first_(first), second_(second), ops_(ops) {}
  std::string expected() const override { return "a tuple of size 2"; }
  void write(Sink& out, const void* value) const override;
  bool read_text(TextReader& in, void* value) const override;
  bool read_value(ValueReader& in, const nlohmann::json& from, void* value) const override;
  nlohmann::json schema(SchemaBuilder& builder) const override;
  void clean(void* v, const Cleaner& c) const override;

 private:
  void* at(void* v, int i) const {
    return const_cast<void*>(i == 0 ? ops_.first(v) : ops_.second(v));
  }
  CodecRef first_;
  CodecRef second_;
  Ops ops_;
};

namespace detail {
template <class T>
struct is_pair : std::false_type {};
template <class A, class B>
struct is_pair<std::pair<A, B>> : std::true_type {};
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_string_map : std::false_type {};
template <class T, class C, class A>
struct is_string_map<std::map<std::string, T, C, A>> : std::true_type {};

template <class O>
OptionalCodec::Ops optional_ops() {
  return {
      [](const void* p) { return static_cast<const O*>(p)->has_value(); },
      [](const void* p) -> const void* { return &**static_cast<const O*>(p); },
      [](void* p) -> void* { return &static_cast<O*>(p)->emplace(); },
      [](void* p) { static_cast<O*>(p)->reset(); },
  };
}
template <class V>
ListCodec::Ops list_ops() {
  return {
      [](const void* p) { return static_cast<const V*>(p)->size(); },
      [](const void* p, std::size_t i) -> const void* { return &(*static_cast<const V*>(p))[i]; },
      [](void* p, std::size_t i) -> void* { return &(*static_cast<V*>(p))[i]; },
      [](void* p) -> void* { return &static_cast<V*>(p)->emplace_back(); },
      [](void* p) { static_cast<V*>(p)->clear(); },
  };
}
template <class M>
MapCodec::Ops map_ops() {
  return {
      [](const void* p) { return static_cast<const M*>(p)->size(); },
      [](const void* p, void* ctx, void (*fn)(void*, const std::string&, const void*)) {
        for (const auto& [k, v] : *static_cast<const M*>(p)) fn(ctx, k, &v);
      },
      [](void* p, void* ctx, void (*fn)(void*, void*)) {
        for (auto& kv : *static_cast<M*>(p)) fn(ctx, &kv.second);
      },
      [](void* p, const std::string& k) -> void* {
        auto& m = *static_cast<M*>(p);
        auto& slot = m[k];
        slot = typename M::mapped_type{};
        return &slot;
      },
      [](void* p) { static_cast<M*>(p)->clear(); },
  };
}
}  // namespace detail

// The codec of T.
template <class T>
const Codec& codec_of() {
  if constexpr (std::is_same_v<T, bool>) {
    return bool_codec();
  } else if constexpr (std::is_same_v<T, __int128>) {
    return i128_codec();
  } else if constexpr (std::is_integral_v<T>) {
    return integer_codec(int(sizeof(T) * 8), std::is_signed_v<T>);
  } else if constexpr (std::is_same_v<T, double>) {
    return f64_codec();
  } else if constexpr (std::is_same_v<T, float>) {
    return f32_codec();
  } else if constexpr (std::is_same_v<T, std::string>) {
    return string_codec();
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    return raw_codec();
  } else if constexpr (detail::is_optional<T>::value) {
    static const OptionalCodec codec(codec_ref<typename T::value_type>(),
                                     detail::optional_ops<T>());
    return codec;
  } else if constexpr (detail::is_vector<T>::value) {
    static const ListCodec codec(codec_ref<typename T::value_type>(), detail::list_ops<T>());
    return codec;
  } else if constexpr (detail::is_pair<T>::value) {
    static const PairCodec codec(
        codec_ref<typename T::first_type>(), codec_ref<typename T::second_type>(),
        {[](const void* p) -> const void* { return &static_cast<const T*>(p)->first; },
         [](const void* p) -> const void* { return &static_cast<const T*>(p)->second; }});
    return codec;
  } else if constexpr (detail::is_string_map<T>::value) {
    static const MapCodec codec(codec_ref<typename T::mapped_type>(), detail::map_ops<T>());
    return codec;
  } else {
    // Declared by the type itself, beside it: json_codec(const T*).
    return json_codec(static_cast<const T*>(nullptr));
  }
}

// A list or optional whose elements use a codec other than their type's own
// (a list of std::size_t read as "usize"): keep the returned object alive as
// long as the declaration that uses it (a function-local static).
template <class V>
ListCodec list_codec(const Codec& element) {
  return ListCodec(element, detail::list_ops<V>());
}
template <class O>
OptionalCodec optional_codec(const Codec& inner) {
  return OptionalCodec(inner, detail::optional_ops<O>());
}

}  // namespace veltrix::json
