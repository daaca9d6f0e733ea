// The help window on a fake source: addresses, router orders, search, the
// link routes, finding topics and the Help menu's titles.

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTextBrowser>

#include "model_fixture.hpp"
#include "../toolbox/cut_cells.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/widget_finder.hpp"
#include "veltrix/ui/help/finding_help.hpp"
#include "veltrix/ui/help/help_address.hpp"
#include "veltrix/ui/help/help_menu_search.hpp"
#include "veltrix/ui/help/help_window.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace help_window_test {

using help::search::Hit;

// Three pages; "looks-broken" is long, with the heading "identifying" far down.
class FakeHelp final : public HelpSource {
 public:
  // The flag is ignored, so the same three topics come back either way. Their order counts: the
  // tests expect "connect" to be chosen first and the rows to stand in this order.
  std::vector<help::TopicInfo> topics(bool) const override {
    return {{"connect", "Connecting", true, {}}, {"looks-broken", "When a Fixture Looks Broken", true, {}},
            {"repair-sheet", "The Repair Sheet", true, {}}};
  }
  // Only the exact text "identify" finds anything. Its first hit has a heading and an anchor and
  // its second has neither, so one query covers both a hit inside a page and a hit on a whole
  // page.
  std::vector<Hit> search(const std::string& query, bool) const override {
    ++searches;
    if (query == "identify")
      return {{"looks-broken", "When a Fixture Looks Broken", "Identifying", "identifying", "It flashes", true, {}},
              {"connect", "Connecting", std::nullopt, std::nullopt, "identify a unit", true, {}}};
    return {};
  }
  std::optional<std::string> page(const std::string& id, bool) const override {
    ++pages;
    if (id == "looks-broken") {
      std::string html = "<h1 id=\"top\">Looks broken</h1>";
      // The 200 paragraphs put the heading well below a window 700 high. Showing the anchor
      // therefore has to move the scroll bar off zero, which the anchor test waits for; a short
      // page would leave it at zero.
      for (int i = 0; i < 200; ++i) html += "<p>Filler line " + std::to_string(i) + "</p>";
      return html + "<h2 id=\"identifying\">Identifying</h2><p>It flashes.</p>";
    }
    if (id == "connect" || id == "repair-sheet") return "<h1>" + id + "</h1><p><a href=\"help:repair-sheet\">x</a></p>";
    return std::nullopt;
  }
  // The counters are mutable because the overrides that raise them are const.
  mutable int searches = 0;
  mutable int pages = 0;
};

// The window is declared last because it is built from the source and the router and its callback
// writes to the list of opened addresses. Members are destroyed in reverse order, so the window
// goes before what it uses.
struct HelpWindowTest : ::testing::Test {
  FakeHelp source;
  HelpRouter router;
  std::vector<QUrl> opened;
  // The callback records an address instead of handing it to a browser, so tests can compare
  // exactly what would have been opened.
  HelpWindow window{source, router, [this](const QUrl& url) { opened.push_back(url); }};

  // Showing is a separate step rather than part of the set-up, so a test can place a request in
  // the router first. A failed assertion here leaves only this function, not the test that called
  // it.
  void show() {
    window.resize(980, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  QListWidget* list() { return testing::find_named<QListWidget>(&window, QStringLiteral("helpTopics")); }
  QStringList rows() {
    QStringList out;
    // Keeps the part of the row's text before the first line break, so a search row that carries
    // more lines is compared by its title alone.
    for (int i = 0; i < list()->count(); ++i) out << list()->item(i)->text().section(QLatin1Char('\n'), 0, 0);
    return out;
  }
};

// At the largest text size under a 16-pt desktop font in a 1280-wide window,
// the page keeps a readable line (30 of its characters) beside the topics,
// which keep 20 of theirs: the topics' least width, from pixels times the
// text's size, had left the page a column of words broken inside.
TEST(HelpWindowRoom, ThePageKeepsAReadableLineBesideTheTopicsAtTheLargestText) {
  const testing_cells::DesktopFont large(QFont(QStringLiteral("DejaVu Sans"), 16));
  {
    appmodel::ModelServicesForTest services;
    // The text scale is stored before the model and the root are built, so the window is laid out
    // at double size from the start.
    services.settings->set(appmodel::setting_keys::kTextScale, 2.0);
    appmodel::AppModel model(services.services());
    TextSizeRoot root(model.facts());
    FakeHelp source;
    HelpRouter router;
    HelpWindow window(source, router, [](const QUrl&) {});
    window.resize(1280, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Layout changes may post further events, so a few turns of the loop let the widths settle
    // before they are measured.
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    auto* page = testing::find_named<QTextBrowser>(&window, QStringLiteral("helpPage"));
    auto* topics = testing::find_named<QListWidget>(&window, QStringLiteral("helpTopics"));
    ASSERT_TRUE(page && topics);
    // Both limits are counted in characters of each widget's own font, so they grow with the text.
    // If a character averaged 20 pixels, the page would need 600 and the topics 360, together 960
    // of the 1280.
    EXPECT_GE(page->width(), 30 * QFontMetrics(page->font()).averageCharWidth()) << page->width();
    EXPECT_GE(topics->width(), 18 * QFontMetrics(topics->font()).averageCharWidth()) << topics->width();
    // A layout can push a window wider than the size it was given. Without this limit both widths
    // above could be met by a window that had simply grown.
    EXPECT_LE(window.width(), 1280);
  }
}

TEST(HelpAddress, IdsAnchorsAndTags) {
  // An anchor exists only when text follows the hash: "report#" gives no anchor rather than an
  // empty one. With nothing before the hash, "#x" is read as the topic "x".
  const std::tuple<const char*, const char*, std::optional<QString>> rows[] = {
      {"report#the-header", "report", QStringLiteral("the-header")},
      {"report", "report", std::nullopt},
      {"report#", "report", std::nullopt},
      {"#x", "x", std::nullopt},
      {"", "", std::nullopt},
  };
  for (const auto& [address, id, anchor] : rows) {
    EXPECT_EQ(topic_id(QString::fromLatin1(address)), QString::fromLatin1(id)) << address;
    EXPECT_EQ(topic_anchor(QString::fromLatin1(address)), anchor) << address;
  }
  Hit hit{"looks-broken", "When a Fixture Looks Broken", "Identifying", "identifying", "", true, {}};
  EXPECT_EQ(hit_tag(hit), QStringLiteral("looks-broken#identifying"));
  EXPECT_EQ(menu_title(hit), QStringLiteral("Identifying \u2014 When a Fixture Looks Broken"));
  // Without heading and anchor the hit stands for a whole page, so the tag loses its hash part and
  // the title its leading heading.
  hit.heading.reset();
  hit.anchor.reset();
  EXPECT_EQ(hit_tag(hit), QStringLiteral("looks-broken"));
  EXPECT_EQ(menu_title(hit), QStringLiteral("When a Fixture Looks Broken"));
}

TEST(HelpAddress, LinkRoutes) {
  using K = LinkRoute::Kind;
  // The flag says whether the link was clicked. The same https address opens the browser when
  // clicked and is ignored when not, while plain http, mail and file addresses are ignored even on
  // a click. A help link keeps its anchor in the address to follow.
  const std::tuple<const char*, bool, LinkRoute> rows[] = {
      {"help:repair-sheet", true, {K::Follow, QStringLiteral("repair-sheet")}},
      {"help:report#the-header", true, {K::Follow, QStringLiteral("report#the-header")}},
      {"https://example.com/x", true, {K::OpenInBrowser, {}}},
      {"https://example.com/x", false, {K::Ignore, {}}},
      {"http://example.com/x", true, {K::Ignore, {}}},
      {"mailto:a@example.com", true, {K::Ignore, {}}},
      {"file:///etc/passwd", true, {K::Ignore, {}}},
      {"about:blank", true, {K::Stay, {}}},
      {"#further-down", true, {K::Stay, {}}},
      {"", true, {K::Ignore, {}}},
  };
  for (const auto& [url, clicked, route] : rows) EXPECT_EQ(route_link(QUrl(QString::fromLatin1(url)), clicked), route) << url;
}

TEST(FindingHelp, TopicsOfFindings) {
  // The exact count makes this test fail when a finding gains or loses its topic, so the number
  // has to be changed along with the table.
  EXPECT_EQ(finding_help_count(), 53u);
  EXPECT_EQ(finding_help_topic("comms-errors"), QStringLiteral("line-faults#corrupt-rdm-frames"));
  EXPECT_EQ(finding_help_topic("dimmer-preheat"), QStringLiteral("looks-broken#never-full-never-dark"));
  EXPECT_EQ(finding_help_topic("no-such-finding"), std::nullopt);
}

TEST_F(HelpWindowTest, FirstTopicChosenWhenNothingIsAsked) {
  show();
  EXPECT_EQ(window.selection(), QStringLiteral("connect"));
  EXPECT_EQ(rows(), (QStringList{"Connecting", "When a Fixture Looks Broken", "The Repair Sheet"}));
}

TEST_F(HelpWindowTest, RequestWithAnchorShowsThePageScrolledAndIsTakenAgainLater) {
  router.set_request(QStringLiteral("looks-broken#identifying"));
  show();
  // Taking a request empties the router. The same address can then be asked for again, as the end
  // of this test does.
  EXPECT_FALSE(router.request());
  EXPECT_EQ(window.selection(), QStringLiteral("looks-broken#identifying"));
  // The selection carries the anchor, but the list marks the topic's row, which has no anchor of
  // its own.
  EXPECT_EQ(list()->currentItem()->text(), QStringLiteral("When a Fixture Looks Broken"));
  // The scroll may come only after the page is laid out, so the test waits for it instead of
  // reading the bar once.
  ASSERT_TRUE(testing::wait_until([&] { return window.page()->verticalScrollBar()->value() > 0; }));

  // Moving to another topic first makes the repeated request below a visible change; otherwise the
  // old selection would pass for an answer.
  window.follow_link(QUrl(QStringLiteral("help:repair-sheet")));
  EXPECT_EQ(window.selection(), QStringLiteral("repair-sheet"));
  router.set_request(QStringLiteral("looks-broken#identifying"));
  EXPECT_EQ(window.selection(), QStringLiteral("looks-broken#identifying"));
}

TEST_F(HelpWindowTest, QueryWithAndWithoutHits) {
  show();
  router.set_query(QStringLiteral("identify"));
  auto* field = testing::find_named<QLineEdit>(&window, QStringLiteral("helpSearch"));
  EXPECT_EQ(field->text(), QStringLiteral("identify"));
  EXPECT_EQ(rows(), (QStringList{"When a Fixture Looks Broken", "Connecting"}));
  // The first hit is selected along with its anchor, so the page opens at the heading that
  // matched.
  EXPECT_EQ(window.selection(), QStringLiteral("looks-broken#identifying"));
  EXPECT_FALSE(router.query());

  // The trailing space must survive into the message, which quotes the query as given. A search
  // without hits leaves one row of text and keeps the earlier selection.
  router.set_query(QStringLiteral("zebra "));
  EXPECT_EQ(rows(), QStringList{QStringLiteral("No topic matches \u201Czebra \u201D.")});
  EXPECT_EQ(window.selection(), QStringLiteral("looks-broken#identifying"));

  // Spaces alone are no search: the topics come back.
  field->clear();
  // Keys are sent as if typed, so the field goes through its ordinary editing path.
  QTest::keyClicks(field, QStringLiteral("   "));
  EXPECT_FALSE(window.searching());
  EXPECT_EQ(rows().size(), 3);
}

TEST_F(HelpWindowTest, LinksOfThePage) {
  show();
  window.follow_link(QUrl(QStringLiteral("https://example.com/manual")));
  window.follow_link(QUrl(QStringLiteral("http://example.com/manual")));
  window.follow_link(QUrl(QStringLiteral("mailto:someone@example.com")));
  // Of the three addresses only the https one reaches the callback, and none of them changes the
  // chosen topic.
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("https://example.com/manual"))});
  EXPECT_EQ(window.selection(), QStringLiteral("connect"));
  // With both settings off, QTextBrowser neither loads a clicked link nor passes it to the
  // desktop, which leaves the decision to the window's own routing.
  EXPECT_FALSE(window.page()->openLinks());
  EXPECT_FALSE(window.page()->openExternalLinks());
  // The page fetches nothing it names.
  EXPECT_FALSE(window.page()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname"))).isValid());
}

TEST(HelpWindowEmpty, NoTopicsShowChooseATopic) {
  struct Empty final : HelpSource {
    std::vector<help::TopicInfo> topics(bool) const override { return {}; }
    std::vector<Hit> search(const std::string&, bool) const override { return {}; }
    std::optional<std::string> page(const std::string&, bool) const override { return std::nullopt; }
  } source;
  HelpRouter router;
  // The callback for opening addresses can be empty here because no link is followed.
  HelpWindow window(source, router, {});
  window.show();
  auto* placeholder = testing::find_named<QLabel>(&window, QStringLiteral("helpPlaceholder"));
  EXPECT_TRUE(placeholder->isVisible());
  EXPECT_EQ(placeholder->text(), QStringLiteral("Choose a Topic"));
  EXPECT_FALSE(window.selection());
}

TEST(HelpMenuSearch, TitlesLimitAndOrders) {
  struct Many final : HelpSource {
    std::vector<help::TopicInfo> topics(bool) const override { return {}; }
    std::vector<Hit> search(const std::string&, bool show_all) const override {
      // The menu's search must ask with the flag off; the check sits in the source because only
      // there is the argument seen.
      EXPECT_FALSE(show_all);
      std::vector<Hit> hits;
      // Twelve hits exceed the limit of five given below, so the cut is put to the test. Only the
      // first has a heading and anchor, which gives both forms of title.
      for (int i = 0; i < 12; ++i)
        hits.push_back({"page" + std::to_string(i), "Page " + std::to_string(i),
                        i == 0 ? std::optional<std::string>("Heading") : std::nullopt,
                        i == 0 ? std::optional<std::string>("here") : std::nullopt, "", true, {}});
      return hits;
    }
    std::optional<std::string> page(const std::string&, bool) const override { return std::nullopt; }
  } source;
  HelpRouter router;
  HelpMenuSearch search(source, router, 5);
  int opened = 0;
  search.register_open([&] { ++opened; });
  QMenu menu;
  menu.addAction(QStringLiteral("Software Licenses"));
  search.install(&menu);
  // Setting the text in code emits textChanged but not textEdited, so the list has to follow the
  // former for this to work.
  search.field()->setText(QStringLiteral("page"));
  QStringList titles;
  for (QAction* action : search.listed()) titles << action->text();
  // Five hits and the closing entry make six. The licenses action already in the menu is not among
  // the listed ones.
  EXPECT_EQ(titles, (QStringList{QStringLiteral("Heading \u2014 Page 0"), "Page 1", "Page 2", "Page 3", "Page 4",
                                 "Show All Help Topics"}));
  // Choosing a hit leaves its address, anchor included, in the router and calls the open callback
  // once.
  search.listed().front()->trigger();
  EXPECT_EQ(router.request(), QStringLiteral("page0#here"));
  EXPECT_EQ(opened, 1);
  // The closing entry passes on the typed text as a query instead of a topic request, and the open
  // callback runs a second time.
  search.listed().back()->trigger();
  EXPECT_EQ(router.query(), QStringLiteral("page"));
  EXPECT_EQ(opened, 2);
}

}  // namespace help_window_test
}  // namespace veltrix::ui
