#pragma once
// KnowledgeLine: what is known of a unit beyond its snapshot: the profile
// library's slot layouts, quirks and label notes, the GDTF match, the unit's
// notes and its complaint. One face of LineClient, which says how its calls
// run and fail.

#include <QtCore/QFuture>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/symptom/reading.hpp"
#include "veltrix/findings/symptom/symptom.hpp"
#include "veltrix/knowledge/gdtf/match.hpp"
#include "veltrix/knowledge/quirks/profile_slots.hpp"
#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/session/symptom_name.hpp"
#include "veltrix/stores/captures/repair_note.hpp"

namespace veltrix::client {

class KnowledgeLine {
 public:
  // --- at once
  // The profile library's note on the device labels of that model.
  virtual std::optional<std::string> label_note(std::uint16_t manufacturer_id,
                                                std::uint16_t model_id) = 0;

  // --- queued
  virtual QFuture<knowledge::quirks::ProfileSlots> profile_slots(const std::string& uid) = 0;
  virtual QFuture<knowledge::quirks::QuirkReport> quirks(const std::string& uid) = 0;
  virtual QFuture<knowledge::gdtf::GdtfMatch> gdtf_match(const std::string& uid) = 0;
  virtual QFuture<std::vector<stores::captures::SavedNote>> notes(const std::string& uid) = 0;
  // `about`: Unix milliseconds the note is about.
  virtual QFuture<std::string> add_note(const std::string& uid, std::optional<std::int64_t> about,
                                        const std::string& text) = 0;
  virtual QFuture<void> delete_note(const std::string& path) = 0;
  virtual QFuture<std::vector<session::SymptomName>> symptoms() = 0;
  virtual QFuture<std::vector<findings::symptom::Symptom>> complaint(const std::string& uid) = 0;
  virtual QFuture<std::string> set_complaint(
      const std::string& uid, std::optional<std::int64_t> about,
      const std::vector<findings::symptom::Symptom>& symptoms) = 0;
  // Read against the unit's cached snapshot and the findings of the line's
  // cached units (none unless two or more are cached).
  virtual QFuture<std::vector<findings::symptom::SymptomReading>> read_complaint(
      const std::string& uid, const std::vector<std::string>& line_uids,
      const std::vector<findings::symptom::Symptom>& symptoms) = 0;

 protected:
  KnowledgeLine() = default;
  ~KnowledgeLine() = default;
};

}  // namespace veltrix::client
