#pragma once
// The reports of a repair read for a complaint one at a time, in whatever
// order they come, without holding them: each report's candidates are kept
// (a candidate alike to the one its line had in the report before shares
// its copy) with what it answered, and read in the order the caller puts
// them in once all have come.
//
//   AcrossReports across;
//   const std::size_t first = across.add(report);   // as each is read
//   auto list = across.read({first, ...}, complaint, locale);  // oldest first
//
// read() of the reports in an order gives what read_across() of the same
// reports in that order gives.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/symptom/reading.hpp"

namespace veltrix::findings::symptom {

class AcrossReports {
 public:
  // Keeps what a complaint reads in `report`; returns its number (the first 0).
  std::size_t add(const snapshot::DiagnosticSnapshot& report, const text::Locale& locale);
  // The complaint read against the reports numbered `order`, oldest first
  // (a number not given is left out).
  std::vector<SymptomReading> read(std::span<const std::size_t> order, std::span<const Symptom> complaint,
                                   const text::Locale& locale) const;
  std::size_t size() const { return kept_.size(); }

 private:
  struct Kept {
    std::uint64_t taken_at_unix_ms = 0;
    Answered answered;
    std::vector<std::shared_ptr<const Candidate>> candidates;
  };
  std::vector<Kept> kept_;
  // The last copy kept of each line, shared by the next report that says it alike.
  std::vector<std::shared_ptr<const Candidate>> last_;
};

}  // namespace veltrix::findings::symptom
