/*
 * Tests whether a responder really stores its identify flag by setting it on and off and reading
 * it after each SET. identify_stored reads the starting state first, and exercise then does the
 * SETs and reads while recording what the unit was last known to hold. That belief is what restore
 * uses afterwards to decide whether another SET is needed. Non-fatal errors end up in the verdict,
 * while a fatal one is returned in place of a check. The verdict and the outcome of the restore
 * are joined into one detail message at the end.
 */
#include "veltrix/findings/behaviour/identify_stored.hpp"

#include "error_group.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::behaviour {
namespace {

using rdm::RdmError;
using text::Message;

// What the rule last set with an acknowledged SET.
enum class Believed : std::uint8_t { Off, On, Unknown };

// Turns a flag value that is known for certain into a belief; Unknown is set only after a SET
// whose effect is in doubt.
Believed believed_of(bool on) {
  return on ? Believed::On : Believed::Off;
}

// Starts as a pass without detail, so a run that meets no problem leaves it untouched and the
// caller supplies the pass message.
struct StoredVerdict {
  Outcome outcome = Outcome::Passed;
  std::optional<Message> detail;

  void fail(Message m) {
    outcome = Outcome::Failed;
    detail = std::move(m);
  }
  void skip(Message m) {
    outcome = Outcome::Skipped;
    detail = std::move(m);
  }
  // An error of a read or a SET that is not fatal becomes the rule's detail.
  void not_done(const RdmError& e, Message not_answered) {
    // A unit that kept deferring or whose reply did not match says nothing about storage, so the
    // check is skipped; a missing or refused answer counts as a failure.
    if (group_of(e) == ErrorGroup::NoControl)
      skip(Message("behaviour-identify-no-control").arg("error", e.message()));
    else
      fail(std::move(not_answered));
  }
};

Message unreadable_stored(const RdmError& e) {
  return Message("behaviour-identify-unreadable").arg("error", e.message());
}
Message set_refused(const char* state, const RdmError& e) {
  return Message("behaviour-identify-set-refused").arg("state", state).arg("error", e.message());
}
Message not_stored(const char* state, const char* got) {
  return Message("behaviour-identify-not-stored").arg("state", state).arg("got", got);
}
const char* left(bool on) {
  return on ? "left-on" : "left-off";
}

// Steps 2 to 4: identify on, read, off, read. Returns a fatal error, or
// nothing with the verdict and believed state updated.
std::optional<RdmError> exercise(rdm::Controller& c, const rdm::SubDevice& root,
                                 const rdm::Uid& unit, bool initial, StoredVerdict& v,
                                 Believed& believed) {
  // A NACK means the SET was not carried out, so the flag keeps the value passed as on_nack. After
  // other errors the SET may or may not have taken effect, hence Unknown.
  const auto after_set_error = [&](const RdmError& e, Believed on_nack) {
    believed = e.kind() == RdmError::Kind::Nack ? on_nack : Believed::Unknown;
  };
  if (auto set = c.set_identify(unit, true); !set) {
    if (group_of(set.error()) == ErrorGroup::Fatal) return set.error();
    // The first SET can only be refused while the flag is still in its initial state, so a NACK
    // here makes restore send nothing.
    after_set_error(set.error(), believed_of(initial));
    v.not_done(set.error(), set_refused("on", set.error()));
    return std::nullopt;
  }
  believed = Believed::On;

  // The acknowledgement alone proves nothing about storage, so the flag is read back through its
  // own GET.
  auto read = root.identify_device();
  if (!read) {
    if (group_of(read.error()) == ErrorGroup::Fatal) return read.error();
    v.not_done(read.error(), unreadable_stored(read.error()));
    return std::nullopt;
  }
  if (!*read) {
    v.fail(not_stored("on", "off"));
    return std::nullopt;
  }

  if (auto set = c.set_identify(unit, false); !set) {
    if (group_of(set.error()) == ErrorGroup::Fatal) return set.error();
    // The earlier SET to on was acknowledged, so a refused off leaves the flag on.
    after_set_error(set.error(), Believed::On);
    v.not_done(set.error(), set_refused("off", set.error()));
    return std::nullopt;
  }
  believed = Believed::Off;

  read = root.identify_device();
  if (!read) {
    if (group_of(read.error()) == ErrorGroup::Fatal) return read.error();
    v.not_done(read.error(), unreadable_stored(read.error()));
  } else if (*read) {
    v.fail(not_stored("off", "on"));
  }
  return std::nullopt;
}

// Step 5's read back after a restoring SET that did not come back clean.
Result<std::string, RdmError> read_back(const rdm::SubDevice& root, bool initial) {
  auto read = root.identify_device();
  if (!read) {
    if (group_of(read.error()) == ErrorGroup::Fatal) return std::move(read).error();
    return std::string("unknown");
  }
  // With an initial state of off, reading off gives "yes" and reading on gives "left-on".
  return std::string(*read == initial ? "yes" : left(*read));
}

// Step 5: puts the flag back when it may differ from the initial state.
Result<std::string, RdmError> restore(rdm::Controller& c, const rdm::SubDevice& root,
                                      const rdm::Uid& unit, bool initial, Believed believed) {
  // Example: initially on, both SETs acknowledged, so the belief is Off and differs from On;
  // identify is set on again. Had it started off, no SET would be sent.
  if (believed == believed_of(initial)) return std::string("yes");
  auto set = c.set_identify(unit, initial);
  if (set) return std::string("yes");
  const RdmError& e = set.error();
  if (e.kind() == RdmError::Kind::Nack) {
    // The refused SET changed nothing, so the last belief still holds and no read is needed unless
    // it was Unknown.
    if (believed != Believed::Unknown) return std::string(left(believed == Believed::On));
    return read_back(root, initial);
  }
  if (group_of(e) == ErrorGroup::Fatal) return std::move(set).error();
  return read_back(root, initial);
}

}  // namespace

Result<BehaviourCheck, RdmError> identify_stored(rdm::Controller& controller, const rdm::Uid& unit,
                                                 const text::Locale& locale) {
  const rdm::SubDevice root(controller, unit);
  StoredVerdict v;
  std::string restored = "yes";

  auto initial = root.identify_device();
  if (!initial) {
    if (group_of(initial.error()) == ErrorGroup::Fatal) return std::move(initial).error();
    v.not_done(initial.error(), unreadable_stored(initial.error()));
  } else {
    Believed believed = believed_of(*initial);
    if (auto fatal = exercise(controller, root, unit, *initial, v, believed))
      return std::move(*fatal);
    auto back = restore(controller, root, unit, *initial, believed);
    if (!back) return std::move(back).error();
    restored = std::move(*back);
  }

  Message detail = v.detail ? std::move(*v.detail) : Message("behaviour-identify-pass");
  // Only a pass is lowered here; a check that already failed or was skipped keeps its outcome and
  // just carries the restore result in its detail.
  if (restored != "yes" && v.outcome == Outcome::Passed) v.outcome = Outcome::Failed;
  return built("identify-stored", "§10.11.1", v.outcome,
               std::move(detail).arg("restored", restored), locale);
}

}  // namespace veltrix::findings::behaviour
