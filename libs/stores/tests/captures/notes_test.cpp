// Repair notes: the limits and cleaning of what is written, reading and
// listing them back, the current complaint, deleting, and the schema.

#include <gtest/gtest.h>

#include <fstream>

#include "stored_files.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/state/files/stamp.hpp"

namespace veltrix::stores::captures {

using state::files::kInvalidInput;
using state::files::stamp;

namespace notes_test {

namespace fs = std::filesystem;
using findings::symptom::Symptom;

// The same unit appears in two spellings below: 7FF1-0000002A as a folder name and 7FF1:0000002A
// as the uid inside a document.
constexpr rdm::Uid kUnit{0x7FF1, 0x2A};

using test::write_text;

TEST(AddNote, RefusalsAndLimits) {
  testing::TempDir dir;
  const Captures store(dir.path());
  const auto blank = store.add_note(kUnit, std::nullopt, " \t\r\n ");
  ASSERT_FALSE(blank);
  EXPECT_EQ(blank.error().code(), kInvalidInput);
  EXPECT_EQ(blank.error().message(), "empty note");
  // The refusal has to come before anything is created, or a blank note would leave an empty unit
  // folder behind.
  EXPECT_FALSE(fs::exists(store.unit_folder(kUnit)));

  // The limit applies after trimming: 8194 bytes go in, 8192 remain, and the note is accepted. One
  // more byte of real text, as in the next call, is refused.
  EXPECT_TRUE(store.add_note(kUnit, std::nullopt, " " + std::string(8192, 'x') + "\n"));
  const auto long_note = store.add_note(kUnit, std::nullopt, std::string(8193, 'x'));
  ASSERT_FALSE(long_note);
  EXPECT_EQ(long_note.error().message(), "a note can be at most 8192 bytes; this one is 8193");
  EXPECT_EQ(long_note.error().code(), kInvalidInput);
}

TEST(AddNote, StoredTrimmedWithSortedSymptoms) {
  testing::TempDir dir;
  const Captures store(dir.path());
  // A no-break space and a line feed trimmed at the ends, kept inside.
  const auto path = store.add_note_with(kUnit, 1'700'000'000'000, "\u00A0 fan\u00A0noisy\nreseated \u00A0\n",
                                        std::vector{Symptom::Dim, Symptom::Flickers, Symptom::Dim});
  ASSERT_TRUE(path) << path.error().message();
  EXPECT_EQ(path->parent_path(), dir.path() / "7FF1-0000002A");
  EXPECT_TRUE(path->filename().string().ends_with("-note.json"));
  test::expect_python_layout(*path);
  const auto doc = *json::parse(*state::atomic::read_file(*path));
  // The no-break space and line feed inside the text survive, while the same characters at its
  // ends are gone.
  EXPECT_EQ(doc["text"], "fan\u00A0noisy\nreseated");
  // Given as dim, flickers, dim: the duplicate is dropped and the rest is put into a fixed order,
  // which is neither the order given nor the alphabetical one.
  EXPECT_EQ(doc["symptoms"], nlohmann::json({"flickers", "dim"}));
  EXPECT_EQ(doc["about_unix_ms"], 1'700'000'000'000);

  const auto plain = store.add_note(kUnit, std::nullopt, "replaced fan");
  const auto fields = *json::parse(*state::atomic::read_file(*plain));
  // Values that aren't set are left out of the document altogether, not written as null. The
  // search runs over the written text, where a null would still show its key.
  EXPECT_EQ(json::write(fields).find("about_unix_ms"), std::string::npos);
  EXPECT_EQ(json::write(fields).find("symptoms"), std::string::npos);

  // An empty text with an empty list is a note: it clears the complaint.
  const auto cleared = store.add_note_with(kUnit, std::nullopt, "", std::vector<Symptom>{});
  ASSERT_TRUE(cleared);
  const auto notes = store.notes(kUnit);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[2].note.text, "");
  EXPECT_EQ(notes[2].note.symptoms, std::vector<Symptom>{});
  // An empty list and nullopt mean different things: the empty list is a complaint that was
  // cleared, nullopt means that no note in the list ever set one.
  EXPECT_EQ(current_complaint(notes), std::vector<Symptom>{});
  // The later note, notes[1], carries no symptoms and so doesn't touch the complaint; the one from
  // notes[0] still stands.
  EXPECT_EQ(current_complaint({notes[0], notes[1]}), (std::vector<Symptom>{Symptom::Flickers, Symptom::Dim}));
  EXPECT_EQ(current_complaint({notes[1]}), std::nullopt);
}

TEST(Notes, OrderedByTimeThenNameAndCleanedWhenRead) {
  testing::TempDir dir;
  const Captures store(dir.path());
  const fs::path unit = store.unit_folder(kUnit);
  // Builds the document by hand, so the tests can hold text and fields that add_note wouldn't
  // write. The text argument is a JSON string with its quotes, and extra has to bring its own
  // leading comma.
  const auto note = [](std::uint64_t written, const std::string& text, const std::string& extra = "") {
    return R"({"uid": "7FF1:0000002A", "written_at_unix_ms": )" + std::to_string(written) +
           R"(, "text": )" + text + extra + "}\n";
  };
  // Shares its written time with the next two notes, so the name decides. Plain text order would
  // put "-2-note" before "-note"; by order key the name without a number counts as 1 and comes
  // first.
  write_text(unit / "20231114T221320Z-2-note.json", note(5, R"("second")"));
  write_text(unit / "20231114T221320Z-note.json", note(5, R"("first")"));
  write_text(unit / "-note.json", note(5, R"("no stamp")"));
  // The stamp in the name is earlier than that of "first", yet the note is listed last, because
  // the written time inside the document, 9, counts before the name. A null about_unix_ms reads as
  // not set, and the unknown field "x" is ignored.
  write_text(unit / "20231114T221319Z-note.json", note(9, R"("newest")", R"(, "about_unix_ms": null, "x": [1])"));
  // The raw string leaves the escapes to the JSON parser. On reading, the carriage return and the
  // zero-width space vanish, the vertical tab becomes a line feed and the tab stays, which gives
  // "ab\nc\tde".
  write_text(unit / "20231114T221318Z-note.json", note(1, R"("a\rb\u000bc\td\u200Be")"));
  // Left out: an unknown symptom, no uid, trailing text, not a note by name.
  write_text(unit / "20231114T221330Z-note.json", note(2, R"("x")", R"(, "symptoms": ["sparks"])"));
  write_text(unit / "20231114T221331Z-note.json", R"({"written_at_unix_ms": 2, "text": "x"})");
  write_text(unit / "20231114T221332Z-note.json", note(2, R"("x")") + "{}");
  // The content would pass as a note; only the ending of the file name keeps it out.
  write_text(unit / "20231114T221333Z-snapshot.json", note(2, R"("x")"));

  std::vector<std::string> texts;
  for (const SavedNote& n : store.notes(kUnit)) texts.push_back(n.note.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"ab\nc\tde", "no stamp", "first", "second", "newest"}));
  EXPECT_EQ(store.notes(kUnit)[4].note.about_unix_ms, std::nullopt);
  EXPECT_EQ(store.notes(kUnit)[1].path, unit / "-note.json");

  // The listing drops this file without a word to its caller; reading it directly gives the
  // reason. Code 0 marks a failure in the content, where no system call failed.
  const auto sparks = Captures::read_note(unit / "20231114T221330Z-note.json");
  ASSERT_FALSE(sparks);
  EXPECT_EQ(sparks.error().code(), 0);
  EXPECT_NE(sparks.error().message().find("unknown variant `sparks`"), std::string::npos);
  EXPECT_NE(sparks.error().message().find(" at line 1 column "), std::string::npos);
  // A store whose root doesn't exist gives an empty list, not an error.
  EXPECT_TRUE(Captures(dir.path() / "none").notes(kUnit).empty());
}

TEST(DeleteNote, OnlyNotesInsideTheStore) {
  testing::TempDir dir;
  const fs::path root = dir.path() / "store";
  const Captures store(root);
  const fs::path note = *store.add_note(kUnit, std::nullopt, "x");
  // Lies directly in the root, outside any unit's folder, and may still be deleted below.
  const fs::path in_root = root / "20231114T221320Z-note.json";
  write_text(in_root, "{}");
  const fs::path outside = dir.path() / "elsewhere" / "20231114T221320Z-note.json";
  write_text(outside, "{}");
  write_text(root / "7FF1-0000002A" / "20231114T221320Z-snapshot.json", "{}");
  // By its text a path through this link lies inside the store, but it leads to the folder
  // outside. Comparing path prefixes alone would let delete_note remove a foreign file.
  fs::create_directory_symlink(dir.path() / "elsewhere", root / "escape");

  // In turn: a file of another kind, a note outside, the same note through the link, a folder that
  // doesn't exist, and a bare name. Each gets the same refusal, so a missing folder is reported as
  // invalid input, not as not found.
  for (const fs::path& p : {root / "7FF1-0000002A" / "20231114T221320Z-snapshot.json", outside,
                            root / "escape" / "20231114T221320Z-note.json",
                            root / "missing" / "20231114T221320Z-note.json", fs::path("x-note.json")}) {
    const auto refused = store.delete_note(p);
    ASSERT_FALSE(refused) << p;
    EXPECT_EQ(refused.error().code(), kInvalidInput);
    EXPECT_EQ(refused.error().message(), p.string() + ": not a note in " + root.string());
  }
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(store.delete_note(note));
  EXPECT_TRUE(store.delete_note(in_root));
  // The unit's folder is still there, so the path passes the check this time and the removal
  // itself reports that the file is gone.
  EXPECT_TRUE(store.delete_note(note).error().not_found());
  EXPECT_FALSE(fs::exists(note));
}

TEST(RepairNoteSchema, NotesHoldAgainstIt) {
  const nlohmann::json schema = json::schema_document<RepairNote>(json::SchemaForm::Written);
  EXPECT_EQ(schema["required"], nlohmann::json({"uid", "written_at_unix_ms", "text"}));
  // Five properties with three required leaves about_unix_ms and symptoms as the optional ones.
  EXPECT_EQ(schema["properties"].size(), 5u);
  EXPECT_EQ(schema["properties"]["text"]["description"],
            "What the tech typed. May be empty on a note that only sets the\ncomplaint. Read back as a note: "
            "a foreign backup's is not this\nbench's tech's.");
  const RepairNote full{kUnit, 1, 2, "replaced fan", std::vector{Symptom::WrongColors, Symptom::WrongAddress}};
  const RepairNote bare{kUnit, std::nullopt, 2, "", std::nullopt};
  const std::string text = json::schema_text(schema);
  // The last value of each case says whether the document should hold. Explicit nulls are valid
  // for the optional fields, although the writer leaves such fields out; an unknown symptom or a
  // missing text is not.
  std::vector<testing::SchemaCase> cases = {
      {"full", text, json::write(full), true},
      {"bare", text, json::write(bare), true},
      {"nulls", text, R"({"uid":"7FF1:0000002A","about_unix_ms":null,"written_at_unix_ms":2,"text":"","symptoms":null})", true},
      {"sparks", text, R"({"uid":"7FF1:0000002A","written_at_unix_ms":2,"text":"","symptoms":["sparks"]})", false},
      {"no text", text, R"({"uid":"7FF1:0000002A","written_at_unix_ms":2})", false},
  };
  // Stands after the checks on the schema itself, so those run even where the Python validator is
  // missing, and only the comparison with documents is skipped.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  EXPECT_EQ(testing::check_schemas(cases), "");
}

}  // namespace notes_test
}  // namespace veltrix::stores::captures
