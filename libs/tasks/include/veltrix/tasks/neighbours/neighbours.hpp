#pragma once
// Neighbours: where the other chosen units of a line sit in the universe, so
// that a load test or a mode sweep can say which other unit would light as
// well before it drives channels, and which units it could not check.
//
//   auto n = Neighbours::read(controller, unit, chosen, models);
//   if (!n) return n.error();                        // the line failed, or cancelled
//   for (const Uid& other : n->sharing(slots)) warn(other);
//   if (auto note = n->unchecked_note(locale)) say(*note);

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/chosen/chosen.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::tasks::neighbours {

// One block of DMX slots one device takes.
struct Run {
  rdm::Uid uid;
  std::uint16_t sub_device = 0;  // 0: the root device
  std::uint16_t first = 0;       // 1 to 512
  std::uint16_t last = 0;        // first + footprint - 1, at most 512

  friend bool operator==(const Run&, const Run&) = default;
};

// The run of a device at `start` taking `footprint` slots; none when the start
// is not 1 to 512. (A footprint of 0 gives the one slot at the start.)
std::optional<Run> run(const rdm::Uid& uid, std::uint16_t sub_device, std::uint16_t start,
                       std::uint16_t footprint);

struct Neighbours {
  // In the order the units were asked: a unit's root run, or one per
  // sub-device that takes slots, in sub-device order.
  std::vector<Run> runs;
  // The other units not asked (left alone) or not saying where they are, in
  // discovery order.
  std::vector<rdm::Uid> unchecked;

  // Discovers the line and asks every other chosen unit where it sits: its
  // placement, and for a unit without a footprint each of its (at most 64)
  // sub-devices' DEVICE_INFO. A failed request is asked once more; a second
  // failure marks the unit unchecked. A failed discovery, a transport failure
  // or a cancellation ends it with that error. The unit under test is never
  // in the result.
  static Result<Neighbours, rdm::RdmError> read(rdm::Controller& controller,
                                                const rdm::Uid& under_test,
                                                const chosen::Chosen& chosen,
                                                const knowledge::quirks::ProfileLibrary& models);

  // The first slot from `first` through first + count - 1 (none past 65535)
  // that lies in a run, with the first such run.
  std::optional<std::pair<std::uint16_t, Run>> overlap_run(std::uint16_t first,
                                                           std::uint16_t count) const;
  // The units of every run holding one of `slots`, in run order, a unit
  // repeated in consecutive runs said once.
  std::vector<rdm::Uid> sharing(std::span<const std::uint16_t> slots) const;
  // "neighbours-unchecked" naming the unchecked units; none when there are none.
  std::optional<text::Sentence> unchecked_note(const text::Locale& locale) const;

  friend bool operator==(const Neighbours&, const Neighbours&) = default;
};

}  // namespace veltrix::tasks::neighbours
