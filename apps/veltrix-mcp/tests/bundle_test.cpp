// The tool list, the manifest and the extension bundle, the bundle checked
// with Python's zipfile; and the schema files subcommand.
#include "veltrix/mcp/standalone/bundle.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "veltrix/mcp/schema/entry.hpp"
#include "veltrix/mcp/standalone/schema_files.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::mcp::standalone {
namespace bundle_test {

namespace fs = std::filesystem;

// A sentence ends at a stop followed by a space or at the end of the text, so the stop inside
// "v1.2" does not cut it. A text that begins with ". " gives an empty sentence, and both closing
// stops of "stops.." go.
TEST(Bundle, FirstSentenceOfADescription) {
  const std::pair<std::string, std::string> cases[] = {
      {"Scan the line.", "Scan the line"},
      {"Scan the line. Then more.", "Scan the line"},
      {". Starts with a stop", ""},
      {"Ends in two stops..", "Ends in two stops"},
      {"v1.2 is out. Really", "v1.2 is out"},
      {"", ""},
  };
  for (const auto& [description, want] : cases) EXPECT_EQ(first_sentence(description), want) << description;
}

TEST(Bundle, ToolListIsSortedByNameWithDescriptionBeforeName) {
  const auto tools = manifest_tools();
  ASSERT_TRUE(tools.is_array());
  std::vector<std::string> names;
  for (const auto& t : tools) {
    names.push_back(t.at("name"));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test on
    // the serialized text. It pins the order of the keys, which looking them up by name would not
    // show.
    EXPECT_EQ(t.dump().rfind("{\"description\":", 0), 0u) << t.dump();
    // A stop followed by a space would mean that more than the first sentence was kept.
    EXPECT_EQ(t.at("description").get<std::string>().find(". "), std::string::npos);
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* reading : {"list_snapshots", "read_snapshot"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), reading), names.end()) << reading;
  }
}

// The script reads the archive with an independent zip reader and prints one line per entry, then
// facts about the manifest, the icon and the packed binary, and the whole output is compared as
// one text. The upper 16 bits of a zip entry's external attributes hold the Unix mode, hence the
// shift by 16.
TEST(Bundle, ArchiveEntriesModesTimesAndManifestForEachPlatform) {
  testing::TempDir dir;
  const fs::path binary = dir.path() / "veltrix-mcp";
  std::ofstream(binary, std::ios::binary) << "#!/bin/sh\necho bench\n";
  const std::string script =
      "import json, sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "for i in z.infolist():\n"
      "    print(i.filename, oct(i.external_attr >> 16), i.date_time, i.compress_type)\n"
      "m = z.read('manifest.json').decode()\n"
      "print(m.endswith('}\\n') and not m.endswith('\\n\\n'))\n"
      "j = json.loads(m)\n"
      "print(list(j), list(j['server']), j['server']['mcp_config']['command'],\n"
      "      j['compatibility']['platforms'], j['version'])\n"
      "print(z.read('icon.png')[:8] == b'\\x89PNG\\r\\n\\x1a\\n', z.read(j['server']['entry_point']))\n";
  const fs::path check = dir.path() / "check.py";
  std::ofstream(check) << script;
  // Python keeps the keys of a JSON object in document order, so these lists check that the
  // manifest and its server object are written with sorted keys, not only that the keys are there.
  const std::string keys =
      "['author', 'compatibility', 'description', 'display_name', 'homepage', 'icon', 'keywords', "
      "'long_description', 'manifest_version', 'name', 'repository', 'server', 'tools', 'version'] "
      "['entry_point', 'mcp_config', 'type']";
  // The same binary goes into all three bundles; only the Windows entry gains the .exe suffix.
  const std::tuple<BundlePlatform, std::string, std::string> platforms[] = {
      {BundlePlatform::Darwin, "darwin", "server/veltrix-mcp"},
      {BundlePlatform::Linux, "linux", "server/veltrix-mcp"},
      {BundlePlatform::Win32, "win32", "server/veltrix-mcp.exe"},
  };
  for (const auto& [platform, word, entry] : platforms) {
    SCOPED_TRACE(word);
    const fs::path out = dir.path() / "a" / "b" / (word + ".mcpb");  // two folders made
    ASSERT_TRUE(mcpb::write(binary, "1.2.3-rc1", platform, out));
    // Standard error is joined to the output, so a Python traceback shows up in the failed
    // comparison below.
    const auto listed = veltrix::testing::command_output("python3 '" + check.string() + "' '" +
                                                         out.string() + "' 2>&1");
    ASSERT_TRUE(listed);
    // Mode 0o100644 is a plain file, 0o100755 an executable one and 0o40755 a folder. 1980-01-01
    // is the earliest date a zip entry can hold, and the fixed time keeps the clock out of the
    // archive. The last number is the compression method: 8 is deflate, 0 is stored, as for the
    // folder.
    EXPECT_EQ(*listed,
              "manifest.json 0o100644 (1980, 1, 1, 0, 0, 0) 8\n"
              "icon.png 0o100644 (1980, 1, 1, 0, 0, 0) 8\n"
              "server/ 0o40755 (1980, 1, 1, 0, 0, 0) 0\n" +
                  entry + " 0o100755 (1980, 1, 1, 0, 0, 0) 8\nTrue\n" + keys + " ${__dirname}/" +
                  entry + " ['" + word + "'] 1.2.3-rc1\nTrue b'#!/bin/sh\\necho bench\\n'\n");
  }
  // An executable that cannot be read fails before anything is written.
  const fs::path none = dir.path() / "none" / "x.mcpb";
  // The output's folder does not exist yet. That it is still absent afterwards shows that the
  // binary is read before the folders are made.
  const auto missing = mcpb::write(dir.path() / "no-such-binary", "1", BundlePlatform::Linux, none);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, (dir.path() / "no-such-binary").string());
  EXPECT_FALSE(fs::exists(none.parent_path()));
}

// The bundle format's own tool (tools/mcpb): the manifest validates and the
// archive reads.
TEST(Bundle, TheFormatsOwnValidatorAcceptsIt) {
  const fs::path tool = fs::path(VELTRIX_SOURCE_DIR) / "tools" / "mcpb" / "node_modules" / ".bin" / "mcpb";
  if (!fs::exists(tool)) GTEST_SKIP() << "tools/mcpb has no node_modules (run scripts/setup)";
  testing::TempDir dir;
  const fs::path binary = dir.path() / "veltrix-mcp";
  std::ofstream(binary, std::ios::binary) << "#!/bin/sh\n";
  for (const auto platform : {BundlePlatform::Darwin, BundlePlatform::Win32, BundlePlatform::Linux}) {
    SCOPED_TRACE(mcpb::platform_word(platform));
    const fs::path out = dir.path() / (mcpb::platform_word(platform) + ".mcpb");
    ASSERT_TRUE(mcpb::write(binary, "0.14.0", platform, out));
    const fs::path unpacked = dir.path() / ("unpacked-" + mcpb::platform_word(platform));
    // The steps are chained with &&, so the first that fails skips the rest, and the closing echo
    // prints the status of the whole chain. "exit 0" therefore means that unpacking and validation
    // both succeeded. The validator runs inside the unpacked folder, where manifest.json and the
    // files it names lie.
    const auto validated = veltrix::testing::command_output(
        "mkdir -p '" + unpacked.string() + "' && cd '" + unpacked.string() +
        "' && python3 -c \"import zipfile; zipfile.ZipFile('" + out.string() +
        "').extractall('.')\" && '" + tool.string() + "' validate manifest.json 2>&1; echo \"exit $?\"");
    ASSERT_TRUE(validated);
    EXPECT_NE(validated->find("Manifest schema validation passes!"), std::string::npos) << *validated;
    EXPECT_NE(validated->find("exit 0"), std::string::npos) << *validated;
    const auto info = veltrix::testing::command_output("'" + tool.string() + "' info '" + out.string() +
                                                       "' 2>&1; echo \"exit $?\"");
    ASSERT_TRUE(info);
    EXPECT_NE(info->find("File: " + out.filename().string()), std::string::npos) << *info;
    EXPECT_NE(info->find("exit 0"), std::string::npos) << *info;
  }
}

TEST(SchemaFiles, WrittenThenCheckedWithChangedAndMissingFilesInTableOrder) {
  testing::TempDir dir;
  const fs::path folder = dir.path() / "schema";
  std::ostringstream wrote;
  // The folder is passed with a closing slash, yet the lines expected below have a single slash
  // before each file name.
  ASSERT_TRUE(write_schemas(fs::path(folder.string() + "/"), wrote));
  std::string expected;
  for (const auto& e : schema::entries()) expected += "wrote " + folder.string() + "/" + std::string(e.name) + ".json\n";
  EXPECT_EQ(wrote.str(), expected);

  std::ostringstream current;
  ASSERT_TRUE(check_schemas(folder, current));
  EXPECT_EQ(current.str(),
            folder.string() + ": " + std::to_string(schema::entries().size()) + " schemas current\n");

  // One added space is enough to make a file out of date, as the comparison is of the exact text.
  // The file holding the bytes ff fe is not valid UTF-8 and is reported as missing though it
  // exists.
  std::ofstream(folder / "model.json", std::ios::app) << " ";
  fs::remove(folder / "backup.json");
  { std::ofstream(folder / "session-summary.json", std::ios::binary) << "\xff\xfe"; }
  // A file that no table entry names is not reported.
  std::ofstream(folder / "extra.json") << "{}";
  std::ostringstream quiet;
  const auto stale = check_schemas(folder, quiet);
  ASSERT_FALSE(stale);
  // The problems come in the order of the table, not in the order the files were spoiled above.
  EXPECT_EQ(stale.error().message,
            folder.string() + "/session-summary.json is missing\n" + folder.string() +
                "/model.json is out of date\n" + folder.string() +
                "/backup.json is missing\nrun `task schema` and commit the result");
  // The line that says the schemas are current is written only on success.
  EXPECT_EQ(quiet.str(), "");
}

}  // namespace bundle_test
}  // namespace veltrix::mcp::standalone
