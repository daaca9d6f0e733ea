#pragma once
// What the parameter library sheet reads off the engine's inventory: how many
// entries of each table reach a report, whether a later file overrides a
// table whole, whether the library gave anything, and the list identities of
// table and model files.
//
//   effective(table) == table.pids.size() - table.overridden.size()

#include <cstddef>
#include <string>

#include "veltrix/knowledge/library/inventory.hpp"

namespace veltrix::client {

// The table's entries minus those a later file overrides (the overridden
// ones are taken to be entries of the table, so never below 0).
std::size_t effective(const knowledge::library::LoadedTable& table);

// The table has entries and a later file overrides every one of them.
bool is_fully_overridden(const knowledge::library::LoadedTable& table);

// The sum of `effective` over the inventory's tables.
std::size_t effective(const knowledge::library::Inventory& inventory);

// No table and no problem: model files, files not for this bench, the
// installed version and the folders do not count.
bool is_empty(const knowledge::library::Inventory& inventory);

// A table's or model file's list identity: its full path.
const std::string& id(const knowledge::library::LoadedTable& table);
const std::string& id(const knowledge::library::LoadedProfile& profile);

}  // namespace veltrix::client
