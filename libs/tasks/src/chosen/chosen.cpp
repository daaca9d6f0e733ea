/*
 * Holds UIDs in one collection whose sense `only` gives: when true it lists the chosen units, when
 * false those left alone. Both filters keep the input's order and duplicates.
 */
#include "veltrix/tasks/chosen/chosen.hpp"

namespace veltrix::tasks::chosen {

// With `only` false, choosing a unit erases it.
void Chosen::set(const rdm::Uid& uid, bool choose) {
  if (choose == only) {
    units.insert(uid);
  } else {
    units.erase(uid);
  }
}

std::vector<rdm::Uid> Chosen::filter(std::span<const rdm::Uid> uids) const {
  std::vector<rdm::Uid> out;
  for (const rdm::Uid& u : uids)
    if (is_chosen(u)) out.push_back(u);
  return out;
}

std::vector<rdm::Uid> Chosen::left_alone(std::span<const rdm::Uid> uids) const {
  std::vector<rdm::Uid> out;
  for (const rdm::Uid& u : uids)
    if (!is_chosen(u)) out.push_back(u);
  return out;
}

}  // namespace veltrix::tasks::chosen
