/*
 * Builds the errors a DMX hold can end in and words them. Each factory sets the kind and just the
 * fields that kind needs, and `message` reads them back by kind, so a factory and its text have to
 * be changed together.
 */
#include "veltrix/tasks/output/output_error.hpp"

#include "veltrix/rdm/dmx.hpp"

namespace veltrix::tasks::output {
namespace {
// Taken from the frame size, so the range in the messages follows it.
const std::string kLast = std::to_string(rdm::DmxFrame::kSlots);
}  // namespace

OutputError OutputError::rdm(rdm::RdmError error) {
  OutputError e(Kind::Rdm);
  e.rdm_ = std::move(error);
  return e;
}

OutputError OutputError::rdm_only() {
  return OutputError(Kind::RdmOnly);
}

OutputError OutputError::channel_outside(std::uint16_t channel) {
  OutputError e(Kind::ChannelOutside);
  e.channel_ = channel;
  return e;
}

// `slot` is 32 bits wide because it can pass 65535: channel 65535 at address 512 is slot 66046.
OutputError OutputError::past_universe(const rdm::Uid& fixture, std::uint32_t slot,
                                       std::uint16_t channel, std::uint16_t start_address) {
  OutputError e(Kind::PastUniverse);
  e.fixture_ = fixture;
  e.slot_ = slot;
  e.channel_ = channel;
  e.address_ = start_address;
  return e;
}

OutputError OutputError::not_dmx_address(const rdm::Uid& fixture, std::uint16_t address) {
  OutputError e(Kind::NotDmxAddress);
  e.fixture_ = fixture;
  e.address_ = address;
  return e;
}

std::string OutputError::message() const {
  // `rdm_` and `fixture_` are dereferenced without a check, relying on the factories to have
  // filled them for these kinds.
  switch (kind_) {
    case Kind::Rdm:
      return rdm_->message();
    case Kind::RdmOnly:
      return "this connection cannot send DMX, only RDM";
    case Kind::ChannelOutside:
      return "channel " + std::to_string(channel_) + " is outside 1\u2013" + kLast;
    case Kind::PastUniverse:
      return "channel " + std::to_string(channel_) + " of " + fixture_->to_string() + " is DMX " +
             std::to_string(slot_) +
             ", past the end of the universe \u2014 the fixture is addressed at " +
             std::to_string(address_) + " and does not fit";
    case Kind::NotDmxAddress:
      return fixture_->to_string() + " is addressed at " + std::to_string(address_) +
             ", which is not a DMX channel (1\u2013" + kLast + ")";
  }
  // Reached only by a kind that has no case above.
  return {};
}

}  // namespace veltrix::tasks::output
