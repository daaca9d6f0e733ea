/*
 * Checks how templates are named, stored, listed, deleted and read back as files. A small builder
 * makes templates with chosen identities, whose name becomes the file name in the `templates`
 * folder under the store's root. The folder test is one long sequence in which each step relies on
 * the files left by the steps before it, so its steps cannot be reordered freely. The last test
 * feeds broken files straight to the reader and checks the reason it gives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "veltrix/tasks/template/templates.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::template_ {
namespace templates_test {

namespace fs = std::filesystem;
using template_::SettingsTemplate;

// Only the identity and the source are filled in; settings and problems stay empty, which is
// enough for naming and for a round trip through a file.
SettingsTemplate made(std::uint16_t mid, std::uint16_t model, std::uint32_t version,
                      std::optional<std::string> brand, std::optional<std::string> model_text,
                      std::optional<std::string> version_text) {
  SettingsTemplate t;
  t.manufacturer_id = mid;
  t.model_id = model;
  t.software_version_id = version;
  t.manufacturer = std::move(brand);
  t.model = std::move(model_text);
  t.software_version = std::move(version_text);
  t.source = rdm::Uid(mid, 1);
  return t;
}

TEST(TemplateName, SlugsAndFallBacks) {
  struct Case {
    SettingsTemplate t;
    std::string name;
  };
  // Letters are lowered and each run of other characters becomes one hyphen, with none left at the
  // ends: "Spot 575 (Mk II)" gives spot-575-mk-ii, and in "Café Bar" the é and the space share a
  // hyphen. When no usable text remains, the ids are written in hex, padded to 4, 4 and 8 digits.
  // "CON" alone, a device name reserved on Windows, also ends up as ids.
  const std::vector<Case> cases = {
      {made(0x7FF1, 1, 0x102, "Example Lights", "Spot 575 (Mk II)", "v1.2.3"),
       "example-lights-spot-575-mk-ii-v1-2-3"},
      {made(0x7FF1, 1, 0x102, {}, {}, {}), "7ff1-0001-00000102"},
      {made(0xABCD, 0x0E, 0x1A, "\u00c9\u00e9", "--", "!?"), "abcd-000e-0000001a"},
      {made(0x7FF1, 1, 0x102, "CON", "", ""), "7ff1-0001-00000102"},
      {made(0x7FF1, 1, 0x102, "Caf\u00e9 Bar", "X", "1"), "caf-bar-x-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(template_name(c.t), c.name);
}

TEST(TemplatesFolder, SaveReplaceListAndDelete) {
  testing::TempDir dir;
  const stores::captures::Captures store(dir.path());
  EXPECT_TRUE(templates(store).empty()) << "no folder yet";
  auto first = made(0x7FF1, 1, 2, "Acme", "Spot", "1.0");
  auto path = save_template(store, first);
  ASSERT_TRUE(path) << path.error().message();
  EXPECT_EQ(*path, dir.path() / "templates" / "acme-spot-1-0.json");
  first.read_at_unix_ms = 5;
  ASSERT_EQ(save_template(store, first).value(), *path) << "same model and version replaces";
  // Comparing with `first`, whose read time is now 5, shows that the second save really rewrote
  // the file.
  EXPECT_EQ(read_template(*path).value(), first);

  auto other = made(0x7FF1, 9, 2, "Acme", "Spot", "1.0");  // folds to the same name
  EXPECT_EQ(save_template(store, other).value(), dir.path() / "templates" / "acme-spot-1-0-2.json");
  first.read_at_unix_ms = 6;
  // With two files sharing the base name, the save must still find the one of its own model
  // instead of adding a third.
  EXPECT_EQ(save_template(store, first).value(), *path);
  // A file under the name that is no template is never overwritten.
  std::ofstream(dir.path() / "templates" / "zed-1-1.json") << "not a template";
  EXPECT_EQ(save_template(store, made(1, 1, 1, "Zed", "1", "1")).value(),
            dir.path() / "templates" / "zed-1-1-2.json");
  std::ofstream(dir.path() / "templates" / "notes.txt") << "ignored";

  std::vector<std::string> names;
  for (const auto& s : templates(store)) names.push_back(s.name);
  // The names come sorted, and both the unreadable zed-1-1.json and the text file are left out
  // without failing the listing.
  EXPECT_EQ(names, (std::vector<std::string>{"acme-spot-1-0", "acme-spot-1-0-2", "zed-1-1-2"}));

  // One has the wrong extension, one lies in a subfolder and one lies outside the folder. All get
  // the same refusal, whether or not the file exists.
  const std::vector<fs::path> refused = {dir.path() / "templates" / "notes.txt",
                                         dir.path() / "templates" / "sub" / "x.json",
                                         dir.path() / "7FF1-00000001" / "x.json"};
  for (const auto& p : refused) {
    auto r = delete_template(store, p);
    ASSERT_FALSE(r) << p;
    EXPECT_EQ(r.error().message(),
              p.string() + ": not a template in " + (dir.path() / "templates").string());
  }
  EXPECT_TRUE(fs::exists(dir.path() / "templates" / "notes.txt"));
  ASSERT_TRUE(delete_template(store, *path));
  EXPECT_FALSE(fs::exists(*path));
  EXPECT_FALSE(delete_template(store, *path)) << "already gone";
}

TEST(TemplatesFolder, ReadingRefusals) {
  testing::TempDir dir;
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is read.
  std::ofstream(dir.path() / "empty.json") << "";
  auto empty = read_template(dir.path() / "empty.json");
  ASSERT_FALSE(empty);
  EXPECT_NE(empty.error().message().find("EOF while parsing"), std::string::npos)
      << empty.error().message();
  // Every field but `settings` is present, so the error can only name that one.
  std::ofstream(dir.path() / "bare.json")
      << R"({"manufacturer_id":1,"model_id":1,"software_version_id":1,"manufacturer":null,)"
         R"("model":null,"software_version":null,"source":"0001:00000001","source_label":null,)"
         R"("read_at_unix_ms":0,"problems":[]})";
  auto bare = read_template(dir.path() / "bare.json");
  ASSERT_FALSE(bare);
  EXPECT_NE(bare.error().message().find("missing field `settings`"), std::string::npos)
      << bare.error().message();
}

}  // namespace templates_test
}  // namespace veltrix::tasks::template_
