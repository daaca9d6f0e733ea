#pragma once
// What an explored line answers when it answers: a line of two units that
// answer discovery, read as units of two 16-slot personalities, with every
// other call given an empty but well-formed answer of its kind. A real line
// never answers a snapshot with nothing, so none of these do either. A
// channel walk walks two channels (its finish, show and mark are answered by
// the run, which knows whether the line has a walk open); an identify walk
// lights the units in turn and ends now and then; a rig's output now and
// then ends elsewhere.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/tasks/identify/identify_walk.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"

namespace veltrix::appmodel::explorer {

// The units every explored line finds.
const std::vector<std::string>& explored_units();

// A reading of `uid` as the explored line gives it.
client::SnapshotCache::Snapshot explored_snapshot(const std::string& uid);

// The personalities the explored line lists, the last one's description
// naming the call that asked for them ("Extended, call 12"), so a sheet
// shows whose answer it holds.
tasks::edit::Personalities explored_modes(std::uint64_t call);
// The call that `explored_modes` names; none for another description.
std::optional<std::uint64_t> modes_call(const tasks::edit::Personalities& modes);

// The units the explored line's plan read lists, each label naming the
// call that read them ("Bench, call 12"); the earliest call the labels
// name, none when none does.
std::vector<tasks::edit::plan::LineUnit> explored_plan_line(std::uint64_t call);
std::optional<std::uint64_t> plan_line_call(const std::vector<tasks::edit::plan::LineUnit>& units);

// The unit an identify walk's step of call number `number` lights, one of
// `walked` (the units the walk was started on); none when the walk lights
// nothing more. The step's answer, `walk_step_at`.
std::optional<std::string> walk_lit_at(std::uint64_t number,
                                       const std::vector<std::string>& walked);
tasks::identify::WalkStep walk_step_at(std::uint64_t number,
                                       const std::vector<std::string>& walked);
// Whether the watch's question of call number `number` hears that the
// output ended elsewhere.
bool dmx_ended_at(std::uint64_t number);

// Answers `call`, the run's call number `number`, as the explored line
// does; false when the line has no answer for that call (the run then
// fails it).
bool answer_plainly(testing::FakeLineClient::Asked& call, std::uint64_t number);

}  // namespace veltrix::appmodel::explorer
