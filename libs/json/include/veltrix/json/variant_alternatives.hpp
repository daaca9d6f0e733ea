#pragma once
// The alternatives of a union whose kinds carry records, shared by the
// externally (tagged.hpp) and internally (internally_tagged.hpp) tagged
// forms: each kind's name and record, and the operations on the variant.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "veltrix/json/record.hpp"

namespace veltrix::json {

class VariantAlternatives {
 public:
  struct Alternative {
    std::string name;
    CodecRef content;  // a RecordCodec declared with .struct_variant()
    const RecordCodec& record() const { return static_cast<const RecordCodec&>(content.get()); }
  };
  struct Ops {
    std::size_t (*index)(const void*);
    const void* (*get)(const void*);
    void* (*emplace)(void*, std::size_t);
  };

  VariantAlternatives(std::vector<Alternative> alternatives, Ops ops)
      : alternatives_(std::move(alternatives)), ops_(ops) {}

  const std::vector<Alternative>& alternatives() const { return alternatives_; }
  const Ops& ops() const { return ops_; }
  // The alternative named `name` and its index, or null.
  const Alternative* by_name(std::string_view name, std::size_t& index) const;
  // "unknown variant `x`, expected ..." listing the names in order.
  std::string unknown(std::string_view name) const;

  // The table of T, a std::variant or a type derived from one, with the
  // given names in the alternatives' order.
  template <class T, std::size_t N>
  static VariantAlternatives of(const std::array<const char*, N>& names);

 private:
  std::vector<Alternative> alternatives_;
  Ops ops_;
};

namespace detail {
template <class... A>
std::variant<A...> variant_base(const std::variant<A...>&);

template <class V, std::size_t I = 0>
void* emplace_at(V& v, std::size_t i) {
  if constexpr (I < std::variant_size_v<V>) {
    if (i == I) return &v.template emplace<I>();
    return emplace_at<V, I + 1>(v, i);
  } else {
    return nullptr;
  }
}

template <class V, std::size_t... I>
std::vector<VariantAlternatives::Alternative> alternatives_of(
    const std::array<const char*, sizeof...(I)>& names, std::index_sequence<I...>) {
  return {
      VariantAlternatives::Alternative{names[I], codec_ref<std::variant_alternative_t<I, V>>()}...};
}
}  // namespace detail

template <class T, std::size_t N>
VariantAlternatives VariantAlternatives::of(const std::array<const char*, N>& names) {
  using V = decltype(detail::variant_base(std::declval<const T&>()));
  static_assert(std::variant_size_v<V> == N, "one name per alternative");
  return VariantAlternatives(
      detail::alternatives_of<V>(names, std::make_index_sequence<N>()),
      {[](const void* p) { return static_cast<const V&>(*static_cast<const T*>(p)).index(); },
       [](const void* p) -> const void* {
         return std::visit([](const auto& a) -> const void* { return &a; },
                           static_cast<const V&>(*static_cast<const T*>(p)));
       },
       [](void* p, std::size_t i) -> void* {
         return detail::emplace_at(static_cast<V&>(*static_cast<T*>(p)), i);
       }});
}

}  // namespace veltrix::json
