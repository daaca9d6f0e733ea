#pragma once
// Args: a message's arguments by name, held (and written) in byte order of the
// names. A message has a handful of them, so they sit side by side in one
// block, sorted, rather than one node each: a finding with six arguments costs
// one allocation for them, not six. The interface is the part of an ordered
// map's that messages use; a name is never held twice.
//
//   Args args{{"d1", 3}, {"d2", 71}};
//   args.emplace("unit", "A1");          // no effect if "unit" is there
//   args["d2"] = 72;                     // replaces
//   for (const auto& [name, value] : args) ...   // "d1", "d2", "unit"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/text/arg.hpp"

namespace veltrix::text {

class Args {
 public:
  using key_type = std::string;
  using mapped_type = Arg;
  using value_type = std::pair<std::string, Arg>;
  using size_type = std::size_t;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  Args() = default;
  // Of equal names the first is kept, as a map built from the same list would.
  Args(std::initializer_list<value_type> items) {
    items_.reserve(items.size());
    for (const value_type& item : items) emplace(item.first, item.second);
  }

  iterator begin() noexcept { return items_.begin(); }
  iterator end() noexcept { return items_.end(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }
  const_iterator cbegin() const noexcept { return items_.cbegin(); }
  const_iterator cend() const noexcept { return items_.cend(); }

  size_type size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  void clear() noexcept { items_.clear(); }
  // Room for `n` arguments in one block (a message that knows how many it gets).
  void reserve(size_type n) { items_.reserve(n); }

  // The first argument whose name is not before `name`.
  iterator lower_bound(std::string_view name) {
    return std::lower_bound(items_.begin(), items_.end(), name, before);
  }
  const_iterator lower_bound(std::string_view name) const {
    return std::lower_bound(items_.begin(), items_.end(), name, before);
  }
  iterator find(std::string_view name) {
    auto it = lower_bound(name);
    return it != items_.end() && it->first == name ? it : items_.end();
  }
  const_iterator find(std::string_view name) const {
    auto it = lower_bound(name);
    return it != items_.end() && it->first == name ? it : items_.end();
  }
  bool contains(std::string_view name) const { return find(name) != items_.end(); }
  size_type count(std::string_view name) const { return contains(name) ? 1 : 0; }

  // The value of `name`; std::out_of_range when there is none.
  const Arg& at(std::string_view name) const {
    auto it = find(name);
    // The words an ordered map says it with, so a missing argument reads as it always did.
    if (it == items_.end()) throw std::out_of_range("map::at");
    return it->second;
  }
  Arg& at(std::string_view name) {
    return const_cast<Arg&>(static_cast<const Args&>(*this).at(name));
  }
  // The value of `name`, an Int 0 put in first when there is none.
  Arg& operator[](std::string_view name) {
    auto it = lower_bound(name);
    if (it == items_.end() || it->first != name) it = items_.emplace(it, std::string(name), Arg());
    return it->second;
  }

  // Puts `name` in with its value unless it is there; the argument of that
  // name and whether it was put in.
  template <class... V>
  std::pair<iterator, bool> emplace(std::string name, V&&... value) {
    auto it = lower_bound(name);
    if (it != items_.end() && it->first == name) return {it, false};
    return {items_.emplace(it, std::move(name), Arg(std::forward<V>(value)...)), true};
  }
  // As emplace, quicker when `name` belongs just before `hint` (the end, for
  // arguments put in in order).
  template <class... V>
  iterator emplace_hint(const_iterator hint, std::string name, V&&... value) {
    const bool after_previous = hint == items_.cbegin() || std::prev(hint)->first < name;
    const bool before_hint = hint == items_.cend() || name < hint->first;
    if (after_previous && before_hint)
      return items_.emplace(hint, std::move(name), Arg(std::forward<V>(value)...));
    return emplace(std::move(name), std::forward<V>(value)...).first;
  }
  std::pair<iterator, bool> insert(value_type item) {
    return emplace(std::move(item.first), std::move(item.second));
  }
  // Puts `name` in, or replaces its value.
  template <class V>
  std::pair<iterator, bool> insert_or_assign(std::string name, V&& value) {
    auto it = lower_bound(name);
    if (it != items_.end() && it->first == name) {
      it->second = Arg(std::forward<V>(value));
      return {it, false};
    }
    return {items_.emplace(it, std::move(name), Arg(std::forward<V>(value))), true};
  }

  // Takes `name` out; how many went (0 or 1).
  size_type erase(std::string_view name) {
    auto it = find(name);
    if (it == items_.end()) return 0;
    items_.erase(it);
    return 1;
  }
  iterator erase(const_iterator at) { return items_.erase(at); }

  // Same names with equal values (Arg's equality), in the same order.
  friend bool operator==(const Args&, const Args&) = default;

 private:
  static bool before(const value_type& item, std::string_view name) noexcept {
    return std::string_view(item.first) < name;
  }
  std::vector<value_type> items_;
};

// JSON form: an object of the arguments by name, written in their order.
const json::Codec& json_codec(const Args*);

}  // namespace veltrix::text
