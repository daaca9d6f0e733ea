/*
 * Checks how manufacturer-specific parameters are read, described, labelled and dumped. The first
 * tests take the pieces one at a time: the metadata document, its interpretation against a value,
 * the enum labels and the PIDs that need an argument. The later ones run dump_parameters over a
 * list of PIDs, where names, values, labels, metadata, serial number and totals come together.
 * Simulated units serve where requests are counted per PID or a unit must be consistent; FakeLine
 * serves where replies are scripted, and there the script must follow the order of the requests.
 */
#include <gtest/gtest.h>

#include "sim_on_fake.hpp"
#include "veltrix/findings/snapshot/manufacturer_params.hpp"
#include "veltrix/findings/snapshot/parameter_dump.hpp"
#include "veltrix/rdm/pid/e1_37_5/metadata_json.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::findings::snapshot {

using findings::manufacturer_pids::EnumValue;

namespace manufacturer_params_test {

using rdm::sim::SimDevice;
using rdm::sim::SimParam;
using test::SimOnFake;
using testing::Answer;
namespace ids = rdm::pid;
namespace meta = rdm::pid::metadata;
// The JSON heads below repeat this PID in decimal, so a change here must be made there too.
constexpr std::uint16_t kFan = 0x8F03;  // 36611

// 32753 is 0x7FF1, the manufacturer given to the simulated units, so this head agrees with them.
// The closing comma is needed because document() appends the next member directly.
constexpr const char* kHead = R"("pid": 36611, "version": 1, "manufacturer_id": 32753,)";

// A one-field description of kFan whose header keys are given as JSON text.
std::string document(std::string head = kHead, std::string labels = R"([{"name": "auto", "value": 0},
    {"name": "quiet", "displayName": "Quiet", "value": 1}])") {
  // `head` and `labels` are spliced in unchecked: the head must be whole members ending in a
  // comma, the labels a JSON array. The reply holds a single uint8, so one value byte satisfies
  // it.
  return "{" + head + R"("name": "fan_mode", "displayName": "Fan Mode", "notes": "Cooling",
    "get_request_subdevice_range": ["root"], "get_request": [],
    "get_response_subdevice_range": ["root"],
    "get_response": [{"name": "mode", "type": "uint8", "labels": )" + labels + R"(}],
    "set_request_subdevice_range": ["root"], "set_request": [{"name": "mode", "type": "uint8"}],
    "set_response_subdevice_range": ["root"], "set_response": []})";
}

// Neither `version` nor `doc` is checked against the rest of the parameter, which is what lets a
// test build a unit that contradicts itself. The default value is one byte long, in step with
// pdl_size.
SimParam fan(std::uint16_t version, std::string doc, rdm::Bytes value = {0x01}) {
  SimParam p;
  p.description.pid = kFan;
  p.description.pdl_size = 1;
  p.description.data_type = {0x12};
  p.description.command_class = 0x03;
  p.description.description = rdm::pid::text::decode_unbounded_text(rdm::Bytes{'F', 'a', 'n'});
  p.value = std::move(value);
  // This version is what the unit reports by itself, apart from the "version" member inside the
  // document.
  p.metadata = rdm::sim::SimMetadata{version, std::move(doc)};
  return p;
}

// Ids in the order they were noted, so comparing the lists also checks order and repeats.
std::vector<std::string> notes(const Problems& p) {
  std::vector<std::string> out;
  for (const auto& e : p.entries()) out.push_back(e.message.id());
  return out;
}

TEST(ReadMetadata, ChecksTheDescriptionAgainstTheUnit) {
  struct Case {
    const char* what;
    // The version the unit reports; the one inside `doc` may differ.
    std::uint16_t version;
    std::string doc;
    std::vector<std::string> notes;
    // Whether a parsed description is kept. A wrong version, PID or manufacturer is noted but
    // keeps it; only a document that cannot be parsed as a description loses it.
    bool described;
  };
  // The mismatches differ from the unit in one member each: version 2 against a reported 3, PID
  // 36612 against 36611, and manufacturer 19792 (0x4D50) against 32753 (0x7FF1). A document that
  // fails to parse gets just the one note about that, with no comparison on top.
  const Case cases[] = {
      {"agrees", 1, document(), {}, true},
      {"wrong version", 3, document(R"("pid": 36611, "version": 2, "manufacturer_id": 32753,)"),
       {"problem-metadata-wrong-version"}, true},
      {"wrong pid", 1, document(R"("pid": 36612, "version": 1, "manufacturer_id": 32753,)"),
       {"problem-metadata-wrong-pid"}, true},
      {"pid as text, manufacturer negative: not compared", 1,
       document(R"("pid": "36612", "version": 1, "manufacturer_id": -1,)"),
       {"problem-metadata-schema"}, false},
      {"wrong manufacturer", 1,
       document(R"("pid": 36611, "version": 1, "manufacturer_id": 19792,)"),
       {"problem-metadata-wrong-manufacturer"}, true},
      {"not JSON", 1, "{\"pid\": 36611,\x01 oops", {"problem-metadata-not-json"}, false},
      {"not a description", 1, R"({"pid": 36611})", {"problem-metadata-schema"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimDevice u(0x20, 0x7FF1);
    u.params = {fan(c.version, c.doc)};
    SimOnFake line(std::move(u));
    Problems p;
    auto m = read_metadata(line.controller, test::kUnit, kFan, true, true, p);
    ASSERT_TRUE(m) << m.error().message();
    EXPECT_EQ(notes(p), c.notes);
    // The version and the text are kept even when the document does not parse.
    EXPECT_EQ(m->version, c.version);
    EXPECT_EQ(m->description.has_value(), c.described);
    ASSERT_TRUE(m->json);
    // Only the "not JSON" case carries a raw 0x01 byte, so that is the case this line really
    // tests.
    EXPECT_EQ(m->json->find('\x01'), std::string::npos);  // stored form
  }
  // Picked by position: the "wrong version" row must stay second, since the arguments checked
  // below are its 2 and 3.
  const auto& wrong = cases[1];
  SimDevice u(0x20, 0x7FF1);
  u.params = {fan(wrong.version, wrong.doc)};
  SimOnFake line(std::move(u));
  Problems p;
  ASSERT_TRUE(read_metadata(line.controller, test::kUnit, kFan, true, true, p));
  EXPECT_EQ(p.entries()[0].message.args().at("inner"), text::Arg(2));
  EXPECT_EQ(p.entries()[0].message.args().at("wire"), text::Arg(3));
  EXPECT_EQ(p.entries()[0].message.args().at("what"), text::Arg("METADATA_JSON 0x8F03"));
  Problems q;  // without the version PID there is nothing to compare
  ASSERT_TRUE(read_metadata(line.controller, test::kUnit, kFan, false, true, q));
  EXPECT_TRUE(q.entries().empty());
}

TEST(ReadMetadata, RepliesThatGiveNothing) {
  test::FakeLine line;
  // The version is asked first and its reply names 0x8001 instead of 0x8002, so it is rejected
  // with a note. The JSON reply names the right PID but is empty, which leaves the text unset
  // without a note.
  line.fake->script(Answer::ack(rdm::pid::e1_37_5::MetadataVersion{0x8001, 1}.encode()),
                    Answer::ack(rdm::pid::e1_37_5::MetadataJson{0x8002, ""}.encode()));
  Problems p;
  auto m = read_metadata(line.controller, test::kUnit, 0x8002, true, true, p);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->version, std::nullopt);
  EXPECT_EQ(m->json, std::nullopt);
  EXPECT_EQ(m->description, std::nullopt);
  ASSERT_EQ(notes(p), std::vector<std::string>{"problem-failed"});
  EXPECT_NE(p.entries()[0].message.args().at("error").as_text().find("different PID"),
            std::string::npos);
}

TEST(InterpretMetadata, FieldsLeftoverAndLabels) {
  auto d = meta::Description::parse(document());
  ASSERT_TRUE(d) << d.error().message();
  Problems p;
  // The one uint8 field takes 0x01; 0xAA and 0xBB remain, giving a leftover of 2 and its note.
  const rdm::Bytes value = {0x01, 0xAA, 0xBB};
  const auto m = interpret_metadata(*d, std::span<const std::uint8_t>(value), "METADATA_JSON 0x8F03", p);
  // The display name is used, not the "fan_mode" in "name".
  EXPECT_EQ(m.name, "Fan Mode");
  EXPECT_EQ(m.notes, "Cooling");
  ASSERT_EQ(m.fields.size(), 1u);
  EXPECT_TRUE(m.fields[0].value.has_value());
  EXPECT_EQ(m.leftover, 2u);
  EXPECT_EQ(m.set_fields.size(), 1u);
  EXPECT_EQ(notes(p), std::vector<std::string>{"problem-metadata-leftover"});

  // Without a value the fields are still listed, but they hold nothing and no bytes can be left
  // over.
  const auto layout = interpret_metadata(*d, std::nullopt, "x", p);
  ASSERT_EQ(layout.fields.size(), 1u);
  EXPECT_FALSE(layout.fields[0].value.has_value());
  EXPECT_EQ(layout.leftover, 0u);

  const auto labels = described_labels(*d, true);
  ASSERT_TRUE(labels);
  // Value 0 has no displayName and falls back to its name; value 1 has one, so "Quiet" is used
  // over "quiet".
  EXPECT_EQ(*labels, (std::vector<EnumValue>{{0, "auto"}, {1, "Quiet"}}));
  EXPECT_EQ(described_labels(*d, false), std::nullopt);  // neither declared nor restricted
  // 4294967296 is 2 to the power 32, one more than 32 bits can hold. The document itself still
  // parses, but no label list is given for it.
  auto big = meta::Description::parse(document(kHead, R"([{"name": "a", "value": 4294967296}])"));
  ASSERT_TRUE(big) << big.error().message();
  EXPECT_EQ(described_labels(*big, true), std::nullopt);
}

TEST(ReadEnumLabels, UpToSixtyFour) {
  std::vector<std::string_view> hundred(100, "x");
  SimDevice u(0x20, 0x7FF1);
  u.params = {fan(1, document()).with_enum_labels(hundred)};
  SimOnFake line(std::move(u));
  Problems p;
  auto labels = read_enum_labels(line.controller, test::kUnit, kFan, p);
  ASSERT_TRUE(labels);
  // Reading stops at 64 of the 100 labels, and the 64 requests show that the rest are not even
  // asked for. The note carries both numbers.
  EXPECT_EQ(labels->size(), 64u);
  EXPECT_EQ(line.asked(ids::kEnumLabel), 64u);
  ASSERT_EQ(notes(p), std::vector<std::string>{"problem-enum-labels-truncated"});
  EXPECT_EQ(p.entries()[0].message.args().at("declared"), text::Arg(100));
  EXPECT_EQ(p.entries()[0].message.args().at("read"), text::Arg(64));

  test::FakeLine refused;
  // A refusal counts as having no labels: the call succeeds with an empty list and notes nothing.
  refused.fake->script(Answer::nack(0x0000));
  Problems q;
  auto none = read_enum_labels(refused.controller, test::kUnit, kFan, q);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(q.entries().empty());
}

TEST(TakesArgument, TheTwoLists) {
  for (std::uint16_t pid : {ids::kSensorValue, ids::kEndpointMode, ids::kLockStateDescription,
                            ids::kPresetStatus, ids::kBackgroundQueuedStatusPolicyDescription})
    EXPECT_TRUE(takes_argument(pid)) << pid;
  // Names that look alike fall on different sides: the queued status policy needs no argument, its
  // description does. LOCK_PIN is here too, so this check is not what keeps the dump from asking
  // for it.
  for (std::uint16_t pid : {ids::kDeviceInfo, ids::kEndpointList, ids::kEndpointListChange,
                            ids::kBackgroundQueuedStatusPolicy, ids::kLockPin})
    EXPECT_FALSE(takes_argument(pid)) << pid;
}

// ---- the dump

struct Dumped {
  // Taken from the return value of dump_parameters, while the three members below are filled
  // through references.
  std::vector<ParamInfo> params;
  DeviceExtras extras;
  Counters counters;
  Problems problems;
  // Returns the first match as a pointer into `params`, so it is good only as long as this object
  // lives and the vector is not changed. It is null for a PID not in the dump, hence the
  // ASSERT_TRUE before each use.
  const ParamInfo* find(std::uint16_t pid) const {
    for (const auto& p : params)
      if (p.pid == pid) return &p;
    return nullptr;
  }
};

// A failed dump marks the test failed and leaves `params` empty. The default `tables` has no
// entries, so no name can come from a table unless a test passes one.
Dumped dump(rdm::Controller& controller, const rdm::Uid& uid, const Supported& supported,
            const manufacturer_pids::ManufacturerPids& tables = {}) {
  Dumped d;
  auto r = dump_parameters(controller, uid, supported, tables, d.extras, d.counters, d.problems);
  EXPECT_TRUE(r) << r.error().message();
  if (r) d.params = std::move(*r);
  return d;
}

TEST(DumpParameters, TheBenchDimmersManufacturerParameters) {
  SimOnFake line(SimDevice::sim_dimmer(0x20));
  Problems p;
  auto supported = read_supported(rdm::SubDevice(line.controller, test::kUnit), p);
  // Two layers are checked, the read itself and whether it gave a list, because the next line
  // dereferences both.
  ASSERT_TRUE(supported && *supported);
  const auto d = dump(line.controller, test::kUnit, **supported);
  // One entry per listed PID, including those whose value is not read.
  ASSERT_EQ(d.params.size(), (*supported)->listed().size());

  const ParamInfo* load = d.find(0x8F03);
  ASSERT_TRUE(load);
  EXPECT_EQ(load->name, "SIM_LOAD_TYPE");
  // No tables were passed, so this name has another source than a manufacturer table.
  EXPECT_EQ(load->name_source, ParamNameSource::Fixture);
  EXPECT_EQ(load->data_type, "enum");
  EXPECT_EQ(load->settable, true);
  EXPECT_EQ(load->value_hex, "01");
  EXPECT_EQ(load->enum_labels.size(), 4u);
  EXPECT_EQ(load->value_label, "LED driver");
  EXPECT_EQ(load->metadata_version, 1);
  ASSERT_TRUE(load->metadata);
  EXPECT_EQ(load->metadata->name, "Load Type");

  const ParamInfo* result = d.find(0x8F04);  // described enum, no metadata: ENUM_LABEL
  ASSERT_TRUE(result);
  EXPECT_EQ(result->enum_labels.size(), 4u);
  EXPECT_EQ(result->value_label, "Not available");
  EXPECT_EQ(line.asked(ids::kEnumLabel), 4u);  // none for the load type

  const ParamInfo* fan_override = d.find(0x8F02);  // not described, no table
  ASSERT_TRUE(fan_override);
  EXPECT_EQ(fan_override->name, std::nullopt);
  EXPECT_EQ(fan_override->name_source, ParamNameSource::Unknown);

  const ParamInfo* info = d.find(ids::kDeviceInfo);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->name, "DEVICE_INFO");
  EXPECT_EQ(info->name_source, ParamNameSource::Standard);
  EXPECT_TRUE(info->value_hex);
  EXPECT_EQ(line.asked(ids::kSensorValue), 0u);  // takes an argument
}

TEST(DumpParameters, NeverAsksTheLockPin) {
  SimOnFake line(SimDevice::sim_rack(0x20));
  Problems p;
  auto supported = read_supported(rdm::SubDevice(line.controller, test::kUnit), p);
  ASSERT_TRUE(supported && *supported);
  // Without this the count of zero below would prove nothing, as an unlisted PID would not be
  // asked anyway.
  ASSERT_TRUE((*supported)->lists(ids::kLockPin));
  const auto d = dump(line.controller, test::kUnit, **supported);
  const ParamInfo* pin = d.find(ids::kLockPin);
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->name, "LOCK_PIN");
  EXPECT_EQ(pin->value_hex, std::nullopt);
  EXPECT_EQ(line.asked(ids::kLockPin), 0u);
  // Leaving the PIN out is deliberate behaviour and is not reported as a problem.
  EXPECT_TRUE(d.problems.entries().empty());
}

TEST(DumpParameters, WhatIsReadAndWhatIsNoted) {
  // An enhanced list states what each PID supports. This one allows SET but not GET, so the dump
  // sends nothing and notes nothing, yet knows the parameter is settable.
  rdm::pid::packed::SupportedParameter set_only{0x00F0, {}};
  set_only.support.set = true;
  const Supported enhanced = Supported::from_enhanced({set_only});
  {
    test::FakeLine line;
    const auto d = dump(line.controller, test::kUnit, enhanced);
    ASSERT_EQ(d.params.size(), 1u);
    EXPECT_EQ(d.params[0].settable, true);
    EXPECT_EQ(d.params[0].value_hex, std::nullopt);
    EXPECT_TRUE(line.fake->sent_packets().empty());
    EXPECT_TRUE(d.problems.entries().empty());
  }
  // A plain list says nothing about GET or SET, so the dump has to try the GET.
  Supported plain;
  plain.pids = {0x00F0};
  // Both refusals leave the value unset; only reason 0x0002 is worth a note, while 0x0001 passes
  // silently.
  for (auto [reason, noted] : {std::pair{0x0001, false}, {0x0002, true}}) {
    test::FakeLine line;
    line.fake->script(Answer::nack(static_cast<std::uint16_t>(reason)));
    const auto d = dump(line.controller, test::kUnit, plain);
    EXPECT_EQ(d.params[0].value_hex, std::nullopt);
    ASSERT_EQ(d.problems.entries().size(), noted ? 1u : 0u);
    if (noted) {
      EXPECT_EQ(d.problems.entries()[0].message.args().at("what"), text::Arg("GET 0x00F0"));
    }
  }
}

TEST(DumpParameters, SerialAndTotalsFromTheTables) {
  manufacturer_pids::ManufacturerPids tables;
  std::vector<manufacturer_pids::PidEntry> martin(2), sim(2);
  martin[0].pid = 0x8700;
  martin[0].name = "SERIAL_NUMBER";
  martin[1].pid = 0x870A;
  martin[1].name = "DEVICE_HOURS_TOTAL";
  ASSERT_TRUE(tables.add(0x4D50, "Martin", martin));
  sim[0].pid = 0x8001;
  sim[0].name = "DEVICE_HOURS_TOTAL";
  sim[1].pid = 0x8002;
  sim[1].name = "POWER_CYCLES_TOTAL";
  ASSERT_TRUE(tables.add(0x7FF1, "Sim", sim));

  SimOnFake aura(SimDevice::mac_aura(0x20));
  // The unit must answer to the same UID that is passed to dump(). Its manufacturer half, 0x4D50,
  // is what selects the Martin table.
  aura.unit.uid = rdm::Uid{0x4D50, 0x20};
  Supported listed;
  listed.pids = {0x8700, 0x870A};
  const rdm::Uid aura_uid{0x4D50, 0x20};
  const auto a = dump(aura.controller, aura_uid, listed, tables);
  EXPECT_EQ(a.extras.serial_number, "0511004217");
  EXPECT_EQ(a.extras.serial_number_pid, 0x8700);
  ASSERT_EQ(a.counters.totals.size(), 1u);
  // The serial number's entry adds no total, so the hours are the only one: 0x2889 is 10377.
  EXPECT_EQ(a.counters.totals[0], (CounterTotal{"device_hours", 0x870A, 0x2889}));
  ASSERT_TRUE(a.find(0x8700));
  // The Martin table names this PID as well, so a fixture name wins over a table name.
  EXPECT_EQ(a.find(0x8700)->name_source, ParamNameSource::Fixture);

  test::FakeLine line;
  // Each PID takes two requests here: the first is refused, the second brings the value.
  // 0x0000012C is 256 + 44 = 300.
  line.fake->script(Answer::nack(0x0000), Answer::ack({0, 0, 1, 0x2C}),  // 0x8001
                    Answer::nack(0x0000), Answer::ack({0, 1}));          // 0x8002
  Supported two;
  two.pids = {0x8001, 0x8002};
  const auto t = dump(line.controller, test::kUnit, two, tables);
  ASSERT_EQ(t.counters.totals.size(), 2u);
  EXPECT_EQ(t.counters.totals[0], (CounterTotal{"device_hours", 0x8001, 300}));
  // Two bytes do not give a total, but the entry stays, with its PID and no value.
  EXPECT_EQ(t.counters.totals[1], (CounterTotal{"power_cycles", 0x8002, std::nullopt}));
  EXPECT_EQ(t.params[0].name_source, ParamNameSource::Table);
  EXPECT_EQ(t.params[0].name, "DEVICE_HOURS_TOTAL");
}

}  // namespace manufacturer_params_test
}  // namespace veltrix::findings::snapshot
