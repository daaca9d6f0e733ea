// A model file captured from a live unit: what is asked and in which order,
// how refusals and silence become read problems, and the names and path the
// file gets, against a unit the test answers parameter by parameter.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/pid/e1_37_5/personality_id.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::session {
namespace capture_profile_test {

using checks::failure;
namespace ids = rdm::pid;

// What the unit answers to one request: data, a refusal, or nothing.
struct Reply {
  // Silence is the default, so a plain `Reply{}` stands for a unit that does not answer.
  enum class Kind : std::uint8_t { Ack, Nack, Silence } kind = Kind::Silence;
  rdm::Bytes data;
  static Reply ack(rdm::Bytes data) { return {Kind::Ack, std::move(data)}; }
  // The reason travels as two bytes, high byte first: a code of 0x0102 would become 01 02.
  static Reply nack(rdm::NackReason::Code reason) {
    const auto code = static_cast<std::uint16_t>(reason);
    return {Kind::Nack, {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF)}};
  }
  static Reply text(const std::string& s) { return ack(rdm::Bytes(s.begin(), s.end())); }
};

// A unit answering by PID (and by the request's first byte for indexed
// PIDs); anything it does not know is refused with NR_UNKNOWN_PID.
struct Unit {
  std::map<std::uint16_t, Reply> by_pid;
  std::map<std::pair<std::uint16_t, std::uint8_t>, Reply> by_index;
  // Filled before the reply is chosen, so refused, silent and repeated requests are all in it, in
  // the order they arrived.
  std::vector<std::uint16_t> asked;

  std::optional<rdm::Bytes> answer(const rdm::RdmPacket& request) {
    asked.push_back(request.pid);
    Reply reply = Reply::nack(rdm::NackReason::Code::UnknownPid);
    // A request without data looks up index 0, the same key as a request whose first byte is 0.
    const std::uint8_t index = request.parameter_data.empty() ? 0 : request.parameter_data[0];
    // An indexed entry wins over one for the whole PID; with neither, the refusal set above
    // stands.
    if (auto it = by_index.find({request.pid, index}); it != by_index.end()) reply = it->second;
    else if (auto p = by_pid.find(request.pid); p != by_pid.end()) reply = p->second;
    if (reply.kind == Reply::Kind::Silence) return std::nullopt;
    // Starting from a copy of the request keeps the fields not set below, such as the PID, so the
    // reply matches what was asked.
    rdm::RdmPacket out = request;
    std::swap(out.destination, out.source);
    out.command_class = rdm::CommandClass::GetCommandResponse;
    // In a request this field is the port ID, in a response the response type, so it must be
    // overwritten: 0 is an acknowledgement, 2 a refusal whose data is the reason code.
    out.port_id_or_response_type = reply.kind == Reply::Kind::Ack ? 0 : 2;
    out.parameter_data = reply.data;
    return out.encode().value();
  }
};

// Packs the PIDs as the list parameters carry them, two bytes each with the high byte first:
// {0x0001, 0x7777} becomes 00 01 77 77.
rdm::Bytes be16_list(const std::vector<std::uint16_t>& pids) {
  rdm::Bytes out;
  for (auto p : pids) {
    out.push_back(static_cast<std::uint8_t>(p >> 8));
    out.push_back(static_cast<std::uint8_t>(p & 0xFF));
  }
  return out;
}

// The two counts decide how many personalities and sensors a capture goes through. The fixed
// numbers reappear in the expectations: 0x0100 as protocol "1.0", 0x0042 in the fallback model
// name and path.
rdm::pid::DeviceInfo info(std::uint8_t personalities, std::uint8_t sensors) {
  rdm::pid::DeviceInfo i;
  i.protocol_version = 0x0100;
  i.model_id = 0x0042;
  i.product_category = {0x0101};
  i.software_version_id = 0x00030100;
  i.personality_current = 1;
  i.personality_count = personalities;
  i.sensor_count = sensors;
  return i;
}

rdm::Bytes personality(std::uint8_t n, std::uint16_t footprint, const std::string& name) {
  rdm::pid::config::PersonalityDescription d;
  d.number = n;
  d.footprint = footprint;
  d.description = rdm::pid::text::Text{name, std::nullopt};
  return d.encode();
}
rdm::Bytes personality_id(std::uint8_t n, std::uint16_t major, std::uint16_t minor) {
  return rdm::pid::e1_37_5::PersonalityId{n, major, minor}.encode();
}

// What the export's schema and the model file's own schema say of a capture
// (a real validator); empty when both accept it or there is no validator.
std::string schema_says(const std::string& export_text) {
  if (!testing::have_jsonschema()) return {};
  namespace vj = ::veltrix::json;
  // The export is checked whole in its written form, then its `file` part alone in the form a
  // model file is read in, since that part has to stand as a file by itself.
  return testing::check_schemas(
      {{"export", vj::schema_text(vj::schema_document<knowledge::profile::ProfileExport>(vj::SchemaForm::Written)),
        export_text},
       {"model", vj::schema_text(vj::schema_document<knowledge::profile::FixtureProfile>(vj::SchemaForm::Read)),
        nlohmann::json::parse(export_text)["file"].dump()}});
}

struct Bench {
  std::shared_ptr<Unit> unit = std::make_shared<Unit>();
  std::shared_ptr<Session> line;
  Bench() {
    auto transport = std::make_unique<testing::FakeTransport>();
    // The lambda holds its own reference to the unit, so the unit outlives the transport's use of
    // it, and a test can change replies or read `asked` after the session has been opened.
    transport->otherwise(testing::Answer::custom_or_silence(
        [unit = unit](const rdm::RdmPacket& request) { return unit->answer(request); }));
    line = Session::with_transport_for(std::move(transport), 1, kSimulatedManufacturer, true, std::nullopt,
                                       std::make_shared<testing::FakeClock>());
  }
};

TEST(CaptureProfile, AListedUnitWithGapsInWhatItDescribes) {
  Bench bench;
  Unit& u = *bench.unit;
  u.by_pid[ids::kDeviceInfo] = Reply::ack(info(4, 2).encode());
  u.by_pid[ids::kDeviceModelDescription] = Reply::text("Spot 700");
  u.by_pid[ids::kManufacturerLabel] = Reply::text("Acme Lighting");
  u.by_pid[ids::kSoftwareVersionLabel] = Reply::text("3.1");
  // The unit has no entry for the enhanced list and refuses it, after which this plain list is
  // asked. It omits SENSOR_DEFINITION on purpose, to show that sensors are asked for regardless.
  u.by_pid[ids::kSupportedParameters] = Reply::ack(
      be16_list({ids::kDmxPersonalityDescription, ids::kDmxPersonalityId, ids::kProductDetailIdList}));
  u.by_pid[ids::kProductDetailIdList] = Reply::ack(be16_list({0x0001, 0x7777}));
  u.by_index[{ids::kDmxPersonalityDescription, 1}] = Reply::ack(personality(1, 12, "Basic"));
  // A hardware fault is a real failure to read: personality 2 is left out of the file and reported
  // as a read problem.
  u.by_index[{ids::kDmxPersonalityDescription, 2}] = Reply::nack(rdm::NackReason::Code::HardwareFault);
  u.by_index[{ids::kDmxPersonalityDescription, 3}] = Reply::ack(personality(3, 24, "Extended"));
  // Refused as an unknown PID, personality 4 is left out too, but without a read problem. Of the
  // four that DEVICE_INFO counts, 1 and 3 reach the file.
  u.by_index[{ids::kDmxPersonalityDescription, 4}] = Reply::nack(rdm::NackReason::Code::UnknownPid);
  // Both halves 0xFFFF come out as "user-defined" in the file.
  u.by_index[{ids::kDmxPersonalityId, 1}] = Reply::ack(personality_id(1, 0xFFFF, 0xFFFF));
  // With 0xFFFF in the major half alone, the personality is kept but gets no `personality_id`, and
  // no read problem is raised for it.
  u.by_index[{ids::kDmxPersonalityId, 3}] = Reply::ack(personality_id(3, 0xFFFF, 0x0001));
  rdm::pid::sensor::SensorDefinition sensor;
  sensor.number = 0;
  sensor.description = rdm::pid::text::Text{"Head", std::nullopt};
  u.by_index[{ids::kSensorDefinition, 0}] = Reply::ack(sensor.encode());
  // Needs an entry of its own: without one the unit would refuse sensor 1 instead of staying
  // silent, and the problem would be of another kind.
  u.by_index[{ids::kSensorDefinition, 1}] = Reply{};  // silent

  // The UID is given in lower case and comes back in upper case. With `false` as the last argument
  // the unit's UID is written into the file's `source`; the next test passes `true` and expects it
  // gone.
  const std::string text = json::capture_profile_json(*bench.line, "0abc:00000042", false);
  EXPECT_EQ(schema_says(text), "");
  const auto out = nlohmann::json::parse(text);
  EXPECT_EQ(out["uid"], "0ABC:00000042");
  EXPECT_EQ(out["model"], "Spot 700, software 3.1");
  const auto& file = out["file"];
  EXPECT_EQ(file["manufacturer"], "Acme Lighting");
  EXPECT_EQ(file["protocol_version"], "1.0");
  EXPECT_EQ(file["product_details"].size(), 2u);
  EXPECT_EQ(file["product_details"][1], "0x7777");
  ASSERT_EQ(file["personalities"].size(), 2u);
  EXPECT_EQ(file["personalities"][0], nlohmann::json::parse(
                                          R"({"number":1,"name":"Basic","footprint":12,"personality_id":"user-defined"})"));
  EXPECT_FALSE(file["personalities"][1].contains("personality_id"));
  ASSERT_EQ(file["sensors"].size(), 1u);  // asked although the list lacks it; sensor 1 silent
  EXPECT_EQ(file["source"].get<std::string>().find("Captured by Veltrix 0.14.0 from the fixture's own DEVICE_INFO / "
                                                   "DMX_PERSONALITY_DESCRIPTION / SENSOR_DEFINITION: Spot 700, "
                                                   "software 3.1, unit 0ABC:00000042, 2026-01-01"),
            0u);
  // Built from the manufacturer label and the model description, lower-cased with hyphens for
  // spaces; the software version in `model` does not enter the path.
  EXPECT_EQ(out["suggested_path"], "acme-lighting/spot-700.json");
  std::vector<std::string> problems;
  // Identifier and arguments are joined into one string so that the checks below can search for
  // either.
  for (const auto& p : out["read_problems"]) problems.push_back(p["id"].get<std::string>() + " " + p["args"].dump());
  ASSERT_EQ(problems.size(), 2u) << out["read_problems"].dump();
  EXPECT_NE(problems[0].find("problem-refused"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("DMX_PERSONALITY_DESCRIPTION 2"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("problem-failed"), std::string::npos) << problems[1];
  EXPECT_NE(problems[1].find("SENSOR_DEFINITION 1"), std::string::npos) << problems[1];

  // The order on the line; personality 2's identifier is not asked.
  const std::vector<std::uint16_t> expected = {
      ids::kDeviceInfo, ids::kDeviceModelDescription, ids::kManufacturerLabel, ids::kDeviceLabel,
      ids::kSoftwareVersionLabel, ids::kSupportedParametersEnhanced, ids::kSupportedParameters,
      ids::kProductDetailIdList, ids::kDmxPersonalityDescription, ids::kDmxPersonalityId,
      ids::kDmxPersonalityDescription, ids::kDmxPersonalityDescription, ids::kDmxPersonalityId,
      ids::kDmxPersonalityDescription, ids::kSensorDefinition, ids::kSensorDefinition};
  // Repeats in a row are folded into one, except for the two PIDs asked once per number. The
  // expected tail is thus description 1, identifier 1, description 2, description 3, identifier 3,
  // description 4, then sensors 0 and 1; folding would merge descriptions 2 and 3.
  std::vector<std::uint16_t> asked;
  for (auto p : u.asked)
    if (asked.empty() || p != asked.back() || p == ids::kDmxPersonalityDescription || p == ids::kSensorDefinition)
      asked.push_back(p);  // retries of a silent request counted once
  EXPECT_EQ(asked, expected);
}

TEST(CaptureProfile, AUnitThatListsAndNamesNothing) {
  Bench bench;
  Unit& u = *bench.unit;
  u.by_pid[ids::kDeviceInfo] = Reply::ack(info(1, 0).encode());
  // Besides DEVICE_INFO this is the one thing the unit answers; labels and parameter lists are all
  // refused as unknown PIDs.
  u.by_index[{ids::kDmxPersonalityDescription, 1}] = Reply::ack(personality(1, 4, "Four"));

  const std::string text = json::capture_profile_json(*bench.line, "0FFE:00000001", true);
  EXPECT_EQ(schema_says(text), "");
  const auto out = nlohmann::json::parse(text);
  // The numbers from DEVICE_INFO replace the missing labels in the displayed name, while the file
  // itself gets no `model` key.
  EXPECT_EQ(out["model"], "model 0x0042, software 0x00030100");
  EXPECT_FALSE(out["file"].contains("model"));
  // A unit that gives no list leaves the key out, which keeps "not known" apart from an empty
  // list.
  EXPECT_FALSE(out["file"].contains("supported_parameters"));
  EXPECT_EQ(out["file"]["personalities"].size(), 1u);  // no list: asked all the same
  EXPECT_EQ(out["file"]["sensors"], nlohmann::json::array());
  // Without a manufacturer label the folder is the manufacturer half of the UID in lower case, and
  // the file is named after the model number.
  EXPECT_EQ(out["suggested_path"], "0ffe/model-0042.json");
  EXPECT_EQ(out["file"]["source"].get<std::string>().find(", unit "), std::string::npos);
  // Refusing an optional parameter as unknown is an ordinary answer, so none of these refusals is
  // reported.
  EXPECT_EQ(out["read_problems"], nlohmann::json::array());
  // Copied now because the second capture below adds its own requests to the same record.
  const auto asked = u.asked;
  EXPECT_NE(std::find(asked.begin(), asked.end(), ids::kProductDetailIdList), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), ids::kDmxPersonalityId), asked.end());

  // A list without DMX_PERSONALITY_DESCRIPTION: no personality, whatever DEVICE_INFO counts.
  u.by_pid[ids::kSupportedParameters] = Reply::ack(be16_list({ids::kProductDetailIdList}));
  // Personality 1 would still answer here; it is the list now given that keeps it out of the file.
  const auto listed = nlohmann::json::parse(json::capture_profile_json(*bench.line, "0FFE:00000001", true));
  EXPECT_EQ(listed["file"]["personalities"], nlohmann::json::array());
}

TEST(CaptureProfile, FailuresBeforeAndAtDeviceInfo) {
  Bench bench;
  EXPECT_EQ(failure([&] { json::capture_profile_json(*bench.line, "nonsense", false); }).rfind("invalid UID", 0), 0u);
  EXPECT_TRUE(bench.unit->asked.empty());
  // The unit is set to silence, since without an entry it would refuse DEVICE_INFO and the test
  // would cover a different failure.
  bench.unit->by_pid[ids::kDeviceInfo] = Reply{};  // silent
  const std::string silent = failure([&] { json::capture_profile_json(*bench.line, "0FFE:00000001", false); });
  EXPECT_NE(silent.find("DEVICE_INFO"), std::string::npos) << silent;
  // Repeats of the silent request are allowed, but nothing else may follow: without DEVICE_INFO
  // the capture ends.
  for (auto p : bench.unit->asked) EXPECT_EQ(p, ids::kDeviceInfo);
  const std::string broadcast = failure([&] { json::capture_profile_json(*bench.line, "FFFF:FFFFFFFF", false); });
  EXPECT_NE(broadcast.find("is a broadcast address, not a unit; DEVICE_INFO was not sent"), std::string::npos)
      << broadcast;
}

}  // namespace capture_profile_test
}  // namespace veltrix::session
