// Status entries as evidence.

#include "veltrix/findings/symptom/evidence.hpp"

namespace veltrix::findings::symptom {

// Sub-device 0 is left unset, as for evidence of the fixture itself. A known message keeps its id
// and arguments beside the entry's existing text; other text is wrapped in a message of its own.
Evidence status_evidence(const snapshot::StatusEntry& entry, const text::Locale& locale) {
  Evidence out;
  out.severity = entry.severity;
  out.section = Section::Status;
  if (entry.sub_device != 0) out.sub_device = entry.sub_device;
  out.sentence = entry.message
                     ? text::Sentence(entry.message->id(), entry.message->args(), entry.text)
                     : text::Sentence(text::Message("report-fixture-status").arg("text", entry.text),
                                      locale);
  return out;
}

}  // namespace veltrix::findings::symptom
