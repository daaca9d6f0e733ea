/*
 * Builds one ArtNetError per failure through named factories and later renders it as a sentence
 * for the user. The kind decides which fields mean anything, and some are shared: `text_` is a
 * prefix for Io, a reason for ReceiverStopped and the node's name for the port and failsafe kinds.
 * A factory must therefore fill every field that its kind's case in message() reads. Only Io
 * errors also give an OS error code, through source().
 */
#include "veltrix/artnet/artnet_error.hpp"

#include "veltrix/core/io_error.hpp"

namespace veltrix::artnet {

// Each phrase has to read on after "is set to" in the FailsafeLights message, and after "is now
// set to" where the receive thread ends a hold. A value outside the four gives an empty string,
// not null, so it can still be joined to a std::string.
const char* words(Failsafe failsafe) {
  switch (failsafe) {
    case Failsafe::HoldLast: return "hold its last frame";
    case Failsafe::Zero: return "go to zero";
    case Failsafe::Full: return "go to full";
    case Failsafe::Scene: return "play its stored scene";
  }
  return "";
}

ArtNetError ArtNetError::io(int code) {
  ArtNetError e(Kind::Io);
  e.os_error_ = code;
  return e;
}
// Shares Kind::Io with io(), so source() still yields the code; the non-empty text replaces the
// "network" prefix in message().
ArtNetError ArtNetError::no_thread(int code) {
  ArtNetError e(Kind::Io);
  e.os_error_ = code;
  e.text_ = core::kNoThreadText;
  return e;
}
// The reason may itself be a finished message: when a socket read fails, the receive loop stores
// io(e).message(), and open() and next_table() pass that here, giving "the Art-Net receiver
// stopped: network: ...".
ArtNetError ArtNetError::receiver_stopped(std::string reason) {
  ArtNetError e(Kind::ReceiverStopped);
  e.text_ = std::move(reason);
  return e;
}
// The braced return needs a three-argument constructor that is not explicit; the one-argument
// kinds name the type instead.
ArtNetError ArtNetError::already_open(const Node& node, rdm::PortAddress universe) {
  return {Kind::AlreadyOpen, node, universe};
}
ArtNetError ArtNetError::no_such_port(const Node& node, rdm::PortAddress universe) {
  return {Kind::NoSuchPort, node, universe};
}
ArtNetError ArtNetError::rdm_disabled(const Node& node, rdm::PortAddress universe) {
  return {Kind::RdmDisabled, node, universe};
}
ArtNetError ArtNetError::no_table(const Node& node, rdm::PortAddress universe, Seconds waited) {
  ArtNetError e(Kind::NoTable, node, universe);
  e.waited_ = waited;
  return e;
}
ArtNetError ArtNetError::table_not_ready(const Node& node, rdm::PortAddress universe) {
  return {Kind::TableNotReady, node, universe};
}
ArtNetError ArtNetError::discovery_timeout(const Node& node, rdm::PortAddress universe,
                                           Seconds waited) {
  ArtNetError e(Kind::DiscoveryTimeout, node, universe);
  e.waited_ = waited;
  return e;
}
ArtNetError ArtNetError::no_table_after_flush(const Node& node, rdm::PortAddress universe,
                                              Seconds waited) {
  ArtNetError e(Kind::NoTableAfterFlush, node, universe);
  e.waited_ = waited;
  return e;
}
ArtNetError ArtNetError::discovery_cancelled(const Node& node, rdm::PortAddress universe) {
  return {Kind::DiscoveryCancelled, node, universe};
}
ArtNetError ArtNetError::discovery_is_the_nodes() { return ArtNetError(Kind::DiscoveryIsTheNodes); }
ArtNetError ArtNetError::no_poll_reply(const Node& node, rdm::PortAddress universe) {
  return {Kind::NoPollReply, node, universe};
}
// Leaves `by_` unset, so message() picks between its two other PortDriven texts by
// `ours_recently`.
ArtNetError ArtNetError::port_driven(const Node& node, std::string name, rdm::PortAddress universe,
                                     bool ours_recently) {
  ArtNetError e(Kind::PortDriven, node, universe);
  e.text_ = std::move(name);
  e.flag_ = ours_recently;
  return e;
}
// Same kind as port_driven(), told apart only by `by_`. An empty `by` would lose the "took
// universe" wording and fall through to the later PortDriven texts.
ArtNetError ArtNetError::port_taken(const Node& node, std::string name, rdm::PortAddress universe,
                                    std::string by) {
  ArtNetError e(Kind::PortDriven, node, universe);
  e.text_ = std::move(name);
  e.by_ = std::move(by);
  return e;
}
ArtNetError ArtNetError::port_is_sacn(const Node& node, std::string name,
                                      rdm::PortAddress universe) {
  ArtNetError e(Kind::PortIsSacn, node, universe);
  e.text_ = std::move(name);
  return e;
}
// Takes no universe, so `node_` is set by hand and the message must not name one.
ArtNetError ArtNetError::failsafe_lights(const Node& node, std::string name, Failsafe failsafe) {
  ArtNetError e(Kind::FailsafeLights);
  e.node_ = node;
  e.text_ = std::move(name);
  e.failsafe_ = failsafe;
  return e;
}
ArtNetError ArtNetError::encode(EncodeError error) {
  ArtNetError e(Kind::Encode);
  e.encode_ = error;
  return e;
}

std::string ArtNetError::message() const {
  // These three are built for every kind, even those whose factory set no node, universe or wait;
  // only the cases that have them may use them.
  const std::string node = node_.ip_string();
  const std::string universe = universe_.to_string();
  const std::string waited = std::to_string(waited_.count()) + "s";
  switch (kind_) {
    case Kind::Io:
      if (!text_.empty()) return text_ + ": " + core::io_message(os_error_);
      return "network: " + core::io_message(os_error_);
    case Kind::ReceiverStopped:
      return "the Art-Net receiver stopped: " + text_;
    case Kind::AlreadyOpen:
      return "universe " + universe + " on " + node + " is already open";
    case Kind::NoSuchPort:
      return node + " has no output on universe " + universe;
    case Kind::RdmDisabled:
      return "RDM is switched off on universe " + universe + " at " + node;
    case Kind::NoTable:
      return "no table of devices from " + node + " for universe " + universe + " within " + waited;
    case Kind::TableNotReady:
      return node + " says the table of devices for universe " + universe +
             " is not ready: its discovery has not finished";
    case Kind::DiscoveryTimeout:
      return "discovery on universe " + universe + " at " + node + " did not finish within " +
             waited;
    case Kind::NoTableAfterFlush:
      return "universe " + universe + " at " + node + " sent no table of devices in " + waited +
             " after being asked to rediscover: the node may not run discovery at all \u2014 on "
             "some nodes (DMXking's) a discovery period of 0 turns it off";
    case Kind::DiscoveryCancelled:
      return "discovery on universe " + universe + " at " + node + " was cancelled";
    case Kind::DiscoveryIsTheNodes:
      return "a node runs discovery itself; its table of devices is read instead";
    case Kind::NoPollReply:
      return node + " did not answer two polls, so whether anything else is driving universe " +
             universe + " is not known \u2014 nothing was sent";
    case Kind::PortDriven:
      // Order matters: a known taker is the most definite cause, so it is tested before the guess
      // that the output is the bench's own last hold, and the plain refusal comes last.
      if (!by_.empty()) {
        return by_ + " took universe " + universe + " on " + text_ + " (" + node +
               ") from Veltrix's last hold there, and the node still reports output on it, so "
               "Veltrix will not send to it";
      }
      if (flag_) {
        return text_ + " (" + node + ") still reports output on universe " + universe +
               " \u2014 most likely the bench's own last hold, which a node may go on reporting "
               "for a few seconds after it ends; try again shortly";
      }
      return text_ + " (" + node + ") reports that it is already outputting on its port for universe " +
             universe + ", so Veltrix will not send to it";
    case Kind::PortIsSacn:
      return "universe " + universe + " on " + text_ + " (" + node +
             ") takes sACN, which Veltrix does not send, so it will not send DMX to it";
    case Kind::FailsafeLights:
      return text_ + " (" + node + ") is set to " + words(failsafe_) +
             " when its data stops, so ending output there would light the fixture \u2014 set "
             "its failsafe to hold or zero to send DMX through it";
    case Kind::Encode:
      return encode_.message();
  }
  // Reached only by a kind outside the cases above. Without a default label, a compiler that
  // checks enum switches can report a kind left out.
  return {};
}

// The code is read as an errno value, hence the system category. An encode error gives nullopt
// too: its detail is in message() alone.
std::optional<std::error_code> ArtNetError::source() const {
  if (kind_ != Kind::Io) return std::nullopt;
  return std::error_code(os_error_, std::system_category());
}

}  // namespace veltrix::artnet
