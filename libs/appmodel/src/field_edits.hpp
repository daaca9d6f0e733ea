#pragma once
// A set or map with one entry more or less, for writing back a model field
// whole (a field notifies only when the value it is given differs).

#include <map>
#include <set>
#include <utility>

namespace veltrix::appmodel {

template <class T>
std::set<T> with(std::set<T> set, const T& item) {
  set.insert(item);
  return set;
}

template <class T>
std::set<T> without(std::set<T> set, const T& item) {
  set.erase(item);
  return set;
}

template <class K, class V>
std::map<K, V> with(std::map<K, V> map, const K& key, V value) {
  map.insert_or_assign(key, std::move(value));
  return map;
}

template <class K, class V>
std::map<K, V> without(std::map<K, V> map, const K& key) {
  map.erase(key);
  return map;
}

}  // namespace veltrix::appmodel
