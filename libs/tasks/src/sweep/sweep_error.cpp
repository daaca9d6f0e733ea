/*
 * Builds errors that carry either a ready sentence or the RDM error behind them, and message()
 * picks the text by kind, with fixed wording for two kinds.
 */
#include "veltrix/tasks/sweep/sweep_error.hpp"

#include <utility>

namespace veltrix::tasks::sweep {

SweepError SweepError::refused(Kind kind, text::Sentence sentence) {
  SweepError e(kind);
  e.sentence_ = std::move(sentence);
  return e;
}

SweepError SweepError::rdm(rdm::RdmError error) {
  SweepError e(Kind::Rdm);
  e.rdm_ = std::move(error);
  return e;
}

std::string SweepError::message() const {
  switch (kind_) {
    case Kind::CannotDrive:
      return std::string(kCannotDrive);
    case Kind::WalkNeedsPerson:
      return std::string(kWalkNeedsPerson);
    case Kind::Rdm:
      return rdm_ ? rdm_->message() : std::string();
    default:
      // Refusals usually end here; without a sentence the text is empty.
      return sentence_ ? sentence_->text() : std::string();
  }
}

}  // namespace veltrix::tasks::sweep
