// Reading filed walk records back: one table of documents and what they give.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::tasks::walk {
namespace walk_reading_test {

using Doc = nlohmann::ordered_json;
constexpr rdm::Uid kUid{0x7FF1, 0x20};

// The starting point for every case below. It fills each optional field, so a case can show one
// being removed, and leaves incomplete false, so that key is absent from the written form.
WalkRecord base_record() {
  WalkRecord r;
  r.uid = kUid;
  r.about_unix_ms = 900;
  r.started_at_unix_ms = 1000;
  r.finished_at_unix_ms = 2000;
  r.personality = 1;
  r.source = WalkSource::Profile;
  r.profile_file = "acme/par.json";
  r.channels = {{1, "Dimmer", NameSource::Profile, Verdict::Pass, "ok", {{2, 255, "Shutter"}}, {{0, {}}}}};
  return r;
}

// Parsed afresh on each call, so edits never leak between cases. The ordered type keeps the keys
// as written.
Doc base() { return Doc::parse(json::write(base_record())); }

// Each case changes one thing in a valid document and states either the record it must give or the
// exact refusal.
TEST(WalkRecordReading, FieldRules) {
  struct Case {
    const char* name;
    std::string text;
    // Whether this is set decides what is expected. A function that does nothing means the
    // document must read as the unchanged base; leaving it empty means the document must be
    // refused with the error below.
    std::function<void(WalkRecord&)> change = {};  // what the record reads as, from the base
    std::string error = {};                        // the refusal's sentence
  };
  // Runs an edit on a fresh base document and returns its text, ready for the reader.
  auto with = [](auto edit) {
    Doc d = base();
    edit(d);
    return d.dump();
  };
  // The accented letter takes two bytes, so the text is 7624 bytes long and the cut leaves one of
  // them over. The expected value has only the 7622 plain letters: a split character is dropped
  // whole.
  const std::string long_file = std::string(7622, 'f') + "\u00e9";  // the cut falls inside é
  // With two fields missing, the error names uid, the first in the record's order. The doubled key
  // is spliced in as text, since a parsed document holds each key once. A record may also be an
  // array in field order: nine values are enough because incomplete may be left out, eight lack
  // the required problems, and eleven are too many.
  const std::vector<Case> cases = {
      {"as written", base().dump(), [](WalkRecord&) {}},
      {"an unknown key", with([](Doc& d) { d["comment"] = {1, 2}; }), [](WalkRecord&) {}},
      {"incomplete left out and true", with([](Doc& d) { d["incomplete"] = true; }),
       [](WalkRecord& r) { r.incomplete = true; }},
      {"incomplete null", with([](Doc& d) { d["incomplete"] = nullptr; }), {},
       "invalid type: null, expected a boolean"},
      {"verdict left out", with([](Doc& d) { d["channels"][0].erase("verdict"); }),
       [](WalkRecord& r) { r.channels[0].verdict.reset(); }},
      {"verdict null", with([](Doc& d) { d["channels"][0]["verdict"] = nullptr; }),
       [](WalkRecord& r) { r.channels[0].verdict.reset(); }},
      {"with and unseen left out", with([](Doc& d) { d["channels"][0].erase("with"); d["channels"][0].erase("unseen"); }),
       [](WalkRecord& r) { r.channels[0].with.clear(); r.channels[0].unseen.clear(); }},
      {"with null", with([](Doc& d) { d["channels"][0]["with"] = nullptr; }), {},
       "invalid type: null, expected a sequence"},
      {"unseen null", with([](Doc& d) { d["channels"][0]["unseen"] = nullptr; }), {},
       "invalid type: null, expected a sequence"},
      {"no problems", with([](Doc& d) { d.erase("problems"); }), {}, "missing field `problems`"},
      {"no uid and no source", with([](Doc& d) { d.erase("source"); d.erase("uid"); }), {},
       "missing field `uid`"},
      {"channels twice", R"({"channels":[],)" + base().dump().substr(1), {}, "duplicate field `channels`"},
      {"personality 255", with([](Doc& d) { d["personality"] = 255; }),
       [](WalkRecord& r) { r.personality = 255; }},
      {"personality 256", with([](Doc& d) { d["personality"] = 256; }), {},
       "invalid value: integer `256`, expected u8"},
      {"personality 3.0", with([](Doc& d) { d["personality"] = 3.0; }), {},
       "invalid type: floating point `3.0`, expected u8"},
      {"held value 255 on channel 65535",
       with([](Doc& d) { d["channels"][0]["with"][0]["channel"] = 65535; }),
       [](WalkRecord& r) { r.channels[0].with[0].channel = 65535; }},
      {"channel 65536", with([](Doc& d) { d["channels"][0]["channel"] = 65536; }), {},
       "invalid value: integer `65536`, expected u16"},
      {"capitalised verdict", with([](Doc& d) { d["channels"][0]["verdict"] = "Pass"; }), {},
       "unknown variant `Pass`, expected one of `pass`, `fail`, `skip`"},
      {"unknown name source", with([](Doc& d) { d["channels"][0]["name_source"] = "manual"; }), {},
       "unknown variant `manual`, expected one of `fixture`, `standard`, `profile`, `none`"},
      {"unknown walk source", with([](Doc& d) { d["source"] = "gdtf"; }), {},
       "unknown variant `gdtf`, expected one of `fixture`, `profile`, `footprint`"},
      {"a lower-case unit", with([](Doc& d) { d["uid"] = "7ff1:00000020"; }), [](WalkRecord&) {}},
      {"a bad unit", with([](Doc& d) { d["uid"] = "7FF1-00000020"; }), {},
       "invalid UID `7FF1-00000020`: expected MMMM:DDDDDDDD in hex"},
      {"a long profile file", with([&](Doc& d) { d["profile_file"] = long_file; }),
       [](WalkRecord& r) { r.profile_file = std::string(7622, 'f'); }},
      {"a note keeps tabs and line feeds, not carriage returns",
       with([](Doc& d) { d["channels"][0]["note"] = "a\tb\r\nc"; }),
       [](WalkRecord& r) { r.channels[0].note = "a\tb\nc"; }},
      {"a name is prose", with([](Doc& d) { d["channels"][0]["name"] = "Dim\tmer"; }),
       [](WalkRecord& r) { r.channels[0].name = "Dim mer"; }},
      {"a second value after the record", base().dump() + " {}", {}, "trailing characters"},
      {"nine values", R"(["7FF1:00000020",null,1000,2000,1,"fixture",null,[],[]])",
       [](WalkRecord& r) {
         // Undoes the base values that the array replaces with null, another source or an empty
         // list. The unit, both times and the personality are the same in the two.
         r.about_unix_ms.reset();
         r.source = WalkSource::Fixture;
         r.profile_file.reset();
         r.channels.clear();
       }},
      {"eleven values", R"(["7FF1:00000020",null,1000,2000,1,"fixture",null,[],[],false,1])", {},
       "trailing characters"},
      {"eight values", R"(["7FF1:00000020",null,1000,2000,1,"fixture",null,[]])", {},
       "invalid length 8, expected struct WalkRecord with 10 elements"},
      {"a walked channel as an array", with([](Doc& d) { d["channels"][0] = Doc::parse(R"([4,null,"none"])"); }),
       [](WalkRecord& r) { r.channels[0] = {4, {}, NameSource::None, {}, {}, {}, {}}; }},
      {"a string", R"("walk")", {}, "invalid type: string \"walk\", expected struct WalkRecord"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = json::read<WalkRecord>(c.text);
    if (c.change) {
      // Fatal, since the record is dereferenced below. A failure here also ends the loop, so later
      // cases do not run.
      ASSERT_TRUE(read) << read.error().message();
      WalkRecord want = base_record();
      c.change(want);
      EXPECT_EQ(*read, want);
    } else {
      ASSERT_FALSE(read);
      // Compares the whole sentence, so a change of wording in the reader shows up here.
      EXPECT_EQ(read.error().sentence(), c.error);
    }
  }
}

TEST(WalkRecordReading, VerdictSpellings) {
  EXPECT_EQ(read_verdict("skip").value(), Verdict::Skip);
  // Spelling must match exactly: no change of case, no trimming, no longer word that starts with a
  // valid one. The empty string is refused too and appears in the message as an empty pair of
  // backticks.
  for (const char* bad : {"Pass", " pass", "passed", ""}) {
    const auto read = read_verdict(bad);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().message(),
              "unknown variant `" + std::string(bad) + "`, expected one of `pass`, `fail`, `skip`");
  }
}

}  // namespace walk_reading_test
}  // namespace veltrix::tasks::walk
