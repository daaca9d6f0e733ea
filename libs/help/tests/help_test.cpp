/*
 * Drives Help from the outside: a Help is built from a locale and sometimes a pinned system and
 * processor, then asked for its topic list, single pages as HTML or Markdown, and an export to a
 * folder. Expected text comes from the built-in English pages, so edits to their titles, headings
 * or passages can show up here. Setting show_all changes what a Help lists and labels, which is
 * why several tests compare answers with and without it.
 */
#include "veltrix/help/help.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "veltrix/help/anchor.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::help {
namespace help_test {

// Binary mode keeps line endings as written, since some callers compare whole files. A file that
// cannot be opened gives an empty string rather than an error, so a caller whose check would pass
// on empty text has to test for that first.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> ids(const std::vector<const RawTopic*>& pages) {
  std::vector<std::string> out;
  for (const auto* p : pages) out.emplace_back(p->id);
  return out;
}

// The page ids in topic order, as the help list shows them.
const std::vector<std::string> kTopicOrder = {
    "connect",       "no-fixtures",   "widget",       "report",        "line-faults",
    "looks-broken",  "address-mode",  "mode-sweep",   "line-plan",     "line-grid",
    "monitor",       "monitor-line",  "intermittent", "send-dmx",      "channel-walk",
    "behavior",      "load",          "wire-log",     "record-replay", "repair-sheet",
    "rig-sheet",     "fixture-files", "console-mode", "pid-library",   "console-profile",
    "backup",        "interrupted",   "assistants",   "ask-assistant", "credits",
    "report-problem"};

// An empty locale or one without pages falls back to English instead of giving no pages, and en-US
// and en_US are both accepted. Adding or moving a page means changing kTopicOrder; adding one also
// shifts the counts of 30, 31 and 32 further down.
TEST(HelpPages, EveryLocaleGetsTheEnglishPagesInTopicOrder) {
  for (const char* locale : {"en", "en-US", "en_US", "", "fr-CA", "ja"}) {
    SCOPED_TRACE(locale);
    EXPECT_EQ(ids(Help(locale, "macos", "arm64").localized()), kTopicOrder);
  }
  const Help help("en");
  const auto pages = help.localized();
  EXPECT_EQ(pages[7]->title, "Fine in one mode, not in others");
  EXPECT_EQ(pages[8]->title, "Readdress a line in one plan");
  const RawTopic* mode = help.find("console-mode");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(std::vector<std::string_view>(mode->features.begin(), mode->features.end()),
            std::vector<std::string_view>{"desk-mode"});
}

TEST(HelpPages, FindAcceptsIdsAnchorsAndLinks) {
  const Help help("en");
  const RawTopic* monitor = help.find("monitor");
  ASSERT_NE(monitor, nullptr);
  // Pointer equality is wanted here: each spelling must lead to the same RawTopic, with the
  // #trends part ignored for the lookup.
  for (const char* ref :
       {"monitor#trends", "veltrix://help/monitor", "veltrix://help/monitor#trends"}) {
    EXPECT_EQ(help.find(ref), monitor) << ref;
  }
  // Lookup is exact: a capital letter, the help: prefix, a trailing slash and an empty reference
  // each give a null pointer.
  for (const char* ref : {"Monitor", "help:monitor", "monitor/", ""}) {
    EXPECT_EQ(help.find(ref), nullptr) << ref;
  }
  EXPECT_FALSE(help.page("no-such-page").has_value());
  EXPECT_FALSE(help.markdown("no-such-page").has_value());
}

TEST(HelpPages, MachinesAndTheLineGridNote) {
  for (const bool show_all : {false, true}) {
    Help mac("en", "macos", "x86_64");
    mac.set_show_all(show_all);
    const auto topics = mac.topics();
    ASSERT_EQ(topics.size(), 31U);
    for (const auto& t : topics) {
      EXPECT_TRUE(t.available) << t.id;
      EXPECT_FALSE(t.reason.has_value()) << t.id;
    }
  }
  // line-grid is the one page these three platforms lack: 31 pages less one leaves 30, and
  // show_all brings the count back to 31.
  for (const auto& [os, arch] : std::vector<std::pair<std::string, std::string>>{
           {"windows", "x86_64"}, {"linux", "x86_64"}, {"linux", "arm64"}}) {
    SCOPED_TRACE(os + " " + arch);
    Help help("en", os, arch);
    auto topics = help.topics();
    EXPECT_EQ(topics.size(), 30U);
    EXPECT_TRUE(
        std::none_of(topics.begin(), topics.end(), [](auto& t) { return t.id == "line-grid"; }));
    help.set_show_all(true);
    topics = help.topics();
    ASSERT_EQ(topics.size(), 31U);
    // With show_all the page returns to its usual place, index 9 in kTopicOrder, marked
    // unavailable and carrying the reason, rather than being added at the end.
    EXPECT_EQ(topics[9],
              (TopicInfo{"line-grid", "Change a line in the grid", false, "For macOS only."}));
    const auto html = help.page("line-grid");
    ASSERT_TRUE(html.has_value());
    EXPECT_NE(html->find(
                  "<h1>Change a line in the grid</h1>\n<p class=\"note\">For macOS only.</p>\n<p>"),
              std::string::npos);
    // rfind with position 0 can match only at the very start, which makes this a prefix test: a
    // result of 0 means the text begins that way.
    EXPECT_EQ(help.markdown("line-grid")
                  ->rfind("# Change a line in the grid\n\n> For macOS only.\n\n", 0),
              0U);
  }
  // This machine: Linux, so the grid is listed only with show_all.
  Help here("en");
  // No platform was passed, so Help works out its own, and these expectations hold only where the
  // tests run on Linux.
  EXPECT_EQ(here.os(), "linux");
  EXPECT_EQ(here.topics().size(), 30U);
}

TEST(HelpPages, ReachesAndStanding) {
  const Help help("en", "linux", "arm64");
  using L = std::vector<std::string_view>;
  // An empty list sets no limit, names within a list are alternatives, and both lists have to
  // match. For Linux on arm64, {linux} with {x86_64} fails on the processor, while {macos, linux}
  // with {arm64} passes on both.
  const struct {
    L os;
    L arch;
    bool reaches;
  } cases[] = {{{}, {}, true},
               {{"linux"}, {}, true},
               {{"macos"}, {}, false},
               {{}, {"arm64"}, true},
               {{}, {"x86_64"}, false},
               {{"linux"}, {"x86_64"}, false},
               {{"macos", "linux"}, {"arm64"}, true}};
  for (const auto& c : cases) EXPECT_EQ(help.reaches(c.os, c.arch), c.reaches);

  const std::string_view os[] = {"macos", "windows"};
  const std::string_view arch[] = {"x86_64"};
  RawTopic page{};
  page.os = os;
  page.arch = arch;
  // Systems come before processors in the one sentence, and both use display labels: macos becomes
  // macOS and x86_64 becomes Intel/AMD.
  EXPECT_EQ(help.standing(page), "For macOS, Windows, Intel/AMD only.");
  EXPECT_FALSE(help.shown(page).has_value());
}

TEST(HelpPages, HtmlPageHeadStyleAndBody) {
  const Help help("en-US", "linux", "x86_64");
  const auto html = help.page("credits");
  ASSERT_TRUE(html.has_value());
  const std::string head = read_file(std::filesystem::path(VELTRIX_SOURCE_DIR) /
                                     "libs/help/tests/fixtures/page_head.html");
  // An empty head would equal the empty substring taken below, so a missing fixture file has to
  // stop the test here.
  ASSERT_FALSE(head.empty());
  EXPECT_EQ(html->substr(0, head.size()), head);
  // What follows the head must be the ready-made body for Linux on x86_64, entry 5 of the page's
  // views, and then the closing tags with nothing in between.
  EXPECT_EQ(html->substr(head.size()),
            std::string(help.find("credits")->views[5]) + "</article></body></html>\n");

  // Passages for other systems: hidden for this machine, labelled with show_all.
  const auto linux_page = help.page("backup");
  EXPECT_NE(linux_page->find("<code>~/.local/share/Veltrix</code>"), std::string::npos);
  EXPECT_EQ(linux_page->find("Application Support"), std::string::npos);
  EXPECT_NE(linux_page->find("<h2 id=\"back-up-on-a-schedule\">Back up on a schedule</h2>"),
            std::string::npos);
  Help all = help;
  all.set_show_all(true);
  const auto all_page = all.page("backup");
  EXPECT_NE(all_page->find("<code>~/.local/share/Veltrix</code> <em>(Linux)</em> / "
                           "<code>~/Library/Application Support/Veltrix</code> <em>(macOS)</em>"),
            std::string::npos);
  // backup as a page applies here and only passages within it are limited to some systems, so
  // those get labels and the page gets no note.
  EXPECT_EQ(all_page->find("class=\"note\""), std::string::npos);
}

TEST(HelpPages, EveryTopicAddressTheAppUsesHasItsHeading) {
  const Help help("en");
  for (const char* address : {"address-mode#a-different-mode-from-the-rest",
                              "address-mode#different-firmware",
                              "address-mode#footprint-disagrees-with-the-mode",
                              "address-mode#overlapping-addresses",
                              "address-mode#past-the-end-of-the-universe",
                              "backup#back-up-on-a-schedule",
                              "connect#finding-the-fixture",
                              "console-mode#fetching-from-the-gdtf-share",
                              "console-mode#the-gdtf-folder",
                              "line-faults#corrupt-rdm-frames",
                              "line-faults#dmx-packets-with-errors",
                              "line-faults#one-unit-or-all-of-them",
                              "looks-broken#dark-or-ignoring-the-console",
                              "looks-broken#identifying",
                              "looks-broken#lit-with-nothing-plugged-in",
                              "looks-broken#moves-the-wrong-way",
                              "looks-broken#never-full-never-dark",
                              "looks-broken#wont-move",
                              "monitor#trends",
                              "no-fixtures#never-acknowledges-the-search",
                              "no-fixtures#never-leaves-the-search",
                              "no-fixtures#the-search-stopped",
                              "no-fixtures#two-fixtures-with-one-uid",
                              "pid-library#updates",
                              "report#device-state",
                              "report#further-down",
                              "report#sensors",
                              "report#the-header",
                              "send-dmx#the-frame",
                              "send-dmx#hold-done-and-release",
                              "line-faults#dmx-works-but-rdm-doesnt",
                              "connect#through-an-art-net-node"}) {
    const std::string_view a = address;
    const auto html = help.page(a);
    ASSERT_TRUE(html.has_value()) << a;
    // For monitor#trends the # is at position 7, so the part from 8 on, trends, must occur in the
    // page as an id. Rewording a heading changes its id and breaks the address.
    EXPECT_NE(html->find("id=\"" + std::string(a.substr(a.find('#') + 1)) + "\""),
              std::string::npos)
        << a;
  }
}

// Letters become lower case, spaces become hyphens, commas and apostrophes vanish without leaving
// a gap, and a hyphen already in the heading stays: doesn't gives doesnt and Art-Net gives
// art-net.
TEST(HelpPages, Anchors) {
  EXPECT_EQ(anchor("Hold, Done and Release"), "hold-done-and-release");
  EXPECT_EQ(anchor("DMX works but RDM doesn't"), "dmx-works-but-rdm-doesnt");
  EXPECT_EQ(anchor("Through an Art-Net node"), "through-an-art-net-node");
}

TEST(HelpPages, MarkdownAndDocument) {
  const Help help("en", "linux", "x86_64");
  const auto md = help.markdown("line-plan");
  ASSERT_TRUE(md.has_value());
  EXPECT_EQ(md->rfind("# Readdress a line in one plan\n\nReaddress a whole line at once", 0), 0U);
  // A line starting with > is how the availability note is written in Markdown, and a page that
  // applies here must not have one.
  EXPECT_EQ(md->find("\n> "), std::string::npos);
  // The macOS-only passage with its link to the grid is left out here.
  EXPECT_EQ(md->find("line-grid"), std::string::npos);

  const auto doc = help.document("veltrix://help/console-mode#the-gdtf-folder");
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->id, "console-mode");
  EXPECT_EQ(doc->weight, 41U);
  EXPECT_EQ(doc->features, std::vector<std::string>{"desk-mode"});
  EXPECT_FALSE(doc->note.has_value());
  EXPECT_NE(doc->body.front(), '\n');
  EXPECT_NE(doc->body.find("[report](veltrix://help/report#the-header)"), std::string::npos);
  EXPECT_NE(doc->body.find("`~/.local/share/Veltrix/gdtf`"), std::string::npos);
}

// Gives each test its own folder under the system's temporary directory, named after the running
// test so that two tests do not share one. SetUp removes leftovers from an interrupted run, which
// would upset the file count, but does not create the folder: a test that needs it beforehand
// creates it itself.
class WritePages : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("veltrix-help-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(WritePages, LinksBetweenFilesAndTheIndex) {
  const Help help("en-US", "linux", "x86_64");
  // Two levels that do not exist yet, so write_pages has to create the parents too.
  const auto folder = dir_ / "a" / "b";
  ASSERT_TRUE(help.write_pages(folder).ok());
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 32U);  // every page, line-grid too, and the index

  const std::string intermittent = read_file(folder / "intermittent.html");
  EXPECT_NE(intermittent.find("<a href=\"send-dmx.html\">Send DMX</a>"), std::string::npos);
  EXPECT_EQ(intermittent.find("help:"), std::string::npos);
  // The page states the language of its text, en, while the index below states the requested
  // locale, en-US.
  EXPECT_NE(intermittent.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(read_file(folder / "looks-broken.html").find("href=\"report.html#device-state\""),
            std::string::npos);
  // Links to other sites and within the page stay as they are.
  EXPECT_NE(read_file(folder / "credits.html").find("<a href=\"https://gdtf-share.com\">"),
            std::string::npos);
  EXPECT_NE(read_file(folder / "report.html").find("<a href=\"#sensors\">"), std::string::npos);
  EXPECT_NE(read_file(folder / "line-grid.html").find("<p class=\"note\">For macOS only.</p>"),
            std::string::npos);

  const std::string index = read_file(folder / "index.html");
  EXPECT_NE(index.find("<html lang=\"en-US\">"), std::string::npos);
  EXPECT_NE(index.find("<title>Veltrix Help</title>"), std::string::npos);
  EXPECT_NE(
      index.find(
          "<h1>Veltrix Help</h1>\n<ul>\n<li><a href=\"connect.html\">Connect the widget and find "
          "the fixture</a></li>\n"),
      std::string::npos);
  // The index lists what applies to this platform, so line-grid is absent from it although its
  // file was written.
  EXPECT_EQ(index.find("line-grid.html"), std::string::npos);
  EXPECT_TRUE(index.ends_with("</ul>\n</article></body></html>\n"));
}

TEST_F(WritePages, ReplacesAnEarlierExportAndKeepsOtherFiles) {
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ / "credits.html") << "stale";
  std::ofstream(dir_ / "notes.txt") << "mine";
  const Help help("en", "linux", "x86_64");
  ASSERT_TRUE(help.write_pages(dir_).ok());
  // The stale text must be gone entirely. Equality with page() holds as long as credits has no
  // link that the export rewrites.
  EXPECT_EQ(read_file(dir_ / "credits.html"), *help.page("credits"));
  EXPECT_EQ(read_file(dir_ / "notes.txt"), "mine");
}

TEST_F(WritePages, TheFirstErrorIsReturned) {
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ / "file") << "x";
  // A plain file stands where a parent folder is needed, so creating sub fails without relying on
  // permissions, and the error names the folder that was asked for.
  const auto r = Help("en").write_pages(dir_ / "file" / "sub");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().path, dir_ / "file" / "sub");
  EXPECT_NE(r.error().message().find("cannot write "), std::string::npos);
}

TEST(HelpEscape, EscapesOnceAndLeavesApostrophes) {
  // Escaping does not look for existing entities: the & of &amp; is escaped again, so text should
  // pass through escape once. Within one call the new entities are not escaped a second time, as
  // the third case shows.
  EXPECT_EQ(escape(R"(a & b < c > "d" 'e')"), "a &amp; b &lt; c &gt; &quot;d&quot; 'e'");
  EXPECT_EQ(escape("&amp;"), "&amp;amp;");
  EXPECT_EQ(escape("<&>"), "&lt;&amp;&gt;");
}

TEST(HelpRecords, JsonForms) {
  EXPECT_EQ(json::write(TopicInfo{"load", "Load test a fixture", true, std::nullopt}),
            R"({"id":"load","title":"Load test a fixture","available":true})");
  EXPECT_EQ(json::write(TopicInfo{"line-grid", "G", false, "For macOS only."}),
            R"({"id":"line-grid","title":"G","available":false,"reason":"For macOS only."})");
  // Unknown keys such as extra are ignored and a missing reason is fine, but available is
  // required, as the failed read below shows.
  auto states = json::read<std::map<std::string, FeatureState>>(
      R"({"desk-mode":{"available":false,"reason":"No GDTF folder.","extra":1},"desk-profile":{"available":true}})");
  ASSERT_TRUE(states.ok()) << states.error().message();
  EXPECT_EQ(states->at("desk-mode"), (FeatureState{false, "No GDTF folder."}));
  EXPECT_EQ(states->at("desk-profile"), (FeatureState{true, std::nullopt}));
  EXPECT_FALSE(json::read<FeatureState>(R"({"reason":"x"})").ok());
  Help help("en");
  help.features(*states);
  EXPECT_EQ(help.features().size(), 2U);
}

}  // namespace help_test
}  // namespace veltrix::help
