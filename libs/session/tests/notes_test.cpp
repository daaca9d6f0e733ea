// Complaints and notes: files of the captures store, never the line.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace notes_test {

namespace fs = std::filesystem;
using checks::failure;

// The unit's UID as text, with a colon; the deletion test spells the folder of the same unit with
// a dash, "7FF0-00000002".
const std::string kUnit = "7FF0:00000002";

// Passing no store still calls set_captures_dir, with nullopt, and that is the state in which
// saving is off. The simulated manufacturer matters to the label test, which needs the sample
// models.
std::shared_ptr<Session> line_with(const std::optional<fs::path>& store) {
  auto line = Session::with_transport_for(std::make_unique<testing::FakeTransport>(), 1, kSimulatedManufacturer, true,
                                          std::nullopt);
  line->set_captures_dir(store ? std::optional<std::string>(store->string()) : std::nullopt);
  return line;
}

TEST(Complaint, TheNewestComplaintNoteIsTheComplaint) {
  testing::TempDir store;
  auto line = line_with(store.path());
  const auto offered = nlohmann::json::parse(json::symptoms_json(*line));
  ASSERT_EQ(offered.size(), 7u);
  EXPECT_EQ(offered.front()["symptom"], "wrong-colors");
  EXPECT_EQ(offered.back()["symptom"], "wrong-address");
  EXPECT_EQ(offered.front().begin().key(), "name");

  EXPECT_EQ(json::complaint_json(*line, kUnit), "[]");
  (void)json::add_note(*line, kUnit, std::nullopt, "lamp replaced");
  EXPECT_EQ(json::complaint_json(*line, kUnit), "[]");  // text notes are no complaint
  (void)json::set_complaint(*line, kUnit, 1234, R"(["dim","flickers","dim"])");
  // The stored list is a set, not an echo: "dim", "flickers", "dim" comes back as two entries.
  EXPECT_EQ(json::complaint_json(*line, kUnit), R"(["flickers","dim"])");
  (void)json::set_complaint(*line, kUnit, std::nullopt, "[]");
  // Clearing a complaint adds a newer, empty note instead of deleting the old one, so three notes
  // exist below: the text, the first complaint and the clearing.
  EXPECT_EQ(json::complaint_json(*line, kUnit), "[]");
  const auto notes = nlohmann::json::parse(json::notes_json(*line, kUnit));
  ASSERT_EQ(notes.size(), 3u);
  // The middle of three notes is the same from either end, so this index says nothing about the
  // sort order.
  EXPECT_EQ(notes[1]["note"]["about_unix_ms"], 1234);
  EXPECT_EQ(notes[1]["note"]["text"], "");

  EXPECT_NE(failure([&] { (void)json::set_complaint(*line, kUnit, std::nullopt, R"(["itches"])"); }), "(no failure)");
  // The unknown symptom was refused before anything was written: the count is still 3.
  EXPECT_EQ(nlohmann::json::parse(json::notes_json(*line, kUnit)).size(), 3u);
}

TEST(Notes, LimitsAndDeletion) {
  testing::TempDir store;
  auto line = line_with(store.path());
  EXPECT_EQ(failure([&] { (void)json::add_note(*line, kUnit, std::nullopt, "   "); }), "noting " + kUnit + ": empty note");
  // The leading space is trimmed before the size is taken: 8194 bytes go in and the message
  // reports 8193.
  EXPECT_EQ(failure([&] { (void)json::add_note(*line, kUnit, std::nullopt, " " + std::string(8193, 'x')); }),
            "noting " + kUnit + ": a note can be at most 8192 bytes; this one is 8193");
  const std::string kept = json::add_note(*line, kUnit, std::nullopt, std::string(8192, 'x'));
  EXPECT_TRUE(fs::exists(kept));

  // Only a note inside the captures folder goes.
  const fs::path outside = store.path().parent_path() / (store.path().filename().string() + "-outside-note.json");
  std::ofstream(outside) << "{}";
  // The text of this path begins with the store, but its two ".." steps lead out to the store's
  // parent, where the outside note lies. Comparing prefixes without resolving the path would let
  // it through.
  const std::string sneaky = (store.path() / "7FF0-00000002" / ".." / ".." / outside.filename()).string();
  EXPECT_EQ(failure([&] { json::delete_note(*line, sneaky); }).rfind(sneaky + ": ", 0), 0u);
  EXPECT_TRUE(fs::exists(outside));
  fs::remove(outside);
  // This file shares the folder of a real note, but its name does not end in "-note.json", so
  // being in the right folder is not enough to be deleted.
  const fs::path snapshot = fs::path(kept).parent_path() / "20260101T000000Z-snapshot.json";
  std::ofstream(snapshot) << "{}";
  EXPECT_NE(failure([&] { json::delete_note(*line, snapshot.string()); }), "(no failure)");
  EXPECT_TRUE(fs::exists(snapshot));
  json::delete_note(*line, kept);
  EXPECT_FALSE(fs::exists(kept));
}

TEST(Notes, WithoutACapturesStoreSavingIsOff) {
  auto line = line_with(std::nullopt);
  EXPECT_EQ(failure([&] { (void)json::add_note(*line, kUnit, std::nullopt, "x"); }),
            "saving is off: nowhere to keep a note");
  EXPECT_EQ(failure([&] { (void)json::set_complaint(*line, kUnit, std::nullopt, R"(["dim"])"); }),
            "saving is off: nowhere to keep a complaint");
  EXPECT_EQ(failure([&] { json::delete_note(*line, "/tmp/x-note.json"); }), "saving is off: no notes to delete");
  // Reading without a store is no failure: it gives an empty list, while the writing and deleting
  // calls above fail.
  EXPECT_EQ(json::notes_json(*line, kUnit), "[]");
  EXPECT_EQ(json::complaint_json(*line, kUnit), "[]");
}

TEST(LabelNote, OnlyForAModelKnownToDropLabels) {
  auto line = line_with(std::nullopt);  // simulated: the sample model files are loaded
  const auto note = json::label_note(*line, 0x7FF1, 0x0042);
  ASSERT_TRUE(note);
  EXPECT_FALSE(note->empty());
  // The neighbouring model id gets no value at all, not an empty text.
  EXPECT_EQ(json::label_note(*line, 0x7FF1, 0x0043), std::nullopt);
}

}  // namespace notes_test
}  // namespace veltrix::session
