#pragma once
// The newest part of a list that grows while a session runs: appending keeps
// at most a given number of entries, the oldest ones falling off the front
// and counted, the way a line's wire tape keeps its newest exchanges.
//
//   std::size_t dropped = 0;
//   append_within(kept, std::span(fresh), 3600, dropped);

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace veltrix::appmodel {

// Appends `more` to `kept`, then cuts `kept` to its newest `cap` entries;
// adds the number cut off to `dropped`.
template <class T>
void append_within(std::vector<T>& kept, std::span<const T> more, std::size_t cap,
                   std::size_t& dropped) {
  const std::size_t total = kept.size() + more.size();
  const std::size_t drop = total > cap ? total - cap : 0;
  const std::size_t from_kept = std::min(drop, kept.size());
  kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(from_kept));
  kept.insert(kept.end(), more.begin() + static_cast<std::ptrdiff_t>(drop - from_kept), more.end());
  dropped += drop;
}

// The newest `cap` entries of `all`; adds the number left out to `dropped`.
template <class T>
std::vector<T> newest_within(const std::vector<T>& all, std::size_t cap, std::size_t& dropped) {
  std::vector<T> kept;
  append_within(kept, std::span<const T>(all), cap, dropped);
  return kept;
}

}  // namespace veltrix::appmodel
