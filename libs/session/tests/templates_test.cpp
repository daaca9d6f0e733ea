// Settings templates on the session: a reference dimmer's template applied to
// its twins on the simulated line, and templates kept in the captures store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "sim_units.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace templates_test {

namespace fs = std::filesystem;
using checks::failure;
using Json = nlohmann::json;
using rdm::sim::SimDevice;

const std::string kReference = "7FF1:00000042";
const std::string kTwin = "7FF1:00000043";
const std::string kOtherFirmware = "7FF1:00000044";

// Three simulated dimmers, of which the third reports other firmware. Each test or case builds its
// own, because applying a template changes the units.
struct Dimmers : checks::SimUnits {
  Dimmers()
      : SimUnits({SimDevice::sim_dimmer(0x42), SimDevice::sim_dimmer(0x43), SimDevice::sim_dimmer(0x44)}) {
    // The base has already built the session, but the fake answers from this same shared map, so
    // the next reply carries the new version.
    unit(kOtherFirmware.c_str()).info.software_version_id = 0x00040000;
  }
  // The reference unit's template with its CURVE wanting `number` instead.
  Json reference_wanting_curve(int number) {
    // Reads over the line, so its requests land in the fake's record; callers count packets only
    // after this. Just the CURVE row is altered, which leaves it as the one setting where the twin
    // differs.
    Json t = Json::parse(json::read_template_json(*line, kReference));
    for (auto& s : t["settings"])
      if (s["pid"] == 0x0343) s["value"]["number"] = number;
    return t;
  }
  // Counts SETs to any unit since the line was built; reading the template adds none.
  std::size_t sets() const {
    std::size_t n = 0;
    for (const auto& p : fake->sent_packets()) n += p.command_class == rdm::CommandClass::SetCommand;
    return n;
  }
};

// A skipped unit has no changes and gives "(none)", so the case table can hold one string for
// applied and skipped units alike.
std::string outcome_of(const Json& unit, int pid) {
  for (const auto& c : unit["changes"])
    if (c["pid"] == pid) return c["outcome"];
  return "(none)";
}

TEST(TemplateApply, SkipRulesOutcomesAndTotals) {
  struct Case {
    std::string name;
    std::vector<std::string> uids;
    bool dry_run;
    bool silent_at_maximum_level;
    // per unit: skipped message start ("" when applied), CURVE outcome
    std::vector<std::pair<std::string, std::string>> units;
    int changed;
    int skipped;
    std::size_t sets;
  };
  // With a UID given twice, the first pass sets CURVE to 1 and the second reads 1 back and finds
  // it matched: two unit rows, but changed is 1 and one SET is sent. A dry run reports
  // would_change and leaves the changed count at 0.
  const std::vector<Case> cases = {
      {"the reference unit itself", {kReference}, false, false,
       {{kReference + ": this is the unit the template was read from", "(none)"}}, 0, 1, 0},
      {"other firmware", {kOtherFirmware}, false, false, {{kOtherFirmware + ": other firmware", "(none)"}}, 0, 1, 0},
      {"dry run", {kTwin}, true, false, {{"", "would_change"}}, 0, 0, 0},
      {"applied", {kTwin}, false, false, {{"", "changed"}}, 1, 0, 1},
      {"silent from the fourth setting", {kTwin}, false, true, {{"", "unreadable"}}, 0, 0, 0},
      {"a UID given twice", {kTwin, kTwin}, false, false, {{"", "changed"}, {"", "matched"}}, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dimmers line;
    const std::string wanted = line.reference_wanting_curve(1).dump();
    if (c.silent_at_maximum_level)
      *line.intercept = [](const rdm::RdmPacket& p) -> std::optional<std::optional<rdm::Bytes>> {
        // An engaged outer optional holding an empty reply means silence; the plain nullopt
        // further down lets the unit answer for itself.
        if (p.pid == 0x0342 && p.destination == rdm::Uid::parse(kTwin).value())
          return std::optional<rdm::Bytes>{};
        return std::nullopt;
      };
    // Taken after the template was read, so it leaves those requests out.
    const std::size_t before = line.fake->sent_packets().size();
    const Json report = Json::parse(json::apply_template_json(*line.line, wanted, c.uids, c.dry_run));
    EXPECT_EQ(report["source"], kReference);
    EXPECT_EQ(report["dry_run"], c.dry_run);
    EXPECT_EQ(report["changed"], c.changed);
    EXPECT_EQ(report["refused"], 0);
    EXPECT_EQ(report["skipped"], c.skipped);
    EXPECT_GT(report["applied_at_unix_ms"].get<std::uint64_t>(), 0u);
    EXPECT_EQ(line.sets(), c.sets);
    // Asserted because the loop indexes both lists by the same position.
    ASSERT_EQ(report["units"].size(), c.units.size());
    for (std::size_t i = 0; i < c.units.size(); ++i) {
      const Json& unit = report["units"][i];
      EXPECT_EQ(unit["uid"], c.uids[i]);
      const auto& [skipped, curve] = c.units[i];
      if (skipped.empty()) {
        EXPECT_TRUE(unit["skipped"].is_null());
        // One row for each setting in the template, also on a dry run and when the unit falls
        // silent.
        EXPECT_EQ(unit["changes"].size(), 9u);
      } else {
        // Only the start is compared; the message may go on after it.
        EXPECT_EQ(unit["skipped"]["text"].get<std::string>().rfind(skipped, 0), 0u) << unit["skipped"];
        EXPECT_TRUE(unit["changes"].empty());
      }
      EXPECT_EQ(outcome_of(unit, 0x0343), curve);
    }
    // Skipped on its UID alone, without even a GET, so the label too is known without asking the
    // unit.
    if (c.name == "the reference unit itself") {
      EXPECT_EQ(report["units"][0]["label"], "house left dimmer");
      EXPECT_EQ(line.fake->sent_packets().size(), before);  // nothing asked of it
    }
    // Row 3 is the setting that met the silence and the only one to carry a problem. Rows 4 to 8
    // are given up without being asked, and CURVE is among them, which is why its outcome is
    // unreadable.
    if (c.silent_at_maximum_level) {
      const Json& changes = report["units"][0]["changes"];
      EXPECT_EQ(changes[2]["outcome"], "matched");
      EXPECT_EQ(changes[3]["outcome"], "unreadable");
      EXPECT_FALSE(changes[3]["problem"].is_null());
      for (std::size_t i = 4; i < changes.size(); ++i) EXPECT_TRUE(changes[i]["problem"].is_null()) << i;
      for (const auto& p : line.fake->sent_packets()) {  // nothing asked after the silence
        // The template read did ask the reference unit for CURVE, so only requests to the twin
        // count.
        if (p.destination == rdm::Uid::parse(kTwin).value()) {
          EXPECT_NE(p.pid, 0x0343);
        }
      }
    }
  }
}

TEST(TemplateApply, BadInputFailsWholeBeforeAnythingIsSent) {
  Dimmers line;
  const std::string wanted = line.reference_wanting_curve(1).dump();
  const std::size_t before = line.fake->sent_packets().size();
  // The good UID comes first, so applying unit by unit would already have sent requests before
  // meeting the bad one.
  EXPECT_NE(failure([&] { (void)json::apply_template_json(*line.line, wanted, {kTwin, "not a uid"}, false); }),
            "(no failure)");
  EXPECT_NE(failure([&] { (void)json::apply_template_json(*line.line, "{\"settings\":", {kTwin}, false); }),
            "(no failure)");
  EXPECT_EQ(line.fake->sent_packets().size(), before);
}

TEST(TemplateStore, SaveListReadDelete) {
  Dimmers line;
  testing::TempDir store;
  const std::string t = json::read_template_json(*line.line, kReference);

  // With saving off, saving and deleting fail with a message, while listing just gives an empty
  // list.
  line.line->set_captures_dir(std::nullopt);
  EXPECT_EQ(failure([&] { (void)json::save_template_json(*line.line, t); }),
            "saving is off: nowhere to keep a template");
  EXPECT_EQ(json::saved_templates_json(*line.line), "[]");
  EXPECT_EQ(failure([&] { json::delete_saved_template(*line.line, "x.json"); }),
            "saving is off: no templates to delete");

  line.line->set_captures_dir(store.path().string());
  // The test makes no templates folder, so saving has to create it under the store.
  const std::string path = json::save_template_json(*line.line, t);
  EXPECT_EQ(fs::path(path).parent_path(), store.path() / "templates");
  const Json listed = Json::parse(json::saved_templates_json(*line.line));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["path"], path);
  // Compared as parsed JSON, so spacing and key order may differ from the text handed in.
  EXPECT_EQ(listed[0]["template"], Json::parse(t));
  EXPECT_EQ(Json::parse(json::read_saved_template_json(*line.line, path)), Json::parse(t));
  EXPECT_EQ(failure([&] { (void)json::read_saved_template_json(*line.line, path + ".gone"); })
                .rfind(path + ".gone: ", 0),
            0u);

  // Only a file directly in the templates folder is removed.
  const fs::path outside = store.path() / "x.json";
  // A real template's text, so only its place can be the reason for refusing to delete it.
  std::ofstream(outside) << t;
  // The path is not normalised: it begins with the templates folder but leads to the file beside
  // it, so comparing the leading text would let it through.
  const std::string climbing = (store.path() / "templates" / ".." / "x.json").string();
  EXPECT_EQ(failure([&] { json::delete_saved_template(*line.line, climbing); }).rfind(climbing + ": ", 0), 0u);
  EXPECT_TRUE(fs::exists(outside));
  // The path save returned is accepted as it stands, and the listing is empty again afterwards.
  json::delete_saved_template(*line.line, path);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(json::saved_templates_json(*line.line), "[]");
}

}  // namespace templates_test
}  // namespace veltrix::session
