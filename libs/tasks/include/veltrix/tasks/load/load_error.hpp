#pragma once
// load::LoadError: why a load test did not start or run. Its text is what
// callers show: a fixed sentence for a connection that cannot drive, the
// rendered sentence of a refusal, or the text of the RDM or output error.

#include <cstdint>
#include <string>
#include <variant>

#include "veltrix/tasks/output/output_error.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::tasks::load {

class LoadError {
 public:
  enum class Kind : std::uint8_t {
    CannotDrive,       // the connection asks questions but sends no DMX
    NothingToMeasure,  // "load-no-sensors", "load-no-footprint"
    NoSingleFixture,   // the choice of the one fixture to drive failed
    Busy,              // "load-busy-loading", "load-busy-holding"
    SlotOutside,       // "load-slot-outside", "load-slot-outside-modules"
    FixtureChanged,    // "load-fixture-changed"
    Rdm,               // a question to the unit failed
    Output,            // the output hold failed
  };

  static LoadError cannot_drive() { return LoadError(Kind::CannotDrive, {}); }
  static LoadError nothing_to_measure(text::Sentence s) {
    return LoadError(Kind::NothingToMeasure, std::move(s));
  }
  static LoadError no_single_fixture(text::Sentence s) {
    return LoadError(Kind::NoSingleFixture, std::move(s));
  }
  static LoadError busy(text::Sentence s) { return LoadError(Kind::Busy, std::move(s)); }
  static LoadError slot_outside(text::Sentence s) {
    return LoadError(Kind::SlotOutside, std::move(s));
  }
  static LoadError fixture_changed(text::Sentence s) {
    return LoadError(Kind::FixtureChanged, std::move(s));
  }
  static LoadError rdm(rdm::RdmError e) { return LoadError(Kind::Rdm, std::move(e)); }
  static LoadError output(output::OutputError e) { return LoadError(Kind::Output, std::move(e)); }

  Kind kind() const { return kind_; }
  // The refusal's sentence, for the kinds that carry one; null otherwise.
  const text::Sentence* sentence() const { return std::get_if<text::Sentence>(&what_); }
  const rdm::RdmError* rdm_error() const { return std::get_if<rdm::RdmError>(&what_); }
  const output::OutputError* output_error() const {
    return std::get_if<output::OutputError>(&what_);
  }

  std::string message() const;

  friend bool operator==(const LoadError&, const LoadError&) = default;

 private:
  using What = std::variant<std::monostate, text::Sentence, rdm::RdmError, output::OutputError>;
  LoadError(Kind kind, What what) : kind_(kind), what_(std::move(what)) {}

  Kind kind_;
  What what_;
};

}  // namespace veltrix::tasks::load
