/*
 * Makes the errors of a channel walk and words them for the user. Each factory sets the kind and
 * just the fields that kind's message needs, and message() picks the wording by kind. Kinds with
 * ready-made text carry a sentence or a nested output error, and the others build theirs from the
 * numbers.
 */
#include "veltrix/tasks/walk/walk_error.hpp"

#include <utility>

namespace veltrix::tasks::walk {

WalkError WalkError::no_channels(const rdm::Uid& uid) {
  WalkError e(Kind::NoChannels);
  e.uid_ = uid;
  return e;
}

WalkError WalkError::not_shown(std::uint16_t channel) {
  WalkError e(Kind::NotShown);
  e.channel_ = channel;
  return e;
}

// number_ is shared between kinds: a step here, a footprint in past_footprint and a byte count in
// note_too_long. It means nothing without the kind.
WalkError WalkError::no_step(std::uint16_t channel, std::size_t step) {
  WalkError e(Kind::NoStep);
  e.channel_ = channel;
  e.number_ = step;
  return e;
}

WalkError WalkError::fixture_changed(text::Sentence sentence) {
  WalkError e(Kind::FixtureChanged);
  e.sentence_ = std::move(sentence);
  return e;
}

WalkError WalkError::past_footprint(std::uint16_t channel, std::uint16_t footprint) {
  WalkError e(Kind::PastFootprint);
  e.channel_ = channel;
  e.number_ = footprint;
  return e;
}

WalkError WalkError::not_journal() { return WalkError(Kind::NotJournal); }

WalkError WalkError::note_too_long(std::size_t length) {
  WalkError e(Kind::NoteTooLong);
  e.number_ = length;
  return e;
}

WalkError WalkError::output_taken(text::Sentence sentence) {
  WalkError e(Kind::OutputTaken);
  e.sentence_ = std::move(sentence);
  return e;
}

WalkError WalkError::output(output::OutputError error) {
  WalkError e(Kind::Output);
  e.output_ = std::move(error);
  return e;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new kind that lacks a message.
std::string WalkError::message() const {
  const std::string channel = std::to_string(channel_);
  const std::string number = std::to_string(number_);
  switch (kind_) {
    case Kind::NoChannels:
      return (uid_ ? uid_->to_string() : std::string()) +
             " has no channels to walk in the mode it is in";
    case Kind::NotShown:
      return "channel " + channel + " is not one this walk shows";
    case Kind::NoStep:
      return "channel " + channel + " has no step " + number;
    case Kind::PastFootprint:
      return "channel " + channel + " is past the fixture's " + number + "-slot footprint";
    case Kind::NotJournal:
      return "not a channel walk's journal";
    case Kind::NoteTooLong:
      return "a note can be at most " + std::to_string(kNoteMax) + " bytes; this one is " + number;
    case Kind::Output:
      return output_ ? output_->message() : std::string();
    // These two carry a finished sentence, so they leave the switch and share the return below it.
    case Kind::FixtureChanged:
    case Kind::OutputTaken:
      break;
  }
  return sentence_ ? sentence_->text() : std::string();
}

}  // namespace veltrix::tasks::walk
