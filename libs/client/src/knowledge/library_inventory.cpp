/*
 * Counts the parameters of the loaded tables that still apply once overridden ones are taken off,
 * and keys tables and profiles by path.
 */
#include "veltrix/client/knowledge/library_inventory.hpp"

namespace veltrix::client {

std::size_t effective(const knowledge::library::LoadedTable& table) {
  const std::size_t overridden = table.overridden.size();
  // Five parameters with two overridden leave three; the test keeps the unsigned subtraction from
  // wrapping.
  return overridden >= table.pids.size() ? 0 : table.pids.size() - overridden;
}

bool is_fully_overridden(const knowledge::library::LoadedTable& table) {
  // A table without parameters is not called overridden, though both counts are 0.
  return !table.pids.empty() && table.overridden.size() == table.pids.size();
}

std::size_t effective(const knowledge::library::Inventory& inventory) {
  std::size_t sum = 0;
  for (const auto& table : inventory.tables) sum += effective(table);
  return sum;
}

bool is_empty(const knowledge::library::Inventory& inventory) {
  // An inventory with problems but no tables is not empty, so its problems can still be shown.
  return inventory.tables.empty() && inventory.problems.empty();
}

const std::string& id(const knowledge::library::LoadedTable& table) {
  return table.path;
}

const std::string& id(const knowledge::library::LoadedProfile& profile) {
  return profile.path;
}

}  // namespace veltrix::client
