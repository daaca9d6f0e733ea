#pragma once
// SweepError: why a mode sweep could not start. Five kinds carry the sentence
// that is their text; two have a fixed text; one wraps the controller error
// met while reading the unit before the sweep.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::tasks::sweep {

class SweepError {
 public:
  enum class Kind : std::uint8_t {
    OneMode,          // "sweep-one-mode"
    NotListed,        // "sweep-not-listed"
    NoFootprint,      // "sweep-no-footprint"
    CannotDrive,      // the connection cannot send DMX
    NoSensors,        // "load-no-sensors"
    WalkNeedsPerson,  // a channel walk asked for in one call
    TooLong,          // "sweep-too-long"
    Rdm,              // reading the unit failed
  };

  static constexpr std::string_view kCannotDrive =
      "this connection can ask questions but cannot send DMX, so it cannot drive a fixture";
  static constexpr std::string_view kWalkNeedsPerson =
      "a channel walk is judged by a person, one channel at a time, so it is run from the app or "
      "the CLI rather than in one call";

  // `kind` is one of the five that carry a sentence.
  static SweepError refused(Kind kind, text::Sentence sentence);
  static SweepError cannot_drive() { return SweepError(Kind::CannotDrive); }
  static SweepError walk_needs_person() { return SweepError(Kind::WalkNeedsPerson); }
  static SweepError rdm(rdm::RdmError error);

  Kind kind() const { return kind_; }
  // The carried sentence (the five sentence kinds) and controller error (Rdm).
  const std::optional<text::Sentence>& sentence() const { return sentence_; }
  const std::optional<rdm::RdmError>& rdm_error() const { return rdm_; }

  // The error's own text.
  std::string message() const;

  friend bool operator==(const SweepError&, const SweepError&) = default;

 private:
  explicit SweepError(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::optional<text::Sentence> sentence_;
  std::optional<rdm::RdmError> rdm_;
};

}  // namespace veltrix::tasks::sweep
