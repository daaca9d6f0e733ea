/*
 * Identifies a row by its UID and titles it by label, then model, then an empty string.
 */
#include "veltrix/client/records/rig_row.hpp"

namespace veltrix::client {

std::string id(const tasks::rig::RigRow& row) {
  return row.uid.to_string();
}

std::string title(const tasks::rig::RigRow& row) {
  if (row.label) return *row.label;
  if (row.model) return *row.model;
  return {};
}

}  // namespace veltrix::client
