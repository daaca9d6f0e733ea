// What the model keeps of each unit read, with a fake line: quirks, profile
// slots and GDTF matches replaced or dropped, and complaints recorded in the
// symptoms' order with their readings.

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <random>

#include "model_fixture.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace unit_knowledge_test {

using findings::symptom::Symptom;
using findings::symptom::SymptomReading;
using testing::FakeLineClient;
using testing::wait_until;
using Symptoms = std::vector<Symptom>;

const std::string kA = "7FF0:00000001";
const std::string kB = "7FF0:00000002";

// A model wired to a fake line, with two units listed and neither read yet. The model is built
// from test.services(), so `test` has to stay declared before it. The test shares ownership of the
// fake, so it can queue answers and look at the calls even after the model's client is taken away.
struct Line {
  ModelServicesForTest test;
  AppModel model{test.services()};
  std::shared_ptr<FakeLineClient> line = std::make_shared<FakeLineClient>();

  Line() {
    TestAccess::set_client(model, line);
    Fixture a, b;
    a.uid = kA;
    b.uid = kB;
    TestAccess::set_fixtures(model, {a, b});
  }
  // Gives one unit a reading that holds nothing but its time. The snapshot map is copied, changed
  // and set whole, so readings of other units stay.
  void read(const std::string& uid, std::uint64_t at_ms) {
    auto snapshot = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
    snapshot->taken_at_unix_ms = at_ms;
    auto snapshots = model.readings().snapshots();
    snapshots[uid] = snapshot;
    TestAccess::set_snapshots(model.readings(), snapshots);
  }
  std::size_t count(const std::string& call) const {
    return static_cast<std::ptrdiff_t>(line->calls.count(call));
  }
};

TEST(UnitKnowledge, ARefreshReplacesTheEntryAndAFailedOneRemovesIt) {
  // One row for each kind of knowledge. The call's name serves twice: as the fake's key for the
  // refusal and as the trace that tells which row failed.
  struct Case {
    std::string call;
    std::function<QCoro::Task<>(AppModel&)> refresh;
    std::function<bool(const AppModel&)> holds;
    std::function<void(FakeLineClient&)> answer;
  };
  const std::vector<Case> cases = {
      {"quirks", [](AppModel& m) { return m.knowledge_model().refresh_quirks(kA); },
       [](const AppModel& m) { return m.knowledge_model().quirks().contains(kA); },
       [](FakeLineClient& l) { l.answer("quirks", knowledge::quirks::QuirkReport{}); }},
      {"profile_slots", [](AppModel& m) { return m.knowledge_model().refresh_profile_slots(kA); },
       [](const AppModel& m) { return m.knowledge_model().profile_slots().contains(kA); },
       [](FakeLineClient& l) { l.answer("profile_slots", knowledge::quirks::ProfileSlots{}); }},
      {"gdtf_match", [](AppModel& m) { return m.knowledge_model().refresh_gdtf(kA); },
       [](const AppModel& m) { return m.knowledge_model().gdtf_matches().contains(kA); },
       [](FakeLineClient& l) { l.answer("gdtf_match", knowledge::gdtf::GdtfMatch{}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    Line l;
    c.answer(*l.line);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. Its end can't be seen here, hence the waits on the model's state.
    c.refresh(l.model);
    ASSERT_TRUE(wait_until([&] { return c.holds(l.model); }));
    // The entry is present at this point, so its absence after the second refresh can come from
    // nothing but the refusal.
    l.line->refuse(c.call, client::ClientError("no snapshot taken for " + kA));
    c.refresh(l.model);
    ASSERT_TRUE(wait_until([&] { return !c.holds(l.model); }));
    // A refused refresh shows no banner, unlike a refused set_complaint, which does.
    EXPECT_FALSE(l.model.error_message());
  }
}

TEST(UnitKnowledge, WithoutALineNothingIsAskedOrChanged) {
  Line l;
  // `l.line` still holds the fake after the model loses it, so any call that slipped through would
  // be seen in its list.
  TestAccess::set_client(l.model, nullptr);
  TestAccess::set_complaints(l.model.knowledge_model(), {{kA, {Symptom::Dim}}});
  l.model.knowledge_model().refresh_quirks(kA);
  l.model.knowledge_model().refresh_complaint(kA);
  // Dim is already kept for kA, so a toggle that changed the model before looking for a line would
  // leave an empty complaint, and the last check would catch it.
  l.model.knowledge_model().toggle_symptom(Symptom::Dim, kA);
  l.model.knowledge_model().load_symptom_options();
  EXPECT_TRUE(l.line->calls.empty());
  EXPECT_EQ(l.model.knowledge_model().complaints().at(kA), Symptoms{Symptom::Dim});
}

// Both answers are queued before the call. The readings are waited for because they come last:
// once they are there, the complaint has been recorded and kept too.
TEST(Complaints, RecordedInTheFixedOrderThenRead) {
  Line l;
  l.read(kA, 1234);
  l.line->answer("set_complaint", std::string("saved"));
  l.line->answer("read_complaint", std::vector<SymptomReading>(1));
  l.model.knowledge_model().set_complaint({Symptom::Dim, Symptom::Flickers, Symptom::Dim}, kA);
  ASSERT_TRUE(
      wait_until([&] { return l.model.knowledge_model().complaint_readings().contains(kA); }));
  EXPECT_EQ(l.model.knowledge_model().complaints().at(kA),
            (Symptoms{Symptom::Flickers, Symptom::Dim}));
  // The time sent is the one of the unit's snapshot, 1234 from read() above, and the symptoms go
  // out already ordered and without the second Dim.
  auto recorded = l.line->last("set_complaint")
                      ->arguments<std::string, std::optional<std::int64_t>, Symptoms>();
  EXPECT_EQ(recorded, std::make_tuple(kA, std::optional<std::int64_t>(1234),
                                      Symptoms{Symptom::Flickers, Symptom::Dim}));
  auto read =
      l.line->last("read_complaint")->arguments<std::string, std::vector<std::string>, Symptoms>();
  // The reading is asked with every listed unit, kB included, though kB has neither a snapshot nor
  // a complaint.
  EXPECT_EQ(std::get<1>(read), (std::vector<std::string>{kA, kB}));
  EXPECT_FALSE(l.model.busy());
}

TEST(Complaints, TogglingTheLastSymptomOffKeepsAnEmptyComplaintWithoutReadings) {
  Line l;
  l.read(kA, 1);
  TestAccess::set_complaints(l.model.knowledge_model(), {{kA, {Symptom::Dim}}});
  // A reading is put in place first, so that its removal is a change the test can wait for.
  TestAccess::set_complaint_readings(l.model.knowledge_model(), {{kA, std::vector<SymptomReading>(1)}});
  l.line->answer("set_complaint", std::string("saved"));
  l.model.knowledge_model().toggle_symptom(Symptom::Dim, kA);
  ASSERT_TRUE(
      wait_until([&] { return !l.model.knowledge_model().complaint_readings().contains(kA); }));
  // {Dim} without Dim is {}, and the entry itself stays; at() would throw had it been erased.
  EXPECT_EQ(l.model.knowledge_model().complaints().at(kA), Symptoms{});
  EXPECT_EQ(l.count("read_complaint"), 0u);
}

TEST(Complaints, AnUnreadUnitIsRecordedWithoutATimeAndHasNoReadings) {
  Line l;
  l.line->answer("set_complaint", std::string("saved"));
  l.model.knowledge_model().toggle_symptom(Symptom::Overheats, kB);
  // No readings will come for a unit without a snapshot, so the wait is on the complaint itself.
  ASSERT_TRUE(wait_until([&] { return l.model.knowledge_model().complaints().contains(kB); }));
  auto recorded = l.line->last("set_complaint")
                      ->arguments<std::string, std::optional<std::int64_t>, Symptoms>();
  EXPECT_EQ(std::get<1>(recorded), std::nullopt);
  EXPECT_FALSE(l.model.knowledge_model().complaint_readings().contains(kB));
  EXPECT_EQ(l.count("read_complaint"), 0u);
}

TEST(Complaints, ARefusalShowsTheBannerAndKeepsTheFormerComplaint) {
  Line l;
  l.read(kA, 1);
  TestAccess::set_complaints(l.model.knowledge_model(), {{kA, {Symptom::Dim}}});
  TestAccess::set_complaint_readings(l.model.knowledge_model(), {{kA, std::vector<SymptomReading>(1)}});
  l.line->refuse("set_complaint", client::ClientError("the captures folder is read-only"));
  // Had the toggle been taken, kA would hold Flickers besides Dim. The checks below want the
  // former {Dim} and its reading still there once the banner shows.
  l.model.knowledge_model().toggle_symptom(Symptom::Flickers, kA);
  ASSERT_TRUE(wait_until([&] { return l.model.error_message().has_value(); }));
  EXPECT_EQ(*l.model.error_message(), "the captures folder is read-only");
  EXPECT_EQ(l.model.knowledge_model().complaints().at(kA), Symptoms{Symptom::Dim});
  EXPECT_TRUE(l.model.knowledge_model().complaint_readings().contains(kA));
}

TEST(Complaints, AFailedReadingDropsTheReadings) {
  Line l;
  l.read(kA, 1);
  TestAccess::set_complaints(l.model.knowledge_model(), {{kA, {Symptom::Dim}}});
  TestAccess::set_complaint_readings(l.model.knowledge_model(), {{kA, std::vector<SymptomReading>(1)}});
  // The complaint is kept and just its reading is refused, so what was read before must go rather
  // than stand as if current.
  l.line->refuse("read_complaint", client::ClientError("no snapshot taken for " + kA));
  l.model.knowledge_model().refresh_complaint(kA);
  ASSERT_TRUE(
      wait_until([&] { return !l.model.knowledge_model().complaint_readings().contains(kA); }));
}

TEST(Complaints, SymptomOptionsFollowTheEngine) {
  Line l;
  session::SymptomName dim;
  dim.symptom = Symptom::Dim;
  l.line->answer("symptoms", std::vector<session::SymptomName>{dim});
  l.model.knowledge_model().load_symptom_options();
  // The list has to be filled first; otherwise the wait for an empty one below would pass before
  // the refusal had any effect.
  ASSERT_TRUE(wait_until([&] { return l.model.knowledge_model().symptom_options().size() == 1; }));
  l.line->refuse("symptoms", client::ClientError("gone"));
  l.model.knowledge_model().load_symptom_options();
  ASSERT_TRUE(wait_until([&] { return l.model.knowledge_model().symptom_options().empty(); }));
}

// A unit's complaint fetched from the line (its answer queued first), and
// `done` set once it is kept.
QCoro::Task<> fetched(KnowledgeModel* model, std::string uid, LineClientPtr line, std::shared_ptr<bool> done) {
  // The uid, line and flag are taken by value, so the coroutine's frame owns them while it is
  // suspended and the caller's temporaries are gone. The model is a bare pointer and must outlive
  // the fetch.
  auto fetching = model->fetch_complaint(uid, line, true);
  co_await fetching;
  *done = true;
}

// The units read again after the line's findings change are those with a
// symptom or a reading of one, in UID order, however the complaints were
// written: whole (a recorded complaint, a line let go), a unit's own
// fetched from the line (an empty one for most units of a read line), and
// the readings written whole. Seeded, against the walk of every complaint.
TEST(Complaints, TheUnitsReadAgainAreThoseWithASymptomOrAReading) {
  const std::vector<std::string> units{kA, kB, "7FF0:00000003", "7FF0:00000004"};
  const std::vector<Symptoms> answers{{}, {}, {Symptom::Dim}, {Symptom::Flickers, Symptom::Dim}};
  // Fixed seeds make a failure repeatable: mt19937 gives the same numbers everywhere, and the
  // plain remainder in `pick` keeps the choices the same too. Each seed starts on a fresh model,
  // while its 40 steps build on one another.
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    Line l;
    KnowledgeModel& knowledge = l.model.knowledge_model();
    for (int step = 0; step < 40; ++step) {
      const std::string& unit = units[pick(units.size())];
      // Picks 2 and 3 both fall to the default, so about half of the steps fetch a single unit's
      // complaint and a quarter each write the complaints or the readings whole.
      switch (pick(4)) {
        case 0: {
          ComplaintsByUid whole;
          for (const std::string& each : units)
            if (pick(2) == 0) whole[each] = answers[pick(answers.size())];
          TestAccess::set_complaints(knowledge, whole);
          break;
        }
        case 1: {
          // A reading may land on a unit that has no complaint entry. The walk below goes over
          // complaints alone, so such a unit is not expected back until it gets an entry, even an
          // empty one.
          ComplaintReadingsByUid readings;
          for (const std::string& each : units)
            if (pick(3) == 0) readings[each] = std::vector<SymptomReading>(1);
          TestAccess::set_complaint_readings(knowledge, readings);
          break;
        }
        default: {
          l.line->answer("complaint", answers[pick(answers.size())]);
          // Shared with the coroutine, so the flag is still valid if the wait fails and the test
          // returns while the fetch is under way.
          auto done = std::make_shared<bool>(false);
          fetched(&knowledge, unit, l.line, done);
          ASSERT_TRUE(wait_until([&] { return *done; })) << step;
        }
      }
      // The expected list is worked out anew from the model's public state. With {kA: {}, kB:
      // {Dim}} and a reading for kA, both are walked: kA for its reading, kB for its symptom.
      std::vector<std::string> walked;
      for (const auto& [each, symptoms] : knowledge.complaints())
        if (!symptoms.empty() || knowledge.complaint_readings().contains(each)) walked.push_back(each);
      ASSERT_EQ(knowledge.complaints_to_read_again(), walked) << "step " << step;
    }
  }
}

}  // namespace unit_knowledge_test
}  // namespace veltrix::appmodel
