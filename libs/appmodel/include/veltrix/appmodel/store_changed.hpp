#pragma once
// store_changed: how every model field is written. An equal write (for a
// type that compares) changes nothing and says so, so the field's change
// signal stays silent; any other write stores the value and says it changed.
//
//   void set_busy(bool value) { if (store_changed(busy_, value)) Q_EMIT busy_changed(); }

#include <QtCore/qtypeinfo.h>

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

}  // namespace veltrix::appmodel
