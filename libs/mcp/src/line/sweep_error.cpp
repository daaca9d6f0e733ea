/*
 * Turns a sweep failure into the text to report: fixed advice when the fixture cannot be driven,
 * otherwise the error's own words.
 */
#include "veltrix/mcp/line/sweep_error.hpp"

namespace veltrix::mcp::line {

std::string sweep_error(tasks::sweep::SweepError error) {
  using Kind = tasks::sweep::SweepError::Kind;
  switch (error.kind()) {
    case Kind::CannotDrive:
      return "This bench can ask this fixture questions but cannot send it DMX, so it cannot drive "
             "it. Ask the technician to put the fixture up from Veltrix or from a console while you "
             "watch its sensors with `monitor`.";
    case Kind::Rdm:
      return "reading the unit before the sweep: " + error.message();
    case Kind::WalkNeedsPerson:
      return error.message();
    // Kinds without a case land here; one that carries no sentence falls back to message().
    default:
      // The sentence's rendered text; its id and arguments are not wanted here.
      return error.sentence() ? error.sentence()->text() : error.message();
  }
}

}  // namespace veltrix::mcp::line
