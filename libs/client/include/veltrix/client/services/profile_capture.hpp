#pragma once
// ProfileCapture: a fixture model profile captured from a live unit, paired
// with the complete text of the model file made from it (pretty JSON and one
// final line feed, as the engine renders it), ready for the model to save
// unchanged with an atomic replace. Made only by the line client's
// capture_profile; never read from or written to JSON.

#include <string>

#include "veltrix/knowledge/profile/profile_export.hpp"

namespace veltrix::client {

struct ProfileCapture {
  knowledge::profile::ProfileExport export_;  // the unit, model, file record, path, problems
  std::string file;                             // the model file's text

  friend bool operator==(const ProfileCapture&, const ProfileCapture&) = default;
};

}  // namespace veltrix::client
