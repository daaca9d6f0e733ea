#pragma once
// Which rows stay put when rows are brought into a new order in place: of
// `order` (each row's place in the new order, in the order the rows stand,
// no two alike), the longest run already in increasing order; the others
// are taken out and put back where they belong (as few moves as can be).
//
//   const std::vector<bool> stays = longest_in_order({2, 0, 1, 3});  // {false, true, true, true}

#include <algorithm>
#include <cstddef>
#include <vector>

namespace veltrix::ui {

inline std::vector<bool> longest_in_order(const std::vector<std::size_t>& order) {
  std::vector<std::size_t> tails;  // of each length, the run ending lowest (its last place in `order`)
  std::vector<std::ptrdiff_t> before(order.size(), -1);
  for (std::size_t at = 0; at < order.size(); ++at) {
    const auto tail = std::lower_bound(tails.begin(), tails.end(), order[at],
                                       [&](std::size_t place, std::size_t value) { return order[place] < value; });
    if (tail != tails.begin()) before[at] = static_cast<std::ptrdiff_t>(*(tail - 1));
    if (tail == tails.end())
      tails.push_back(at);
    else
      *tail = at;
  }
  std::vector<bool> stays(order.size(), false);
  for (std::ptrdiff_t at = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back()); at >= 0;
       at = before[static_cast<std::size_t>(at)])
    stays[static_cast<std::size_t>(at)] = true;
  return stays;
}

}  // namespace veltrix::ui
