#pragma once
// FootprintQuirks: what reading a unit asks of the bench's knowledge of models.
// A model known to keep its DMX footprint whatever the personality says is
// placed by its own footprint. The model files (knowledge::quirks::ProfileLibrary)
// answer it; a snapshot's reading sees only this question.

#include <cstdint>

namespace veltrix::findings::snapshot {

class FootprintQuirks {
 public:
  virtual ~FootprintQuirks() = default;
  // False for a model the bench knows nothing of.
  virtual bool footprint_stuck(std::uint16_t manufacturer_id, std::uint16_t model_id) const = 0;

 protected:
  FootprintQuirks() = default;
  FootprintQuirks(const FootprintQuirks&) = default;
  FootprintQuirks& operator=(const FootprintQuirks&) = default;
  FootprintQuirks(FootprintQuirks&&) = default;
  FootprintQuirks& operator=(FootprintQuirks&&) = default;
};

}  // namespace veltrix::findings::snapshot
