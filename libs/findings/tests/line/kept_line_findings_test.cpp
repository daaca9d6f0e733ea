#include "veltrix/findings/line/kept_line_findings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "veltrix/findings/line/line_findings.hpp"
#include "veltrix/findings/line/line_findings_edit.hpp"

namespace veltrix::findings::line {
namespace kept_line_findings_test {

using snapshot::DiagnosticSnapshot;
using Unit = KeptLineFindings::Unit;
const text::Locale kEn;

// The whole line judged at once, the units without a snapshot left out.
std::vector<LineFinding> judged_whole(const std::vector<Unit>& units) {
  std::vector<const DiagnosticSnapshot*> line;
  for (const Unit& unit : units)
    if (unit) line.push_back(unit.get());
  return line_findings(std::span<const DiagnosticSnapshot* const>(line), kEn);
}

Unit par(std::uint32_t device, std::uint16_t address, std::uint16_t footprint, std::uint8_t personality = 1) {
  auto s = std::make_shared<DiagnosticSnapshot>();
  s->uid = rdm::Uid{0x7FF1, device};
  s->identity.uid = s->uid;
  s->identity.info.model_id = 0x0042;
  s->identity.model_description = rdm::pid::text::Text{"Par", std::nullopt};
  s->config.start_address = address;
  s->config.footprint = footprint;
  s->config.personality = personality;
  return s;
}

std::vector<std::string> ids(const LineFindingRows& findings) {
  std::vector<std::string> out;
  for (const auto& f : findings) {
    std::string id = f.finding.id;
    for (const auto& uid : f.uids) id += " " + uid.to_string();
    out.push_back(id);
  }
  return out;
}

TEST(KeptLineFindings, OneUnitReadAgainChangesOnlyWhatItTakesPartIn) {
  KeptLineFindings kept(kEn);
  // Three pars on slots 1-4 (a group said once), a fourth apart on 100.
  std::vector<Unit> line{par(1, 1, 4), par(2, 1, 4), par(3, 1, 4), par(4, 100, 4)};
  EXPECT_TRUE(kept.update(line));
  EXPECT_EQ(ids(kept.findings()),
            (std::vector<std::string>{"line-address-shared-group 7FF1:00000001 7FF1:00000002 7FF1:00000003"}));
  EXPECT_FALSE(kept.update(line)) << "the same snapshots are no change";
  // A new snapshot with the same reading is no change either.
  line[3] = par(4, 100, 4);
  EXPECT_FALSE(kept.update(line));

  // The fourth moves onto slot 3: it overlaps each of the group, which stays.
  line[3] = par(4, 3, 4);
  EXPECT_TRUE(kept.update(line));
  EXPECT_EQ(kept.findings(), judged_whole(line));
  EXPECT_EQ(ids(kept.findings()),
            (std::vector<std::string>{"line-address-overlap 7FF1:00000001 7FF1:00000004",
                                      "line-address-overlap 7FF1:00000002 7FF1:00000004",
                                      "line-address-overlap 7FF1:00000003 7FF1:00000004",
                                      "line-address-shared-group 7FF1:00000001 7FF1:00000002 7FF1:00000003"}));

  // The second leaves the group's slots and its personality: the group of
  // three breaks into a pair, and the model's personalities split.
  line[1] = par(2, 200, 4, 2);
  EXPECT_TRUE(kept.update(line));
  EXPECT_EQ(kept.findings(), judged_whole(line));
  EXPECT_EQ(ids(kept.findings()),
            (std::vector<std::string>{"line-address-overlap 7FF1:00000001 7FF1:00000004",
                                      "line-address-overlap 7FF1:00000003 7FF1:00000004",
                                      "line-personality-odd-one-out 7FF1:00000002",
                                      "line-address-shared 7FF1:00000001 7FF1:00000003"}));

  // Unread again (no snapshot), then the line shorter: what it took part in goes.
  line[1] = nullptr;
  EXPECT_TRUE(kept.update(line));
  EXPECT_EQ(kept.findings(), judged_whole(line));
  line.resize(2);
  EXPECT_TRUE(kept.update(line));
  EXPECT_TRUE(kept.findings().empty());
}

// Units moving along the line (one unread leaving from before them, or
// coming in before them) are no change where the findings say what they
// said; where one finding differs, only its row is handed over.
TEST(KeptLineFindings, UnitsMovingAlongTheLineChangeOnlyWhatDiffers) {
  const Unit a = par(1, 1, 8), b = par(2, 5, 8), c = par(3, 1, 4), d = par(4, 3, 4), e = par(5, 100, 4, 2);
  struct Case {
    const char* name;
    std::vector<Unit> before, after;
    std::size_t sent;  // rows handed over
  };
  const std::vector<Case> cases{
      {"one unread leaves from before them", {nullptr, a, b}, {a, b}, 0},
      {"one unread comes in before them", {c, d}, {nullptr, c, d}, 0},
      {"one leaves from between the others", {a, nullptr, b, c}, {a, b, c}, 0},
      {"they move and one odd one out comes", {nullptr, a, b, c}, {a, b, c, e}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeptLineFindings kept(kEn);
    kept.update(c.before);
    const std::vector<LineFinding> before = kept.findings().to_vector();
    ASSERT_FALSE(before.empty());
    const std::uint64_t version = kept.version();
    std::vector<LineFindingsEdit::Splice> splices;
    EXPECT_EQ(kept.update(c.after, &splices), c.sent != 0);
    EXPECT_EQ(kept.findings().to_vector(), judged_whole(c.after));
    EXPECT_EQ(kept.version() != version, c.sent != 0);
    std::size_t sent = 0;
    for (const auto& splice : splices) sent += splice.inserted.size() + splice.removed;
    EXPECT_EQ(sent, c.sent);
  }
}

// A change at one unit that words again findings about others only: the
// model's first unit or the majority's renamed (the odd ones out name the
// model by the first and the majority's mode by its first), a clean unit
// counting corrupted frames (the others' say how many are clean), a group's
// first member renamed (the group names its units' models by their first). Each case changes a finding not naming the
// unit, and the kept findings are the whole line's after it.
TEST(KeptLineFindings, AChangeAtOneUnitWordsAgainWhatItSaysOfOthers) {
  const auto named = [](Unit unit, const char* model, std::optional<std::string> mode = std::nullopt) {
    auto s = std::make_shared<DiagnosticSnapshot>(*unit);
    s->identity.model_description = rdm::pid::text::Text{model, std::nullopt};
    s->config.personality_name = std::move(mode);
    return Unit(s);
  };
  const auto counting = [](Unit unit, std::uint16_t corrupted) {
    auto s = std::make_shared<DiagnosticSnapshot>(*unit);
    s->extras.comms = rdm::pid::comms::CommsStatus{corrupted, 0, 0};
    return Unit(s);
  };
  struct Case {
    const char* name;
    std::vector<Unit> line;
    std::size_t at;
    Unit now;
  };
  // Two odd ones out (modes 2 and 3) beside three in mode 1, apart on the slots;
  // findings naming the changed unit among others count as said of others.
  const std::vector<Unit> odd{par(1, 1, 4, 2), par(2, 10, 4, 3), par(3, 20, 4), par(4, 30, 4), par(5, 40, 4)};
  const std::vector<Unit> counted{counting(par(1, 1, 4), 3), counting(par(2, 10, 4), 0), counting(par(3, 20, 4), 0)};
  const std::vector<Unit> group{par(1, 1, 4), par(2, 1, 4), par(3, 1, 4)};
  const std::vector<Case> cases{
      {"the model's first unit renamed", odd, 0, named(odd[0], "Spot")},
      {"the majority's first unit's mode renamed", odd, 2, named(odd[2], "Par", "Basic")},
      {"a clean unit counting corrupted frames", counted, 2, counting(counted[2], 1)},
      {"a group's first member renamed", group, 0, named(group[0], "Spot")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeptLineFindings kept(kEn);
    std::vector<Unit> line = c.line;
    kept.update(line);
    const std::vector<LineFinding> before = kept.findings().to_vector();
    line[c.at] = c.now;
    EXPECT_TRUE(kept.update(line));
    const std::vector<LineFinding> after = judged_whole(line);
    EXPECT_EQ(kept.findings().to_vector(), after);
    const auto of_others = [&](const std::vector<LineFinding>& findings) {
      std::vector<LineFinding> out;
      for (const LineFinding& f : findings)
        if (std::find(f.uids.begin(), f.uids.end(), c.now->uid) == f.uids.end() || f.uids.size() > 1)
          out.push_back(f);
      return out;
    };
    EXPECT_NE(of_others(before), of_others(after)) << "the case changes what is said of others";
  }
}

// A reading from small sets of values, so units collide often: universes,
// makers, models, modes, addresses, modules, firmware, counts and labels.
Unit random_unit(std::mt19937& random, std::uint32_t device) {
  const auto pick = [&](auto... values) {
    const std::vector<std::common_type_t<decltype(values)...>> options{values...};
    return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)];
  };
  auto s = std::make_shared<DiagnosticSnapshot>();
  s->uid = rdm::Uid{static_cast<std::uint16_t>(pick(0x7FF1, 0x4D50)), device};
  s->identity.uid = s->uid;
  s->identity.info.model_id = static_cast<std::uint16_t>(pick(1, 2));
  if (pick(true, true, false))
    s->identity.model_description = rdm::pid::text::Text{pick("Par", "Spot"), std::nullopt};
  if (pick(true, false)) s->identity.device_label = rdm::pid::text::Text{pick("A", "B", " "), std::nullopt};
  s->identity.info.software_version_id = pick(1u, 1u, 2u);
  if (pick(true, false)) s->identity.software_version_label = rdm::pid::text::Text{"1.0", std::nullopt};
  const auto universe = static_cast<std::uint16_t>(pick(0, 0, 1, 2));
  if (universe != 0) s->universe = rdm::PortAddress::from_value(universe);
  s->config.start_address = static_cast<std::uint16_t>(pick(0, 1, 1, 3, 9, 600));
  s->config.footprint = static_cast<std::uint16_t>(pick(0, 4, 4, 8));
  s->config.personality = static_cast<std::uint8_t>(pick(1, 1, 2, 3));
  if (pick(true, false)) s->config.personality_name = pick("Basic", "Extended");
  const int modules = pick(0, 0, 1, 3);
  for (int n = 1; n <= modules; ++n) {
    snapshot::SubDeviceReport sub;
    sub.number = static_cast<std::uint16_t>(n);
    sub.config.start_address = static_cast<std::uint16_t>(pick(0, 1, 3, n));
    sub.config.footprint = static_cast<std::uint16_t>(pick(0, 1, 4));
    s->sub_devices.push_back(sub);
  }
  if (pick(true, false))
    s->extras.comms = rdm::pid::comms::CommsStatus{static_cast<std::uint16_t>(pick(0, 0, 3)), 0,
                                                   static_cast<std::uint16_t>(pick(0, 1))};
  return s;
}

// The unit read again with one thing of its reading changed, as a read
// after a change at the unit finds it: each of what the line's findings
// read in turn (an address moved, so overlaps come and go, a name, a mode, a
// module, firmware, a count, the universe), or what none reads.
Unit changed_unit(std::mt19937& random, const DiagnosticSnapshot& was) {
  const auto pick = [&](auto... values) {
    const std::vector<std::common_type_t<decltype(values)...>> options{values...};
    return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)];
  };
  auto s = std::make_shared<DiagnosticSnapshot>(was);
  const auto text = [&] { return rdm::pid::text::Text{pick("Par", "Spot", "A", " "), std::nullopt}; };
  switch (std::uniform_int_distribution<int>(0, 12)(random)) {
    case 0:
      s->config.start_address = static_cast<std::uint16_t>(pick(0, 1, 2, 3, 5, 9, 13, 600));
      break;
    case 1:
      s->config.footprint = static_cast<std::uint16_t>(pick(0, 1, 4, 8));
      break;
    case 2:
      s->config.personality = static_cast<std::uint8_t>(pick(1, 2, 3));
      break;
    case 3:
      s->config.personality_name = pick(true, false) ? std::optional<std::string>(pick("Basic", "Extended")) : std::nullopt;
      break;
    case 4:
      if (pick(true, false)) s->identity.device_label = text(); else s->identity.device_label.reset();
      break;
    case 5:
      if (pick(true, false)) s->identity.model_description = text(); else s->identity.model_description.reset();
      break;
    case 6:
      s->identity.info.software_version_id = pick(1u, 2u, 3u);
      break;
    case 7:
      if (pick(true, false))
        s->identity.software_version_label = rdm::pid::text::Text{pick("1.0", "2.0"), std::nullopt};
      else
        s->identity.software_version_label.reset();
      break;
    case 8:
      if (!s->sub_devices.empty()) {
        auto& module = s->sub_devices[std::uniform_int_distribution<std::size_t>(0, s->sub_devices.size() - 1)(random)];
        module.config.start_address = static_cast<std::uint16_t>(pick(0, 1, 2, 3, 9));
      }
      break;
    case 9:
      if (pick(true, false))
        s->extras.comms = rdm::pid::comms::CommsStatus{static_cast<std::uint16_t>(pick(0, 2)), 0,
                                                       static_cast<std::uint16_t>(pick(0, 1))};
      else
        s->extras.comms.reset();
      break;
    case 10: {
      const auto universe = static_cast<std::uint16_t>(pick(0, 1, 2));
      if (universe != 0) s->universe = rdm::PortAddress::from_value(universe); else s->universe.reset();
      break;
    }
    case 11:
      s->identity.info.model_id = static_cast<std::uint16_t>(pick(1, 2));
      break;
    default:
      s->identity.info.dmx_footprint = static_cast<std::uint16_t>(pick(0, 7));  // read by no line finding
  }
  return s;
}

// Lines changed unit by unit, as reads, forgets and lines growing and
// shrinking change them, units read again alike, with one thing changed,
// or anew, units coming in or going from between others (those after them
// moving along): after every change the kept findings are the whole line's, the
// answer says whether they changed, and a list shown from the first answer
// on and edited by each change's splices alone is the whole line's too, with
// a new version exactly when the findings changed and no row handed over
// that stayed as it was. Short lines meet every
// kind of finding; long ones the groups, majorities and counts of many.
TEST(KeptLineFindings, EqualTheWholeLineAfterEveryChange) {
  struct Size {
    std::uint32_t seeds;
    std::size_t units;  // at most, at the start
    int steps;
  };
  std::set<std::string> said;
  std::size_t edited = 0;
  std::uint32_t seed = 0;
  for (const Size size : {Size{30, 10, 60}, Size{12, 40, 200}}) {
    for (std::uint32_t n = 0; n < size.seeds; ++n) {
      ++seed;
      SCOPED_TRACE("seed " + std::to_string(seed));
      std::mt19937 random(seed);
      KeptLineFindings kept(kEn);
      std::vector<Unit> line(std::uniform_int_distribution<std::size_t>(0, size.units)(random));
      std::vector<LineFinding> before;
      std::vector<LineFinding> shown;
      LineFindingRows shown_rows;  // as the window holds them: the kept line's rows shared
      std::vector<LineFindingsEdit::Splice> splices{{0, 1, {}}};  // cleared by each update
      std::uint32_t device = 1;
      for (std::size_t at = 0; at < line.size(); ++at)
        if (std::uniform_int_distribution<int>(0, 2)(random) != 0) line[at] = random_unit(random, device++);
      for (int step = 0; step < size.steps; ++step) {
        const int what = std::uniform_int_distribution<int>(0, 13)(random);
        const auto somewhere = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size)(random); };
        if (line.empty() || what == 0) {
          line.push_back(random_unit(random, device++));
        } else if (what == 1) {
          line.pop_back();
        } else if (what == 12) {
          // A unit unread comes in before others: those after it move along.
          line.insert(line.begin() + static_cast<std::ptrdiff_t>(somewhere(line.size())), nullptr);
        } else if (what == 13) {
          // One goes from between others: those after it move back.
          line.erase(line.begin() + static_cast<std::ptrdiff_t>(somewhere(line.size() - 1)));
        } else {
          const std::size_t at = std::uniform_int_distribution<std::size_t>(0, line.size() - 1)(random);
          if (what == 2)
            line[at] = nullptr;
          else if (what == 3 && line[at])
            line[at] = std::make_shared<DiagnosticSnapshot>(*line[at]);  // read again, as it was
          else if (what <= 7 && line[at])
            line[at] = changed_unit(random, *line[at]);
          else
            line[at] = random_unit(random, line[at] ? line[at]->uid.device_id : device++);
        }
        const std::uint64_t version = kept.version();
        const bool changed = kept.update(line, &splices);
        const std::vector<LineFinding> whole = judged_whole(line);
        ASSERT_EQ(kept.findings().to_vector(), whole) << "step " << step;
        EXPECT_EQ(changed, whole != before) << "step " << step;
        EXPECT_EQ(kept.version() != version, changed) << "step " << step;
        EXPECT_EQ(splices.empty(), !changed) << "step " << step;
        for (std::size_t i = 1; i < splices.size(); ++i)
          EXPECT_LT(splices[i - 1].at + splices[i - 1].removed, splices[i].at) << "step " << step;
        // Only rows that changed are handed over: no row a splice puts in is
        // one it takes out (else the rows between could have stayed).
        for (const auto& splice : splices)
          for (std::size_t i = 0; i < splice.removed; ++i)
            EXPECT_EQ(std::count(splice.inserted.begin(), splice.inserted.end(), before.at(splice.at + i)), 0)
                << "step " << step << ": row " << splice.at + i << " sent again alike";
        if (!splices.empty()) ++edited;
        EXPECT_EQ(apply(shown, LineFindingsEdit{kept.version(), version, std::nullopt, splices}), changed)
            << "step " << step;
        ASSERT_EQ(shown, whole) << "step " << step;
        // Held by pointer as well: a row is the kept line's own, or one held
        // before that stayed (a finding worked out again alike is no change).
        std::set<const LineFinding*> held;
        for (std::size_t i = 0; i < shown_rows.size(); ++i) held.insert(shown_rows.row(i).get());
        EXPECT_EQ(apply(shown_rows, LineFindingsEdit{kept.version(), version, std::nullopt, splices}), changed)
            << "step " << step;
        ASSERT_EQ(shown_rows, whole) << "step " << step;
        for (std::size_t i = 0; i < whole.size(); ++i)
          ASSERT_TRUE(shown_rows.row(i) == kept.findings().row(i) || held.contains(shown_rows.row(i).get()))
              << "step " << step << ": row " << i << " copied";
        for (const LineFinding& finding : whole) said.insert(finding.finding.id);
        before = whole;
      }
    }
  }
  // The lines made reach every kind of finding.
  EXPECT_EQ(said, (std::set<std::string>{"line-address-overlap", "line-address-shared", "line-address-shared-group",
                                         "line-comms-all", "line-comms-one-unit", "line-firmware-differs",
                                         "line-personality-odd-one-out", "line-personality-split"}));
  EXPECT_GT(edited, 1500u);
}

// A crowded line read as the window reads it, a few units at a time (the
// reads that came while the findings of the ones before were worked out),
// then units read anew: an update brings hundreds of new pairs at once, most
// of shapes worded before, some of shapes new to it (units of modules among
// them, so pairs of many overlaps), and the kept findings say what the whole
// line says after every change, with the list shown edited by the splices
// alone the same.
TEST(KeptLineFindings, CrowdedLineReadInBatchesEqualsTheWholeLine) {
  for (std::uint32_t seed = 1; seed <= 2; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](auto... values) {
      const std::vector<std::common_type_t<decltype(values)...>> options{values...};
      return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)];
    };
    const auto crowded = [&](std::uint32_t device) {
      Unit unit = par(device, static_cast<std::uint16_t>(pick(1, 1, 1, 5, 9)),
                      static_cast<std::uint16_t>(pick(16, 16, 12)), static_cast<std::uint8_t>(pick(1, 1, 2)));
      if (pick(false, false, false, true)) {
        auto with = std::make_shared<DiagnosticSnapshot>(*unit);
        snapshot::SubDeviceReport sub;
        sub.number = 1;
        sub.config.start_address = static_cast<std::uint16_t>(pick(3, 11));
        sub.config.footprint = 4;
        with->sub_devices.push_back(sub);
        unit = with;
      }
      return unit;
    };
    const std::size_t count = 72;
    std::vector<Unit> all;
    for (std::uint32_t device = 1; device <= count; ++device) all.push_back(crowded(device));
    KeptLineFindings kept(kEn);
    std::vector<Unit> line(count);
    std::vector<LineFinding> shown;
    std::vector<LineFindingsEdit::Splice> splices;
    const auto check = [&](const std::string& step) {
      const std::uint64_t version = kept.version();
      const bool changed = kept.update(line, &splices);
      const std::vector<LineFinding> whole = judged_whole(line);
      ASSERT_EQ(kept.findings().to_vector(), whole) << step;
      EXPECT_EQ(changed, whole != shown) << step;
      apply(shown, LineFindingsEdit{kept.version(), version, std::nullopt, splices});
      ASSERT_EQ(shown, whole) << step;
    };
    for (std::size_t at = 0; at < count;) {
      const std::size_t reads = std::min(count - at, std::uniform_int_distribution<std::size_t>(1, 14)(random));
      for (std::size_t k = 0; k < reads; ++k, ++at) line[at] = all[at];
      check("read to " + std::to_string(at));
    }
    for (int round = 0; round < 4; ++round) {
      for (int k = 0; k < 8; ++k) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        line[at] = crowded(line[at]->uid.device_id);
      }
      check("read anew, round " + std::to_string(round));
    }
  }
}

// Every kept line's lists have versions of their own: a line worked out anew
// never takes up a version an asker may still hold.
TEST(KeptLineFindings, VersionsAreNeverTakenAgain) {
  KeptLineFindings one(kEn), two(kEn);
  const std::vector<Unit> line{par(1, 1, 8), par(2, 5, 8)};
  std::set<std::uint64_t> seen{one.version(), two.version()};
  one.update(line);
  two.update(line);
  seen.insert({one.version(), two.version()});
  one = KeptLineFindings(kEn);
  seen.insert(one.version());
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_FALSE(seen.contains(0));
}

}  // namespace kept_line_findings_test
}  // namespace veltrix::findings::line
