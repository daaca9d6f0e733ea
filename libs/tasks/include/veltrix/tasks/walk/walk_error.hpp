#pragma once
// WalkError: every failure of a channel walk, each rendering one sentence
// with the offending values in it. Output carries the output hold's error;
// FixtureChanged and OutputTaken carry the sentence that is their text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/tasks/output/output_error.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::tasks::walk {

class WalkError {
 public:
  enum class Kind : std::uint8_t {
    NoChannels,      // "{uid} has no channels to walk in the mode it is in"
    NotShown,        // "channel {} is not one this walk shows"
    NoStep,          // "channel {} has no step {}"
    FixtureChanged,  // "walk-fixture-changed"
    PastFootprint,   // "channel {} is past the fixture's {}-slot footprint"
    NotJournal,      // "not a channel walk's journal"
    NoteTooLong,     // "a note can be at most {} bytes; this one is {}"
    OutputTaken,     // "walk-output-taken"
    Output,          // the output error's own text
  };

  static WalkError no_channels(const rdm::Uid& uid);
  static WalkError not_shown(std::uint16_t channel);
  static WalkError no_step(std::uint16_t channel, std::size_t step);
  static WalkError fixture_changed(text::Sentence sentence);
  static WalkError past_footprint(std::uint16_t channel, std::uint16_t footprint);
  static WalkError not_journal();
  static WalkError note_too_long(std::size_t length);
  static WalkError output_taken(text::Sentence sentence);
  static WalkError output(output::OutputError error);

  Kind kind() const { return kind_; }
  const std::optional<rdm::Uid>& uid() const { return uid_; }
  std::uint16_t channel() const { return channel_; }
  // NoStep's step, PastFootprint's footprint, NoteTooLong's length.
  std::size_t number() const { return number_; }
  const std::optional<text::Sentence>& sentence() const { return sentence_; }
  const std::optional<output::OutputError>& output_error() const { return output_; }

  std::string message() const;

  friend bool operator==(const WalkError&, const WalkError&) = default;

 private:
  explicit WalkError(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::optional<rdm::Uid> uid_;
  std::uint16_t channel_ = 0;
  std::size_t number_ = 0;
  std::optional<text::Sentence> sentence_;
  std::optional<output::OutputError> output_;
};

// The longest note a mark keeps, in bytes.
inline constexpr std::size_t kNoteMax = 8192;

}  // namespace veltrix::tasks::walk
