#pragma once
// SimResponder: the simulated RDM line, a transport whose responders are
// simulated units (SimDevice). It hands each request to the units it is
// addressed to and gives back the first reply with a modelled round-trip time
// (computed, never slept), answers DISC_UNIQUE_BRANCH from the units' UIDs
// (collisions included), and hands DMX frames to every unit.
//
//   SimResponder line = bench();                       // aura, dimmer, rack
//   auto line = bench_from_env();                      // or the VELTRIX_SIM_ variables
//   if (!line) { print(line.error().message()); line = bench(); }
//   Controller controller(std::make_unique<SimResponder>(std::move(*line)), me);
//
// A line is a plain value used by one caller at a time; it holds no lock and
// starts no thread. Only the pacing of discovery sleeps, on the line's clock.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"
#include "veltrix/rdm/transport.hpp"

namespace veltrix::rdm::sim {

// Replies later than this are not heard by send_request.
inline constexpr Duration kReplyWindow = std::chrono::milliseconds(250);
// The delay of a late reply (VELTRIX_SIM_LATE).
inline constexpr Duration kLateDelay = std::chrono::milliseconds(310);

class SimResponder final : public RdmTransport {
 public:
  // An empty line on the system clock.
  SimResponder() = default;
  // An empty line whose discovery pacing sleeps on, and whose leave times are
  // compared with, `clock` (which must outlive the line).
  explicit SimResponder(Clock& clock) : clock_(&clock) {}

  // The units in line order: the first one asked, and whose reply wins.
  std::vector<SimDevice> units;
  // When present, each DISC_UNIQUE_BRANCH is answered after this long, or
  // sooner once the pause stop answers true (checked every 50 ms).
  std::optional<Duration> discovery_pace;

  // The line with `unit` appended.
  SimResponder with_device(SimDevice unit) &&;
  // The line with an exact copy of the first unit with `uid` appended; the
  // line unchanged when no unit has that UID.
  SimResponder with_clone_of(const Uid& uid) &&;
  // The first unit with `uid`, or null.
  const SimDevice* device(const Uid& uid) const;
  SimDevice* device_mut(const Uid& uid);

  Clock& clock() const { return *clock_; }

  // ---- RdmTransport ----
  // Fails only when a reply cannot be encoded.
  Result<MaybeReply, TransportError> send_request(ByteView request) override;
  Result<PatientReply, TransportError> send_request_patiently(ByteView request,
                                                              Duration patience) override;
  // Never fails.
  Result<MaybeReply, TransportError> send_discovery(ByteView request) override;
  bool can_send_dmx() override { return true; }
  Status<TransportError> send_dmx(const DmxFrame& frame) override;
  void stop_dmx() override;
  bool stop_ends_output() override { return false; }
  std::optional<DmxFrame> held_dmx() override { return held_; }
  // The modelled round trip of the last reply send_request or
  // send_request_patiently returned; absent after a send without one.
  std::optional<Duration> last_round_trip() override { return last_round_trip_; }
  void set_pause_stop(StopCheck stop) override { pause_stop_ = std::move(stop); }

 private:
  struct Exchanged {
    Bytes reply;
    Duration delay{0};
  };
  // The reply to one request and its delay, or nothing; moves the units'
  // lost, late and jitter counters.
  Result<std::optional<Exchanged>, TransportError> exchange(ByteView request);
  // Sleeps the discovery pace on the line's clock: whole when no pause stop
  // is set, else in slices until the stop answers true.
  void pause(Duration pace);

  Clock* clock_ = &system_clock();
  std::optional<DmxFrame> held_;
  std::optional<Duration> last_round_trip_;
  StopCheck pause_stop_;
};

// ---- Building lines ----

// The full bench: the aura 4D50:0A1B2C3D, the dimmer 7FF1:00000042 and the
// rack 7FF1:00000100, in that order, without jitter.
SimResponder bench();

// A line of the named bench fixtures ("aura", "dimmer", "rack") in order; a
// further unit of a name gets the next device number and is made the next
// unit off the truck. An unknown name gives the error
// "unknown simulated fixture "{name}" (expected one of: aura, dimmer, rack)".
Result<SimResponder, std::string> line_of(std::span<const std::string_view> names);

// The values of the VELTRIX_SIM_ variables, taken once.
class SimEnv {
 public:
  // The variables in the order they are applied.
  static constexpr std::array<std::string_view, 17> kVariables = {
      "VELTRIX_SIM_FIXTURES",   "VELTRIX_SIM_DISCOVERY_PACE",  "VELTRIX_SIM_CLONE",
      "VELTRIX_SIM_DROP",       "VELTRIX_SIM_MISBEHAVE",       "VELTRIX_SIM_LATE",
      "VELTRIX_SIM_LOSE",       "VELTRIX_SIM_STUCK_FOOTPRINT", "VELTRIX_SIM_SLOW",
      "VELTRIX_SIM_UNLABELLED", "VELTRIX_SIM_NO_SLOTS",        "VELTRIX_SIM_SILENT",
      "VELTRIX_SIM_IGNORE_SET", "VELTRIX_SIM_PLAYBACK",        "VELTRIX_SIM_STARTUP",
      "VELTRIX_SIM_LOSS",       "VELTRIX_SIM_TEMPLATE",
  };

  // Reads every variable from the process environment, now.
  static SimEnv from_process();

  // Sets one variable (its name must be one of kVariables).
  SimEnv& set(std::string_view variable, std::string value);
  // The variable's bytes as found, or nothing when it is unset.
  const std::optional<std::string>& get(std::string_view variable) const;

 private:
  std::array<std::optional<std::string>, kVariables.size()> values_;
};

// The first bad VELTRIX_SIM_ variable: its name and the sentence that says
// what is wrong, which begins with the name.
class SimConfigError {
 public:
  SimConfigError(std::string_view variable, std::string text)
      : variable_(variable), text_(std::move(text)) {}
  const std::string& variable() const { return variable_; }
  const std::string& message() const { return text_; }
  friend bool operator==(const SimConfigError&, const SimConfigError&) = default;

 private:
  std::string variable_;
  std::string text_;
};

// The line the variables describe: VELTRIX_SIM_FIXTURES (or the full bench),
// then each further variable in order; a variable that is unset or not valid
// UTF-8 is skipped, the first bad one ends the reading. Every unit then gets
// a jitter generator seeded from its UID. Leave times count from
// `clock.now()`, and the line keeps `clock`.
Result<SimResponder, SimConfigError> bench_from(const SimEnv& env, Clock& clock = system_clock());
// bench_from with the process environment, read once at this call.
Result<SimResponder, SimConfigError> bench_from_env();

// ---- Readers of structured variable values ----

// "UID:rest": the text before the second ":" must be a UID; the rest is
// everything after it. Else "{variable}="{value}" does not start with <UID>:".
Result<std::pair<Uid, std::string>, std::string> uid_and_list(std::string_view variable,
                                                              std::string_view value);
// "UID:pid,pid...": each PID as 0x hex or a standard PID name. Else the text
// of uid_and_list or "{variable}: "{item}" is neither a PID name nor 0x hex".
Result<std::pair<Uid, std::vector<std::uint16_t>>, std::string> uid_and_pids(
    std::string_view variable, std::string_view value);
// A DMX_FAIL_MODE / DMX_STARTUP_MODE setting: "level=N" (0 to 255) or a scene
// of `unit` (sim_scene).
Result<pid::e1_37_1::NoSignalMode, std::string> sim_no_signal(std::string_view variable,
                                                              std::string_view text,
                                                              const SimDevice& unit);

// The jitter seed of a unit: the SplitMix64 finaliser of its 48-bit UID, never 0.
std::uint64_t jitter_seed(const Uid& uid);

}  // namespace veltrix::rdm::sim
