/*
 * Builds small lines of units in memory, runs the line checks over them and compares the findings
 * with expected ones. A chainable builder fills one snapshot per unit, a helper gathers the
 * snapshots into a line, and table-driven tests pass that line to line_findings and match ids,
 * severities, device numbers and chosen arguments in order. Further tests call the range, naming
 * and list helpers directly, pin one complete sentence, and send findings through JSON and back.
 * Builder calls overwrite or append to the same snapshot, so their order within a chain can
 * matter.
 */
#include "veltrix/findings/line/line_findings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/findings/line/address.hpp"
#include "veltrix/findings/line/texts.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::findings::line {
namespace line_findings_test {

using assess::Severity;
using snapshot::DiagnosticSnapshot;
// Default-built locale passed to every line_findings call here; the expected texts below are its
// English wording.
const text::Locale kEn;

// A unit's snapshot with only what the line findings read.
struct Unit {
  DiagnosticSnapshot s;

  // Unit 7FF1:{device}, model 0x0042 "Par" at `address` with `footprint`, personality 1.
  Unit(std::uint32_t device, std::uint16_t address, std::uint16_t footprint) {
    // The same UID goes into the snapshot and its identity, so the two agree until maker() is
    // called.
    s.uid = rdm::Uid{0x7FF1, device};
    s.identity.uid = s.uid;
    s.identity.info.model_id = 0x0042;
    s.identity.model_description = rdm::pid::text::Text{"Par", std::nullopt};
    s.config.start_address = address;
    s.config.footprint = footprint;
    s.config.personality = 1;
  }
  // The comma expression assigns first and then yields *this. Like the other setters it returns a
  // reference, so a chain begun on a temporary must be copied into a Unit or a vector before the
  // full expression ends.
  Unit& universe(std::uint16_t u) { return s.universe = rdm::PortAddress::from_value(u), *this; }
  Unit& model(std::uint16_t id, const char* name) {
    s.identity.info.model_id = id;
    s.identity.model_description = rdm::pid::text::Text{name, std::nullopt};
    return *this;
  }
  // Changes the manufacturer in the snapshot's own UID only; identity.uid keeps the one from the
  // constructor.
  Unit& maker(std::uint16_t manufacturer) {
    s.uid.manufacturer_id = manufacturer;
    return *this;
  }
  // The name is overwritten even when none is given, so a later mode(2) drops a name set earlier.
  Unit& mode(std::uint8_t personality, std::optional<std::string> name = std::nullopt) {
    s.config.personality = personality;
    s.config.personality_name = std::move(name);
    return *this;
  }
  // Sets the footprint the personality describes, which may differ from config.footprint, and
  // whether the reported footprint is stuck. The Ranges test shows how the two decide the slots
  // counted.
  Unit& described(std::uint16_t footprint, bool stuck) {
    s.config.personality_footprint = footprint;
    s.config.footprint_stuck = stuck;
    return *this;
  }
  Unit& firmware(std::uint32_t id, std::optional<std::string> label = std::nullopt) {
    s.identity.info.software_version_id = id;
    // Unlike mode(), a missing label leaves an earlier one in place; only the id is always
    // replaced.
    if (label) s.identity.software_version_label = rdm::pid::text::Text{*label, std::nullopt};
    return *this;
  }
  // Gives the unit a comms report. A unit for which this is never called has none, which the
  // CorruptFrames cases tell apart from a report of zeros. The middle counter stays 0, so the
  // expected total is the sum of the two arguments.
  Unit& comms(std::uint16_t short_message, std::uint16_t checksum_fail = 0) {
    s.extras.comms = rdm::pid::comms::CommsStatus{short_message, 0, checksum_fail};
    return *this;
  }
  // Appends a sub-device and leaves the root's own slots alone. Unit(1, 0, 0).module(1, 1, 4)
  // therefore occupies slots 1–4 through the module alone.
  Unit& module(std::uint16_t number, std::uint16_t address, std::uint16_t footprint) {
    snapshot::SubDeviceReport sub;
    sub.number = number;
    sub.config.start_address = address;
    sub.config.footprint = footprint;
    s.sub_devices.push_back(sub);
    return *this;
  }
  Unit& label(std::optional<std::string> text) {
    // Cleared first, so passing nullopt removes a label instead of keeping the old one.
    s.identity.device_label.reset();
    if (text) s.identity.device_label = rdm::pid::text::Text{*text, std::nullopt};
    return *this;
  }
  Unit& no_model_description() {
    s.identity.model_description.reset();
    return *this;
  }
};

// Takes the units by value because it moves each snapshot out; a caller's const case keeps its own
// copy. Order is kept, and the expected device numbers rely on it.
std::vector<DiagnosticSnapshot> line(std::vector<Unit> units) {
  std::vector<DiagnosticSnapshot> out;
  for (Unit& u : units) out.push_back(std::move(u.s));
  return out;
}

// A finding as expected: id, severity, the units' device numbers and the
// arguments it must carry.
struct Want {
  const char* id;
  Severity severity;
  std::vector<std::uint32_t> devices;
  std::vector<std::pair<std::string, text::Arg>> args;
};

void expect_findings(const std::vector<LineFinding>& got, const std::vector<Want>& want) {
  // Stops this helper before the loop can index past the shorter list, and makes an unexpected
  // extra finding a failure too. The message reads got[0] only when there is one.
  ASSERT_EQ(got.size(), want.size()) << (got.empty() ? "" : got[0].finding.text);
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(got[i].finding.text);
    EXPECT_EQ(got[i].finding.id, want[i].id);
    EXPECT_EQ(got[i].finding.severity, want[i].severity);
    std::vector<std::uint32_t> devices;
    for (const rdm::Uid& u : got[i].uids) devices.push_back(u.device_id);
    EXPECT_EQ(devices, want[i].devices);
    // Only the arguments named in the case are compared; others in the finding are ignored, so an
    // empty list checks just id, severity and units.
    for (const auto& [name, value] : want[i].args) {
      const auto found = got[i].finding.args.find(name);
      // Must be fatal, since the next line dereferences the iterator.
      ASSERT_NE(found, got[i].finding.args.end()) << name;
      EXPECT_EQ(found->second, value) << name;
    }
  }
}

// A line and the findings it should give.
struct LineCase {
  const char* what;
  std::vector<Unit> units;
  std::vector<Want> want;
};

void expect_cases(std::span<const LineCase> cases) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    expect_findings(line_findings(line(c.units), kEn), c.want);
  }
}

TEST(LineFindings, Addresses) {
  // A range ends at address + footprint - 1: address 10 with footprint 10 covers 10–19 and shares
  // 10–14 with slots 1–14. Identical ranges are Ok when model and personality match and a warning
  // otherwise. Three units on one range give one group finding, but a module on unit 2 makes its
  // ranges differ, so the line falls back to pairs: 1–2 and 2–3 overlap, 1–3 is shared. Modules
  // are joined in the text only when their numbers run on, so 1, 3 and 4 are listed singly
  // although their slots touch.
  const LineCase cases[] = {
      {"partly on the same slots",
       {Unit(1, 1, 14), Unit(2, 10, 10)},
       {{"line-address-overlap", Severity::Warning, {1, 2},
         {{"a", "Par (7FF1:00000001)"}, {"a_slots", "slots 1\u201314"}, {"b_slots", "slots 10\u201319"},
          {"shared", "10\u201314"}, {"same_setup", "no"}}}}},
      {"a pair on purpose",
       {Unit(1, 1, 12), Unit(2, 1, 12)},
       {{"line-address-shared", Severity::Ok, {1, 2},
         {{"a_slots", "slots 1\u201312"}, {"same_setup", "yes"}}}}},
      {"a pair of different models",
       {Unit(1, 1, 12), Unit(2, 1, 12).model(7, "Wash")},
       {{"line-address-shared", Severity::Warning, {1, 2}, {{"same_setup", "no"}}}}},
      {"three on one range, said once",
       {Unit(1, 1, 25).mode(2, "16-bit"), Unit(2, 1, 25).mode(2), Unit(3, 1, 25).mode(2)},
       {{"line-address-shared-group", Severity::Ok, {1, 2, 3},
         {{"count", 3}, {"slots", "slots 1\u201325"}, {"setups", "3 Par in 2 (16-bit)"},
          {"same_setup", "yes"}}}}},
      {"three on one range, two models",
       {Unit(1, 1, 25), Unit(2, 1, 25).model(7, "Wash"), Unit(3, 1, 25)},
       {{"line-address-shared-group", Severity::Warning, {1, 2, 3},
         {{"setups", "2 Par in 1 and 1 Wash in 1"}, {"same_setup", "no"}}}}},
      {"three on one range, one pair also through a module (warnings sort first)",
       {Unit(1, 1, 25), Unit(2, 1, 25).module(1, 20, 4), Unit(3, 1, 25)},
       {{"line-address-overlap", Severity::Warning, {1, 2},
         {{"b_slots", "slots 1\u201325 and module 1 on slot 20\u201323"}, {"shared", "1\u201325"}}},
        {"line-address-overlap", Severity::Warning, {2, 3}, {}},
        {"line-address-shared", Severity::Ok, {1, 3}, {}}}},
      {"modules one after another",
       {Unit(1, 0, 0).module(1, 1, 4).module(2, 5, 4).module(3, 9, 4), Unit(2, 1, 12)},
       {{"line-address-overlap", Severity::Warning, {1, 2},
         {{"a_slots", "modules 1\u20133 on slots 1\u201312"}, {"b_slots", "slots 1\u201312"},
          {"shared", "1\u201312"}}}}},
      {"modules with a gap in their numbers",
       {Unit(1, 0, 0).module(1, 1, 4).module(3, 5, 4).module(4, 9, 4), Unit(2, 1, 12)},
       {{"line-address-overlap", Severity::Warning, {1, 2},
         {{"a_slots",
           "module 1 on slot 1\u20134, module 3 on slot 5\u20138, and module 4 on slot 9\u201312"}}}}},
      {"a unit's own root and module", {Unit(1, 1, 12).module(1, 5, 4), Unit(2, 100, 4)}, {}},
      {"no address, past 512, no footprint",
       {Unit(1, 0, 12), Unit(2, 513, 12), Unit(3, 1, 0), Unit(4, 1, 12)}, {}},
  };
  expect_cases(cases);
}

TEST(LineFindings, Ranges) {
  struct Case {
    const char* what;
    Unit unit;
    // First and last slot expected for the root; nullopt means the unit occupies no slots.
    std::optional<std::pair<int, int>> root;
  };
  // Address 500 with footprint 20 would end at 519 and is cut to 512. Address 2 with 65535 would
  // end at 65536, which is 0 in 16 bits, so the sum needs a wider type. A described footprint
  // smaller than the reported one is used either way (16 of 24 ends at 16); a larger one counts
  // only when the footprint is stuck (32 of 24 ends at 32, otherwise at 24).
  const Case cases[] = {
      {"capped at 512", Unit(1, 500, 20), std::pair{500, 512}},
      {"footprint near 65535 does not wrap", Unit(1, 2, 0xFFFF), std::pair{2, 512}},
      {"described 16 of 24", Unit(1, 1, 24).described(16, false), std::pair{1, 16}},
      {"described 16 of 24, stuck", Unit(1, 1, 24).described(16, true), std::pair{1, 16}},
      {"described 32 of 24", Unit(1, 1, 24).described(32, false), std::pair{1, 24}},
      {"described 32 of 24, stuck", Unit(1, 1, 24).described(32, true), std::pair{1, 32}},
      {"address 0", Unit(1, 0, 24), std::nullopt},
      {"address 513", Unit(1, 513, 24), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // ranges() takes pointers to snapshots, so a one-element array stands for a line of one unit.
    const DiagnosticSnapshot* one[] = {&c.unit.s};
    const auto got = ranges(one);
    if (!c.root) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), 1u);
    const std::pair<int, int> root(got[0].first, got[0].last);
    EXPECT_EQ(root, *c.root);
  }
  // Input is unsorted on purpose. 1–12 and 13–24 share no slot but touch, so they join; 5–8 lies
  // inside and vanishes; 30–31 stays apart because 25–29 are free.
  const std::vector<line::Run> merged = merge_runs({{13, 24}, {1, 12}, {30, 31}, {5, 8}});
  EXPECT_EQ(merged, (std::vector<line::Run>{{1, 24}, {30, 31}}));
}

TEST(LineFindings, ModelGroups) {
  // Units sit end to end (1, 5, 9, 13, 17 with footprint 4) so no address finding mixes in. An odd
  // one out needs a clear majority: two against one names unit 3, while 2-2 and 2-2-1 are reported
  // as a split of the whole group. A mode's name may come from one unit only, as "Basic" does. The
  // same model id under another manufacturer is another model. Firmware is compared by id, so
  // "2.0" and "2.0b" with id 2 count as one version under the first label.
  const LineCase cases[] = {
      {"two in different personalities",
       {Unit(1, 1, 4).mode(1), Unit(2, 5, 4).mode(2, "Wide")},
       {{"line-personality-split", Severity::Ok, {1, 2},
         {{"count", 2},
          {"units", "Par (7FF1:00000001) in 1 and Par (7FF1:00000002) in 2 (Wide)"}}}}},
      {"one odd one out",
       {Unit(1, 1, 4).mode(1, "Basic"), Unit(2, 5, 4).mode(1), Unit(3, 9, 4).mode(3)},
       {{"line-personality-odd-one-out", Severity::Warning, {3},
         {{"others", 2}, {"majority_mode", "1 (Basic)"}, {"mode", "3"}, {"model", "Par"}}}}},
      {"two and two",
       {Unit(1, 1, 4).mode(1), Unit(2, 5, 4).mode(2), Unit(3, 9, 4).mode(1), Unit(4, 13, 4).mode(2)},
       {{"line-personality-split", Severity::Ok, {1, 2, 3, 4}, {}}}},
      {"two, two and one",
       {Unit(1, 1, 4).mode(1), Unit(2, 5, 4).mode(2), Unit(3, 9, 4).mode(1), Unit(4, 13, 4).mode(2),
        Unit(5, 17, 4).mode(3)},
       {{"line-personality-split", Severity::Ok, {1, 2, 3, 4, 5}, {}}}},
      {"one model id under two makers",
       {Unit(1, 1, 4).mode(1), Unit(2, 5, 4).mode(2).maker(0x7FF2)}, {}},
      {"firmware without labels",
       {Unit(1, 1, 4).firmware(0x00010000), Unit(2, 5, 4).firmware(0x00020000)},
       {{"line-firmware-differs", Severity::Ok, {1, 2},
         {{"versions", 2}, {"count", 2}, {"detail", "1 on 0x00010000 and 1 on 0x00020000"}}}}},
      {"firmware with labels",
       {Unit(1, 1, 4).firmware(2, "2.0"), Unit(2, 5, 4).firmware(1, "1.0"),
        Unit(3, 9, 4).firmware(2, "2.0b")},
       {{"line-firmware-differs", Severity::Ok, {1, 2, 3},
         {{"versions", 2}, {"count", 3}, {"detail", "1 on 1.0 and 2 on 2.0"}}}}},
      {"same firmware id, other labels",
       {Unit(1, 1, 4).firmware(2, "2.0"), Unit(2, 5, 4).firmware(2, "2.0b")}, {}},
  };
  expect_cases(cases);
}

TEST(LineFindings, CorruptFrames) {
  // Units without a report count neither as counting nor as clean: one counting unit beside a
  // silent one gives nothing, and unit 4 in the last case leaves clean at 1. If all reporting
  // units count errors there is one finding for the line; if some are clean, each counting unit
  // gets its own. 65535 + 65535 = 131070 shows that the total must not be held in 16 bits.
  const LineCase cases[] = {
      {"one counting", {Unit(1, 1, 4).comms(5), Unit(2, 5, 4)}, {}},
      {"both clean", {Unit(1, 1, 4).comms(0), Unit(2, 5, 4).comms(0)}, {}},
      {"both counting",
       {Unit(1, 1, 4).comms(5), Unit(2, 5, 4).comms(1, 2)},
       {{"line-comms-all", Severity::Warning, {1, 2},
         {{"count", 2}, {"units", "Par (7FF1:00000001) 5 and Par (7FF1:00000002) 3"}}}}},
      {"the outliers",
       {Unit(1, 1, 4).comms(5), Unit(2, 5, 4).comms(0), Unit(3, 9, 4).comms(0xFFFF, 0xFFFF),
        Unit(4, 13, 4)},
       {{"line-comms-one-unit", Severity::Warning, {1}, {{"total", 5}, {"clean", 1}}},
        {"line-comms-one-unit", Severity::Warning, {3}, {{"total", 131070}, {"clean", 1}}}}},
  };
  expect_cases(cases);
}

TEST(LineFindings, LinesAndOrder) {
  EXPECT_TRUE(line_findings(std::vector<DiagnosticSnapshot>{}, kEn).empty());
  EXPECT_TRUE(line_findings(line({Unit(1, 1, 4)}), kEn).empty());
  // One unit per universe: no line of two.
  EXPECT_TRUE(line_findings(line({Unit(1, 1, 4).universe(1), Unit(2, 1, 4).universe(2)}), kEn).empty());

  // Universes 2, 1 and none, each with a split (ok) and a firmware finding
  // (ok); universe 1 also with an overlap (warning).
  auto pair = [](std::uint32_t d, std::optional<std::uint16_t> u, std::uint16_t second_address) {
    Unit a = Unit(d, 1, 4).mode(1).firmware(1);
    Unit b = Unit(d + 1, second_address, 4).mode(2).firmware(2);
    if (u) {
      a.universe(*u);
      b.universe(*u);
    }
    return std::vector<Unit>{a, b};
  };
  std::vector<Unit> units;
  // Given in the order 2, 1, none, so the expected order can't come from the input order.
  for (auto&& p : {pair(1, 2, 5), pair(3, 1, 3), pair(5, std::nullopt, 5)}) {
    units.insert(units.end(), p.begin(), p.end());
  }
  const auto got = line_findings(line(units), kEn);
  // Ids repeat across universes, so each is paired with its universes to make its position
  // checkable.
  std::vector<std::pair<std::string, std::vector<std::uint16_t>>> order;
  for (const LineFinding& f : got) order.emplace_back(f.finding.id, f.universes);
  // Severity sorts first, which puts universe 1's warning ahead of the findings without a
  // universe. Among the Ok ones, no universe comes before 1 and 1 before 2, and within each the
  // personality finding precedes the firmware one.
  const std::vector<std::pair<std::string, std::vector<std::uint16_t>>> want = {
      {"line-address-overlap", {1}},     {"line-personality-split", {}},
      {"line-firmware-differs", {}},     {"line-personality-split", {1}},
      {"line-firmware-differs", {1}},    {"line-personality-split", {2}},
      {"line-firmware-differs", {2}},
  };
  EXPECT_EQ(order, want);
}

TEST(LineFindings, Names) {
  const Unit labelled = Unit(1, 1, 4).label("AURA-07");
  const Unit spaces = Unit(2, 1, 4).label("   ");
  // model() sets a description again, so it has to be cleared after that call; the id 0x00A1
  // remains for model_name to fall back on.
  const Unit bare = Unit(3, 1, 4).no_model_description().model(0x00A1, "x").no_model_description();
  const Unit padded = Unit(4, 1, 4).label(" Wash ").mode(2, "16-bit");
  EXPECT_EQ(unit_text(labelled.s), "AURA-07 (7FF1:00000001)");
  // A label of spaces only counts as no label and gives way to the model description, whereas "
  // Wash " below is kept with its padding.
  EXPECT_EQ(unit_text(spaces.s), "Par (7FF1:00000002)");
  EXPECT_EQ(unit_text(bare.s), "fixture (7FF1:00000003)");
  EXPECT_EQ(unit_text(padded.s), " Wash  (7FF1:00000004)");
  EXPECT_EQ(model_name(bare.s), "model 0x00A1");
  EXPECT_EQ(mode_text(padded.s), "2 (16-bit)");
  // A single slot is written as one number, without a dash.
  EXPECT_EQ(span(7, 7), "7");
  const std::vector<std::string> abc = {"A", "B", "C"};
  EXPECT_EQ(list(std::span(abc).first(0)), "");
  EXPECT_EQ(list(std::span(abc).first(1)), "A");
  EXPECT_EQ(list(std::span(abc).first(2)), "A and B");
  EXPECT_EQ(list(abc), "A, B, and C");
}

TEST(LineFindings, Sentences) {
  const auto got = line_findings(
      line({Unit(1, 1, 4).mode(1), Unit(2, 5, 4).mode(1), Unit(3, 9, 4).mode(3).label("Odd")}), kEn);
  ASSERT_EQ(got.size(), 1u);
  // The other tests compare ids and arguments; this one pins the full wording, so a change to the
  // sentence must be made here too. It also shows the label naming the odd unit while the model
  // description names the rest.
  EXPECT_EQ(got[0].finding.text,
            "Odd (7FF1:00000003) is in personality 3 where the other 2 Par units are in 1 \u2014 "
            "the console profile that fits them will not fit this one, and a wrong mode is the "
            "most common \"broken\" fixture there is. Check which the console is patched for "
            "before blaming either.");
}

TEST(LineFindingJson, WrittenAndRead) {
  const auto got =
      line_findings(line({Unit(1, 1, 14).universe(3), Unit(2, 10, 10).universe(3),
                          Unit(3, 1, 14), Unit(4, 10, 10)}),
                    kEn);
  ASSERT_EQ(got.size(), 2u);
  // The pair without a universe sorts first, so got[1] is the pair in universe 3 although its
  // units were passed first.
  const std::string with = json::write(got[1]);
  const std::string without = json::write(got[0]);
  // rfind with position 0 can match only at the start, so this tests a prefix. It fixes the key
  // order, and the next check shows that an empty universes list is left out, not written as [].
  EXPECT_EQ(with.rfind(R"({"universes":[3],"uids":["7FF1:00000001","7FF1:00000002"],"finding":{"severity":"warning",)", 0), 0u) << with;
  EXPECT_EQ(without.rfind(R"({"uids":["7FF1:00000003","7FF1:00000004"],"finding":{)", 0), 0u) << without;
  auto back = json::read<std::vector<LineFinding>>(json::write(got));
  // Fatal, because back is dereferenced next.
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, got);

  // Skipping ends the test body here, so only the schema checks are lost; the prefix and
  // round-trip checks have already run.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string finding = json::schema_text(json::schema_document<assess::Finding>(json::SchemaForm::Written));
  std::vector<veltrix::testing::SchemaCase> cases;
  // Both schema forms must accept both texts, so universes has to be optional for reading as well
  // as for writing.
  for (json::SchemaForm form : {json::SchemaForm::Read, json::SchemaForm::Written}) {
    const std::string schema = json::schema_text(json::schema_document<LineFinding>(form));
    cases.push_back({"with universes", schema, with});
    cases.push_back({"without universes", schema, without});
  }
  cases.push_back({"finding", finding, json::write(got[0].finding)});
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace line_findings_test
}  // namespace veltrix::findings::line
