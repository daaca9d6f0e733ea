// The session's typed calls over snapshots already read (what a client's
// snapshot cache hands back): the line findings in the session's locale, the
// rig sheet, a plan reflowed without sending anything, and a saved template
// read from its file. Each gives what the document calls give for the same
// input.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "sim_units.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace typed_line_reads_test {

using checks::failure;
using findings::snapshot::DiagnosticSnapshot;
using rdm::sim::SimDevice;

// Two dimmers on the same start address, and a third apart.
struct Overlapping : checks::SimUnits {
  Overlapping()
      : SimUnits({SimDevice::sim_dimmer(0x42), SimDevice::sim_dimmer(0x43),
                  SimDevice::sim_dimmer(0x44)}) {
    unit("7FF1:00000042").dmx_start_address = 1;
    unit("7FF1:00000043").dmx_start_address = 1;
    unit("7FF1:00000044").dmx_start_address = 300;
  }
  std::vector<DiagnosticSnapshot> read_all() {
    std::vector<DiagnosticSnapshot> read;
    for (const char* uid : {"7FF1:00000042", "7FF1:00000043", "7FF1:00000044"})
      read.push_back(*line->snapshot(rdm::Uid::parse(uid).value()));
    return read;
  }
};

std::vector<std::string> texts_of(const std::vector<DiagnosticSnapshot>& snapshots) {
  std::vector<std::string> texts;
  for (const auto& s : snapshots) texts.push_back(::veltrix::json::write(s));
  return texts;
}

TEST(TypedLineReads, LineFindingsNameTheTwoUnitsOnOneAddress) {
  Overlapping bench;
  const auto read = bench.read_all();
  const auto findings = bench.line->line_findings(read);
  ASSERT_FALSE(findings.empty());
  bool shared = false;
  for (const auto& f : findings) {
    const bool both = f.uids == std::vector<rdm::Uid>{read[0].uid, read[1].uid};
    shared = shared || (both && f.finding.id.starts_with("line-address"));
    EXPECT_FALSE(f.finding.text.empty());  // rendered in the session's locale
  }
  EXPECT_TRUE(shared) << ::veltrix::json::write(findings);
  EXPECT_TRUE(bench.line->line_findings(std::span(read).first(1)).empty());
}

// A kept line's findings handed over as edits: whole the first time and for
// a version that is not the one last answered, else (or asked as an edit of
// the last answer, whichever it was) only the changed rows,
// which make the whole line's findings of the list held; of them, a unit's
// complaint gets only those naming it.
TEST(TypedLineReads, KeptLineFindingsHandedOverAsTheirChangedRows) {
  Overlapping bench;
  const auto read = bench.read_all();
  std::vector<findings::line::KeptLineFindings::Unit> units;
  for (const auto& s : read) units.push_back(std::make_shared<DiagnosticSnapshot>(s));
  findings::line::KeptLineFindings kept(text::Locale{});

  auto first = bench.line->line_findings_edit(kept, units, 0);
  ASSERT_TRUE(first.whole);
  EXPECT_EQ(*first.whole, bench.line->line_findings(read));
  std::vector<findings::line::LineFinding> shown = first.whole->to_vector();

  auto same = bench.line->line_findings_edit(kept, units, first.version);
  EXPECT_FALSE(same.whole);
  EXPECT_TRUE(same.splices.empty());
  EXPECT_EQ(same.version, first.version);

  // The third unit read onto the others' address: their pair becomes a group.
  auto moved = std::make_shared<DiagnosticSnapshot>(read[2]);
  moved->config.start_address = 1;
  units[2] = moved;
  std::vector<DiagnosticSnapshot> now = read;
  now[2] = *moved;
  auto edit = bench.line->line_findings_edit(kept, units, same.version);
  ASSERT_FALSE(edit.whole);
  EXPECT_FALSE(edit.splices.empty());
  ASSERT_TRUE(edit.applies_to(same.version));
  EXPECT_TRUE(findings::line::apply(shown, edit));
  EXPECT_EQ(shown, bench.line->line_findings(now));

  // Asked before that answer was taken in: an edit of the list it gave.
  units[2] = std::make_shared<DiagnosticSnapshot>(read[2]);
  auto chained = bench.line->line_findings_edit(kept, units, findings::line::LineFindingsEdit::kAfterLastAnswer);
  ASSERT_FALSE(chained.whole);
  EXPECT_EQ(chained.base, edit.version);
  ASSERT_TRUE(chained.applies_to(edit.version));
  EXPECT_TRUE(findings::line::apply(shown, chained));
  EXPECT_EQ(shown, bench.line->line_findings(read));

  // An answer the asker did not take: the next is whole.
  units[2] = moved;
  (void)bench.line->line_findings_edit(kept, units, 0);
  units[2] = std::make_shared<DiagnosticSnapshot>(read[2]);
  auto stale = bench.line->line_findings_edit(kept, units, same.version);
  ASSERT_TRUE(stale.whole);
  EXPECT_EQ(*stale.whole, bench.line->line_findings(read));

  for (const auto& unit : read) {
    std::vector<findings::line::LineFinding> naming;
    for (const auto& f : bench.line->line_findings(read))
      if (std::find(f.uids.begin(), f.uids.end(), unit.uid) != f.uids.end()) naming.push_back(f);
    EXPECT_EQ(bench.line->line_findings_about(kept, units, unit.uid), naming) << unit.uid.to_string();
  }
}

TEST(TypedLineReads, RigSheetOverSnapshotsIsTheSheetOverTheirTexts) {
  Overlapping bench;
  const auto read = bench.read_all();
  const auto texts = texts_of(read);
  EXPECT_EQ(::veltrix::json::write(bench.line->rig_rows(read)), bench.line->rig_rows_json(texts));
  EXPECT_EQ(bench.line->rig_csv(read), bench.line->rig_csv(texts));
  EXPECT_EQ(Session::rig_sensors_csv(std::span<const DiagnosticSnapshot>(read)),
            Session::rig_sensors_csv(texts));
  EXPECT_EQ(bench.line->rig_rows(read).size(), 3u);
}

TEST(TypedLineReads, PlanReflowSendsNothingAndMatchesTheDocumentCall) {
  Overlapping bench;
  const std::vector<std::string> uids = {"7FF1:00000042", "7FF1:00000043"};
  const auto line = bench.line->plan_line(uids);
  ASSERT_EQ(line.size(), 2u);
  tasks::edit::plan::Plan plan;
  for (const auto& unit : line) plan.rows.push_back({unit.uid, unit.address, unit.personality});
  plan.rows[1].dmx_address = 20;
  const std::string line_json = ::veltrix::json::write(line);
  const std::string plan_json = ::veltrix::json::write(plan);
  const auto sent = bench.fake->sent_packets().size();
  for (std::uint8_t personality : {1, 2}) {
    const auto moved = bench.line->plan_reflow(line, plan, line[0].uid, personality);
    EXPECT_EQ(::veltrix::json::write(moved),
              json::plan_reflow_json(*bench.line, line_json, plan_json, uids[0], personality));
  }
  EXPECT_EQ(bench.fake->sent_packets().size(), sent);
}

TEST(TypedLineReads, SavedTemplateReadFromItsFileOrFailedWithThePath) {
  Overlapping bench;
  testing::TempDir store;
  bench.line->set_captures_dir(store.path().string());
  const auto read = bench.line->read_template(rdm::Uid::parse("7FF1:00000042").value());
  const std::string path = bench.line->save_template(read);
  EXPECT_EQ(Session::read_saved_template(path), read);

  const std::string gone = path + ".gone";
  EXPECT_EQ(failure([&] { (void)Session::read_saved_template(gone); }).rfind(gone + ": ", 0), 0u);
  const std::string broken = (store.path() / "broken.json").string();
  std::ofstream(broken) << "{\"settings\":";
  EXPECT_EQ(failure([&] { (void)Session::read_saved_template(broken); }).rfind(broken + ": ", 0),
            0u);
}

}  // namespace typed_line_reads_test
}  // namespace veltrix::session
