#pragma once
// OutputError: why a DMX hold did not happen. Nothing was sent for any kind
// but Rdm after the frame's send.

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::tasks::output {

class OutputError {
 public:
  enum class Kind : std::uint8_t {
    Rdm,             // the RdmError's own sentence
    RdmOnly,         // "this connection cannot send DMX, only RDM"
    ChannelOutside,  // "channel {} is outside 1–512"
    PastUniverse,    // "channel {} of {} is DMX {}, past the end of the universe — ..."
    NotDmxAddress,   // "{} is addressed at {}, which is not a DMX channel (1–512)"
  };

  static OutputError rdm(rdm::RdmError error);
  static OutputError rdm_only();
  static OutputError channel_outside(std::uint16_t channel);
  static OutputError past_universe(const rdm::Uid& fixture, std::uint32_t slot,
                                   std::uint16_t channel, std::uint16_t start_address);
  static OutputError not_dmx_address(const rdm::Uid& fixture, std::uint16_t address);

  Kind kind() const { return kind_; }
  const std::optional<rdm::RdmError>& rdm_error() const { return rdm_; }
  const std::optional<rdm::Uid>& fixture() const { return fixture_; }
  std::uint16_t channel() const { return channel_; }
  std::uint32_t slot() const { return slot_; }
  // PastUniverse's start address, NotDmxAddress's address.
  std::uint16_t address() const { return address_; }

  std::string message() const;

  friend bool operator==(const OutputError&, const OutputError&) = default;

 private:
  explicit OutputError(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::optional<rdm::RdmError> rdm_;
  std::optional<rdm::Uid> fixture_;
  std::uint16_t channel_ = 0;
  std::uint32_t slot_ = 0;
  std::uint16_t address_ = 0;
};

}  // namespace veltrix::tasks::output
