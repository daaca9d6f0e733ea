// The written forms of the walk's records and their schema.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "veltrix/tasks/walk/walk_plan.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/tasks/walk/walk_view.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::tasks::walk {
namespace walk_json_test {

const text::Locale kEn;
constexpr rdm::Uid kUid{0x7FF1, 0x20};

// The sparse record. Channel 2 has no name, no verdict and empty lists, so writing it shows which
// keys disappear. Its name source is still set, because None is a value of its own ("none") and
// not an absent one.
WalkRecord record() {
  WalkRecord r;
  r.uid = kUid;
  r.started_at_unix_ms = 1000;
  r.finished_at_unix_ms = 2000;
  r.personality = 1;
  r.source = WalkSource::Fixture;
  // Each channel is filled by position: number, name, name source, verdict, note, held-with list,
  // unseen levels. A new field placed between these would shift the values in both builders.
  r.channels = {{1, "Dimmer", NameSource::Fixture, Verdict::Pass, {}, {}, {}},
                {2, {}, NameSource::None, {}, {}, {}, {}}};
  return r;
}

// The record with all ten top-level keys in use. It builds on record(), so channels[0] stays
// sparse while channels[1] fills all seven of its fields, and one document covers both shapes.
WalkRecord full_record() {
  WalkRecord r = record();
  r.about_unix_ms = 900;
  r.source = WalkSource::Profile;
  r.profile_file = "acme/par.json";
  // The tab in the note is deliberate: it has to survive being written and read back. The unseen
  // levels cover both forms, 0 without a meaning and 143 with one.
  r.channels[1] = {2, "Colour", NameSource::Profile, Verdict::Fail, "sticks\tbetween red and blue",
                   {{1, 255, "Dimmer"}}, {{0, {}}, {143, "Red"}}};
  r.problems = {text::Sentence(text::Message("walk-output-not-ended").arg("error", "gone"), kEn)};
  r.incomplete = true;
  return r;
}

// A plan from a model file. starts_source and by_eye_source stay unset, which is why the expected
// keys below go straight from layout_source to with_source.
WalkPlan full_plan() {
  WalkPlan p;
  p.uid = kUid;
  p.start_address = 1;
  p.personality = 1;
  p.footprint = 2;
  p.device_info_footprint = 2;
  p.source = WalkSource::Profile;
  p.profile_file = "acme/par.json";
  p.layout_source = "manual";
  p.with_source = "bench";
  // The two channels complement each other. Dimmer has a rest of 0 and steps without meanings;
  // Colour has no rest, but a named step, a held channel and an unlit sentence.
  WalkChannel dimmer{1, "Dimmer", NameSource::Profile, 0, {{0, {}}, {128, {}}, {255, {}}}, {}, {}};
  WalkChannel colour{2, "Colour", NameSource::Profile, {}, {{15, "Open"}}, {{1, 255, "Dimmer"}},
                     text::Sentence(text::Message("walk-unlit"), kEn)};
  p.channels = {dimmer, colour};
  p.notes = {text::Sentence(text::Message("walk-from-profile").arg("file", "acme/par.json"), kEn)};
  return p;
}

// The order returned depends on the JSON type passed in. ordered_json keeps the order in which
// keys were written, while plain nlohmann::json sorts them by name. Checks of written text
// therefore parse with ordered_json; checks of the value form rely on the sorting.
template <class Json>
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> out;
  for (const auto& [k, v] : object.items()) out.push_back(k);
  return out;
}

// Compares the compact text of the sparse record byte for byte, so key order, spacing and omitted
// keys are all fixed at once. The fuller forms are checked by their key lists.
TEST(WalkJson, WrittenWithoutNulls) {
  // Left out: absent optionals, a never-given verdict, empty with/unseen,
  // incomplete when false; problems always written.
  EXPECT_EQ(json::write(record()),
            R"({"uid":"7FF1:00000020","started_at_unix_ms":1000,"finished_at_unix_ms":2000,)"
            R"("personality":1,"source":"fixture","channels":[{"channel":1,"name":"Dimmer",)"
            R"("name_source":"fixture","verdict":"pass"},{"channel":2,"name_source":"none"}],)"
            R"("problems":[]})");
  // The plain parse serves the lookup by key below. Key order needs a separate ordered parse of
  // the same text.
  const nlohmann::json full = nlohmann::json::parse(json::write(full_record()));
  EXPECT_EQ(keys_of(nlohmann::ordered_json::parse(json::write(full_record()))),
            (std::vector<std::string>{"uid", "about_unix_ms", "started_at_unix_ms",
                                      "finished_at_unix_ms", "personality", "source",
                                      "profile_file", "channels", "problems", "incomplete"}));
  EXPECT_EQ(full["incomplete"], true);
  EXPECT_EQ(keys_of(nlohmann::ordered_json::parse(json::write(full_record()))["channels"][1]),
            (std::vector<std::string>{"channel", "name", "name_source", "verdict", "note", "with",
                                      "unseen"}));

  // A plan: a rest of 0 is written, a channel without steps still has "steps".
  WalkPlan p = full_plan();
  // Two kinds of emptiness meet in this channel: its steps are empty but still written as [],
  // while its empty held-with list and its missing unlit sentence leave no key at all.
  p.channels[0].steps.clear();
  const std::string plan = json::write(p);
  EXPECT_NE(plan.find(R"({"channel":1,"name":"Dimmer","name_source":"profile","rest":0,"steps":[]})"),
            std::string::npos)
      << plan;
  EXPECT_EQ(keys_of(nlohmann::ordered_json::parse(plan)),
            (std::vector<std::string>{"uid", "start_address", "personality", "footprint",
                                      "device_info_footprint", "source", "profile_file",
                                      "layout_source", "with_source", "channels", "notes"}));
  EXPECT_EQ(keys_of(nlohmann::ordered_json::parse(plan)["channels"][1]),
            (std::vector<std::string>{"channel", "name", "name_source", "steps", "with", "unlit"}));
  // An absent optional and an empty list behave differently at the top level too:
  // device_info_footprint vanishes, while notes stays as [].
  WalkPlan bare = p;
  bare.device_info_footprint.reset();
  bare.notes.clear();
  EXPECT_EQ(json::write(bare).find("device_info_footprint"), std::string::npos);
  EXPECT_NE(json::write(bare).find(R"("notes":[])"), std::string::npos);

  // Every form reads back to the same records.
  for (const WalkRecord& r : {record(), full_record()}) {
    // The compact text, the indented text and the value form must each give back an equal record.
    // The sparse record proves that omitted keys read as absent or empty, and the full one that no
    // field is lost on the way.
    EXPECT_EQ(json::read<WalkRecord>(json::write(r)).value(), r);
    EXPECT_EQ(json::read<WalkRecord>(json::write_pretty(r)).value(), r);
    EXPECT_EQ(json::from_value<WalkRecord>(json::to_value(r)).value(), r);
  }
  EXPECT_EQ(json::read<WalkPlan>(json::write(full_plan())).value(), full_plan());
}

TEST(WalkJson, PrettyAndValueLayouts) {
  const std::string pretty = json::write_pretty(full_record());
  // The first 36 characters end inside the second key, which is enough to fix the two-space
  // indent, the space after the colon and about_unix_ms coming right after uid.
  EXPECT_EQ(pretty.substr(0, 36), "{\n  \"uid\": \"7FF1:00000020\",\n  \"about");
  EXPECT_NE(pretty.find("\n  \"channels\": [\n    {\n      \"channel\": 1,\n"), std::string::npos)
      << pretty;
  EXPECT_NE(pretty.find("\n  \"incomplete\": true\n}"), std::string::npos) << pretty;
  // An empty list stays on one line as [], even in the indented form.
  EXPECT_NE(json::write_pretty(record()).find("\n  \"problems\": []\n}"), std::string::npos);

  // The value form lists members by name at every depth.
  EXPECT_EQ(keys_of(json::to_value(full_record())),
            (std::vector<std::string>{"about_unix_ms", "channels", "finished_at_unix_ms",
                                      "incomplete", "personality", "problems", "profile_file",
                                      "source", "started_at_unix_ms", "uid"}));
  EXPECT_EQ(keys_of(json::to_value(full_record())["channels"][1]),
            (std::vector<std::string>{"channel", "name", "name_source", "note", "unseen",
                                      "verdict", "with"}));
  // Here "last" means last by name: with_source sorts after uid, although the written text ends
  // with notes.
  const nlohmann::json plan = json::to_value(full_plan());
  EXPECT_EQ(keys_of(plan).back(), "with_source");
  EXPECT_EQ(keys_of(plan["channels"][1]),
            (std::vector<std::string>{"channel", "name", "name_source", "steps", "unlit", "with"}));
  EXPECT_EQ(keys_of(plan["channels"][1]["steps"][0]), (std::vector<std::string>{"meaning", "value"}));
  EXPECT_EQ(keys_of(plan["channels"][1]["with"][0]),
            (std::vector<std::string>{"channel", "name", "value"}));
  // Each inner pair starts with a string, so the library builds an object, not an array. Its keys
  // sort by name, which puts plan before record in the dump whatever the order here.
  const nlohmann::json resumed = {{"plan", plan}, {"record", json::to_value(record())}};
  const std::string printed = resumed.dump();
  EXPECT_LT(printed.find("\"plan\""), printed.find("\"record\""));
  EXPECT_EQ(keys_of(resumed["record"]).back(), "uid");
}

// The view is written twice, first without and then with its unseen sentence. That key must be
// missing at first and then appear between shown and hold.
TEST(WalkJson, View) {
  WalkView view;
  view.channel = full_plan().channels[1];
  view.step = 0;
  view.level = {15, "Open"};
  view.position = 2;
  view.count = 2;
  view.shown = {0};
  view.hold.slots = 512;
  std::string written = json::write(view);
  EXPECT_EQ(keys_of(nlohmann::ordered_json::parse(written)),
            (std::vector<std::string>{"channel", "step", "level", "position", "count", "shown",
                                      "hold"}));
  view.unseen = unseen_sentence(std::vector<WalkLevel>{{15, "Open"}}, kEn);
  EXPECT_EQ(keys_of(nlohmann::ordered_json::parse(json::write(view))),
            (std::vector<std::string>{"channel", "step", "level", "position", "count", "shown",
                                      "unseen", "hold"}));
}

TEST(WalkJson, Schema) {
  const nlohmann::json doc = json::schema_document<WalkRecord>(json::SchemaForm::Read);
  // A reference into doc, so doc has to stay alive and unchanged while defs is used.
  const nlohmann::json& defs = doc["$defs"];
  // The required keys are the ones the sparse record still writes. incomplete is not among them
  // because it is left out when false, although it is a plain boolean and may not be null.
  EXPECT_EQ(doc["required"], nlohmann::json({"uid", "started_at_unix_ms", "finished_at_unix_ms",
                                             "personality", "source", "channels", "problems"}));
  // The record's own schema is the document root, so only the types it refers to get a definition.
  EXPECT_FALSE(defs.contains("WalkRecord"));
  for (const char* def : {"Uid", "WalkSource", "WalkedChannel", "NameSource", "Verdict", "HeldWith",
                          "WalkLevel", "Sentence"})
    EXPECT_TRUE(defs.contains(def)) << def;
  // name_source is required while name is not: a channel without a name still says "none" as its
  // source.
  EXPECT_EQ(defs["WalkedChannel"]["required"], nlohmann::json({"channel", "name_source"}));
  EXPECT_EQ(defs["HeldWith"]["required"], nlohmann::json({"channel", "value"}));
  EXPECT_EQ(defs["WalkLevel"]["required"], nlohmann::json({"value"}));
  // Verdict is a flat enum with one description for the whole type. NameSource and WalkSource use
  // oneOf instead, which leaves room for a description on each value.
  EXPECT_EQ(defs["Verdict"], nlohmann::json({{"type", "string"},
                                             {"enum", {"pass", "fail", "skip"}},
                                             {"description", "What the tech made of one channel."}}));
  // Index 3 is the last of the four sources, after fixture, standard and profile.
  EXPECT_EQ(defs["NameSource"]["oneOf"][3],
            nlohmann::json({{"type", "string"},
                            {"const", "none"},
                            {"description", "Nothing named it: show \"Channel N\"."}}));
  EXPECT_EQ(defs["WalkSource"]["oneOf"].size(), 3u);
  const nlohmann::json& channel = defs["WalkedChannel"]["properties"];
  // An optional of a defined type becomes anyOf the reference or null. An optional of a basic
  // type, such as name below, lists "null" beside its own type instead.
  EXPECT_EQ(channel["verdict"]["anyOf"],
            nlohmann::json({{{"$ref", "#/$defs/Verdict"}}, {{"type", "null"}}}));
  EXPECT_EQ(channel["verdict"]["description"], "`None`: the walk ended before the tech said.");
  // A single type, not a pair with "null": these lists may be left out but not given as null.
  for (const char* list : {"with", "unseen"}) EXPECT_EQ(channel[list]["type"], "array") << list;
  EXPECT_EQ(channel["name"]["type"], nlohmann::json({"string", "null"}));
  const nlohmann::json& p = doc["properties"];
  EXPECT_EQ(p["incomplete"]["type"], "boolean");
  EXPECT_EQ(p["started_at_unix_ms"]["format"], "uint64");
  EXPECT_EQ(p["personality"]["format"], "uint8");
  EXPECT_EQ(p["about_unix_ms"]["type"], nlohmann::json({"integer", "null"}));

  const nlohmann::json plan = json::schema_document<WalkPlan>(json::SchemaForm::Read);
  // device_info_footprint is optional here, in line with the bare plan above, which leaves it out.
  EXPECT_EQ(plan["required"], nlohmann::json({"uid", "start_address", "personality", "footprint",
                                              "source", "channels", "notes"}));
  EXPECT_EQ(plan["$defs"]["WalkChannel"]["required"],
            nlohmann::json({"channel", "name_source", "steps"}));
  EXPECT_EQ(plan["$defs"]["WalkChannel"]["properties"]["unlit"]["anyOf"][0]["$ref"],
            "#/$defs/Sentence");

  // The skip ends the test here, so the checks above still run on a machine without the Python
  // module. Checks that need no validator belong above this line.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  nlohmann::json capital = nlohmann::json::parse(json::write(full_record()));
  capital["channels"][0]["verdict"] = "Pass";
  nlohmann::json null_with = nlohmann::json::parse(json::write(record()));
  // The sparse record writes no "with" for this channel, so the assignment adds the key with a
  // null value.
  null_with["channels"][0]["with"] = nullptr;
  nlohmann::json no_problems = nlohmann::json::parse(json::write(record()));
  no_problems.erase("problems");
  const std::string schema = json::schema_text(doc);
  // Each row holds a label, a schema and a document; a trailing false marks a document the schema
  // must refuse. An empty result means every row came out as expected. The three refused rows
  // differ from a valid record in one place each, so a refusal can only come from that change.
  EXPECT_EQ(testing::check_schemas({
                {"bare record", schema, json::write(record())},
                {"full record", schema, json::write_pretty(full_record())},
                {"capitalised verdict", schema, capital.dump(), false},
                {"null with", schema, null_with.dump(), false},
                {"no problems", schema, no_problems.dump(), false},
                {"plan", json::schema_text(plan), json::write(full_plan())},
            }),
            "");
}

}  // namespace walk_json_test
}  // namespace veltrix::tasks::walk
