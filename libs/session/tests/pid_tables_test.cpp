// The session's manufacturer parameter tables: loading them from the
// parameter library or a folder, on a real and on the simulated line, the
// summary, and what a unit describes exported as a table file and as JSON.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace pid_tables_test {

namespace fs = std::filesystem;
using checks::failure;
using findings::snapshot::DiagnosticSnapshot;
using findings::snapshot::ParamInfo;
using findings::snapshot::ParamNameSource;

// Creates the parent folders first, since opening a stream does not, and writes in binary so that
// the bytes reach the file unchanged.
void put(const fs::path& p, const std::string& body) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << body;
}
// `pids` is pasted in as it is, so the caller joins several entries with commas and an empty text
// gives an empty array.
std::string table_of(const std::string& manufacturer, const std::string& name, const std::string& pids) {
  return R"({"manufacturer_id":")" + manufacturer + R"(","manufacturer":")" + name + R"(","pids":[)" + pids + "]}";
}
// The name is built from the id: "0x8001" gives the entry {"pid":"0x8001","name":"P0x8001"}.
std::string pid(const std::string& id) { return R"({"pid":")" + id + R"(","name":"P)" + id + R"("})"; }

// The transport is a fake, yet the session treats the line as real because the flag for a
// simulated one is false. The tests need this to see prototype tables kept out.
std::shared_ptr<Session> real_line() {
  return Session::with_transport_for(std::make_unique<testing::FakeTransport>(), 1, kWidgetManufacturer, false,
                                     std::nullopt);
}

TEST(PidTables, LoadedFromTheLibraryOrAFolder) {
  testing::TempDir dir;
  const fs::path shipped = dir.path() / "shipped", user = dir.path() / "user";
  put(shipped / "acme.json", table_of("0x00A1", "Acme", pid("0x8001") + "," + pid("0x8002")));
  put(user / "bolt.json", table_of("0x1234", "Bolt", pid("0x8001")));
  put(user / "sim.json", table_of("0x7FF1", "Sim", pid("0x8001") + "," + pid("0x8005")));

  auto real = real_line();
  // A missing folder is an empty library here and no error; the folder load at the end of this
  // test fails for the same path.
  EXPECT_EQ(json::load_pid_library(*real, "", (dir.path() / "none").string()), 0u);
  EXPECT_EQ(json::manufacturer_pids_summary(*real), "");
  EXPECT_EQ(json::load_pid_library(*real, shipped.string(), user.string()), 3u);
  // Ascending ids, four hex digits; the prototype block stays off a real line.
  EXPECT_EQ(json::manufacturer_pids_summary(*real), "0x00A1 Acme: 2 PIDs\n0x1234 Bolt: 1 PIDs\n");

  auto simulated = Session::simulated();
  // The result counts tables, not parameters: Bolt has one PID and Sim has two, which would make
  // 3.
  EXPECT_EQ(json::load_manufacturer_pids(*simulated, user.string()), 2u);
  EXPECT_EQ(json::manufacturer_pids_summary(*simulated), "0x1234 Bolt: 1 PIDs\n0x7FF1 Sim: 2 PIDs\n");
  EXPECT_EQ(json::load_manufacturer_pids(*real, user.string()), 1u);  // adds; the sim table read but not counted
  // Loading Bolt a second time leaves one entry with one PID, and Acme from the earlier load is
  // still there.
  EXPECT_EQ(json::manufacturer_pids_summary(*real), "0x00A1 Acme: 2 PIDs\n0x1234 Bolt: 1 PIDs\n");

  // A table that fails: the library load changes nothing, a folder load
  // keeps what the files before it added.
  put(user / "zz-bad.json", table_of("0x0ABC", "Bad", pid("0x0060")));
  // The two names are chosen for their order: "a-first.json" is read before "zz-bad.json", so one
  // good table precedes the failure.
  put(user / "a-first.json", table_of("0x0FFE", "First", pid("0x8001")));
  const std::string before = json::manufacturer_pids_summary(*simulated);
  EXPECT_EQ(failure([&] { json::load_pid_library(*simulated, "", user.string()); })
                .rfind((user / "zz-bad.json").string() + ": ", 0),
            0u);
  // "a-first.json" was readable, but its table is not in the summary: a library load takes over
  // its tables together or not at all.
  EXPECT_EQ(json::manufacturer_pids_summary(*simulated), before);
  EXPECT_NE(failure([&] { json::load_manufacturer_pids(*simulated, user.string()); }), "(no failure)");
  // The same files through the folder load leave First behind although the call failed, so a
  // caller cannot take a failure to mean that nothing changed.
  EXPECT_NE(json::manufacturer_pids_summary(*simulated).find("0x0FFE First: 1 PIDs\n"), std::string::npos);
  EXPECT_EQ(failure([&] { json::load_manufacturer_pids(*real, (dir.path() / "none").string()); })
                .rfind((dir.path() / "none").string() + ": ", 0),
            0u);
}

// A snapshot of one unit with the given parameters; the exports draw the manufacturer, model,
// software label and date of the file from it.
DiagnosticSnapshot unit(std::vector<ParamInfo> parameters) {
  DiagnosticSnapshot s;
  s.uid = rdm::Uid{0x1234, 0x42};
  // The first number is midnight UTC on that day and the second adds one hour. A date worked out
  // in a time zone more than an hour behind UTC would read 2026-06-16.
  s.taken_at_unix_ms = 1781654400000 + 3'600'000;  // 2026-06-17
  s.identity.info.model_id = 0x0042;
  s.identity.info.software_version_id = 0x00030100;
  s.identity.model_description = rdm::pid::text::Text{"Spot 700", std::nullopt};
  s.identity.software_version_label = rdm::pid::text::Text{"3.1", std::nullopt};
  s.parameters = std::move(parameters);
  return s;
}
// A parameter the unit itself gave a name for. The source Fixture matters: this is what puts it
// among the exported "pids".
ParamInfo described(std::uint16_t id, const char* name, std::vector<findings::manufacturer_pids::EnumValue> labels = {}) {
  ParamInfo p;
  p.pid = id;
  p.name = name;
  p.name_source = ParamNameSource::Fixture;
  p.manufacturer_specific = true;
  p.enum_labels = std::move(labels);
  return p;
}
// A parameter the unit lists without describing it: no name, and the source Unknown. The export
// puts it under "wanted" instead of "pids".
ParamInfo listed(std::uint16_t id) {
  ParamInfo p;
  p.pid = id;
  p.name_source = ParamNameSource::Unknown;
  p.manufacturer_specific = true;
  return p;
}

TEST(PidTables, ExportedAsAFileAndAsJson) {
  auto line = real_line();
  // The exports take the snapshot as JSON text, so each test unit is written out first.
  const std::string nothing = veltrix::json::write(unit({}));
  // With nothing described and nothing wanted there is no file at all, just an empty text. The
  // JSON export of the same unit still has its full shape with empty arrays.
  EXPECT_EQ(json::export_pids_file(*line, nothing, true), "");
  const auto empty = nlohmann::json::parse(json::export_pids_json(*line, nothing, true));
  EXPECT_EQ(empty["file"]["pids"], nlohmann::json::array());
  EXPECT_EQ(empty["new"], nlohmann::json::array());
  EXPECT_FALSE(empty["file"].contains("wanted"));

  // Listed but not described: a file of wanted PIDs only.
  const std::string wanted = json::export_pids_file(*line, veltrix::json::write(unit({listed(0x8009)})), true);
  const auto wanted_file = nlohmann::json::parse(wanted);
  EXPECT_EQ(wanted_file["pids"], nlohmann::json::array());
  // A wanted PID is the bare id as hex text, with no entry of its own.
  EXPECT_EQ(wanted_file["wanted"], nlohmann::json({"0x8009"}));

  const std::string both = veltrix::json::write(unit({described(0x8001, "FAN", {{0, "Auto"}}), described(0x8002, "ZOOM")}));
  // The last argument decides whether the unit's UID goes into the "source" text: true leaves it
  // out for a file to be shared, false adds "unit 1234:00000042".
  const std::string shared = json::export_pids_file(*line, both, true);
  const std::string kept = json::export_pids_file(*line, both, false);
  EXPECT_EQ(shared.back(), '\n');
  // The text is checked before parsing, because parsing would lose the layout: two spaces of
  // indent, one key to a line and a final line break.
  EXPECT_NE(shared.find("\n  \"manufacturer_id\": \"0x1234\",\n"), std::string::npos) << shared;
  const auto file = nlohmann::json::parse(shared);
  EXPECT_EQ(file["source"],
            "Captured by Veltrix 0.14.0 from the fixture's own PARAMETER_DESCRIPTION / ENUM_LABEL / "
            "METADATA_JSON: Spot 700, software 3.1, 2026-06-17");
  EXPECT_EQ(nlohmann::json::parse(kept)["source"],
            "Captured by Veltrix 0.14.0 from the fixture's own PARAMETER_DESCRIPTION / ENUM_LABEL / "
            "METADATA_JSON: Spot 700, software 3.1, unit 1234:00000042, 2026-06-17");
  // The file leaves out what an entry lacks; the JSON export writes every key.
  EXPECT_EQ(file["pids"][0], nlohmann::json::parse(R"({"pid":"0x8001","name":"FAN","labels":[{"value":0,"label":"Auto"}]})"));
  EXPECT_EQ(file["pids"][1], nlohmann::json::parse(R"({"pid":"0x8002","name":"ZOOM"})"));
  const auto exported = nlohmann::json::parse(json::export_pids_json(*line, both, true));
  // The id is a number at this level of the JSON export, while the file writes it as the text
  // "0x1234".
  EXPECT_EQ(exported["manufacturer_id"], 0x1234);
  EXPECT_EQ(exported["file"]["pids"][1],
            nlohmann::json::parse(R"({"pid":"0x8002","name":"ZOOM","data_type":null,"settable":null,)"
                                  R"("labels":[],"metadata_version":null,"metadata_json":null})"));
  // These are numbers as well, not the "0x8001" form used for the same parameters in "file".
  EXPECT_EQ(exported["new"], nlohmann::json({0x8001, 0x8002}));

  // A snapshot that does not parse fails with the position of the error; it is not taken for a
  // unit without parameters, which would give an empty text.
  EXPECT_NE(failure([&] { json::export_pids_file(*line, "{", true); }).find(" at line 1 column 1"), std::string::npos);
}

}  // namespace pid_tables_test
}  // namespace veltrix::session
