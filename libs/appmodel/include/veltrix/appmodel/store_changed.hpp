#pragma once
// store_changed: how every model field is written. An equal write (for a
// type that compares) changes nothing and says so, so the field's change
// signal stays silent; any other write stores the value and says it changed.
//
//   void set_busy(bool value) { if (store_changed(busy_, value)) Q_EMIT busy_changed(); }

#include <QtCore/qtypeinfo.h>

#include <optional>
#include <utility>


namespace veltrix::appmodel {

template <class T, class V>
bool store_changed(T& field, V&& value) {
  if constexpr (QTypeTraits::has_operator_equal_v<T>) {
    if (field == value) return false;
  }
  field = std::forward<V>(value);
  return true;
}

// The entry `key` of the map `field` written as store_changed writes a whole
// field: `value` stored (none: the entry removed), and whether the map
// changed. Only that entry is compared and copied, however many the map
// holds: a line of many units writes one unit's entry after each read.
template <class Map, class V>
bool store_entry_changed(Map& field, const typename Map::key_type& key, std::optional<V> value) {
  const auto found = field.find(key);
  if (!value) {
    if (found == field.end()) return false;
    field.erase(found);
    return true;
  }
  if (found == field.end()) {
    field.emplace(key, std::move(*value));
    return true;
  }
  if constexpr (QTypeTraits::has_operator_equal_v<typename Map::mapped_type>) {
    if (found->second == *value) return false;
  }
  found->second = std::move(*value);
  return true;
}

}  // namespace veltrix::appmodel
