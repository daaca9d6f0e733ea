// The text scale: nearest steps, the menu items, pixel sizes and weights.

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "model_fixture.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/shell/text_size_commands.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace text_size_test {

TEST(TextSize, NearestStepTakesTheSmallerOfATie) {
  const std::pair<double, int> cases[] = {{0.0, 0}, {0.85, 0}, {0.95, 1}, {1.0, 2}, {1.1, 3},
                                          {1.625, 5}, {1.9, 7}, {2.0, 7}, {9.0, 7}, {-3.0, 0}};
  for (const auto& [scale, step] : cases) EXPECT_EQ(nearest_step(scale), step) << scale;
}

TEST(TextSize, UsableScaleMendsNonsenseAndClampsForDrawing) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<std::optional<double>, double> cases[] = {
      {std::nullopt, 1.0}, {std::nan(""), 1.0}, {inf, 1.0}, {-inf, 1.0}, {0.0, 1.0},
      {-1.0, 1.0},         {1.1, 1.1},          {0.5, 0.85}, {3.0, 2.0}};
  for (const auto& [stored, scale] : cases) EXPECT_EQ(usable_scale(stored), scale);
}

TEST(TextSize, PixelSizesRoundHalvesAwayFromZero) {
  struct Row {
    TextStyle style;
    double scale;
    int pixels;
    QFont::Weight weight;
  };
  const Row rows[] = {
      {TextStyle::LargeTitle, 1.0, 26, QFont::Normal}, {TextStyle::Title, 1.0, 22, QFont::Normal},
      {TextStyle::Title2, 1.0, 17, QFont::Normal},     {TextStyle::Title3, 1.0, 15, QFont::Normal},
      {TextStyle::Headline, 1.0, 13, QFont::Bold},     {TextStyle::Subheadline, 1.0, 11, QFont::Normal},
      {TextStyle::Body, 1.0, 13, QFont::Normal},       {TextStyle::Callout, 1.0, 12, QFont::Normal},
      {TextStyle::Footnote, 1.0, 10, QFont::Normal},   {TextStyle::Caption2, 1.0, 10, QFont::Normal},
      {TextStyle::Body, 1.15, 15, QFont::Normal},      {TextStyle::Subheadline, 0.85, 9, QFont::Normal},
      {TextStyle::Caption, 1.25, 13, QFont::Normal},   {TextStyle::Headline, 1.3, 17, QFont::Bold},
  };
  for (const Row& row : rows) {
    const QFont font = ScaledFont{row.style, std::nullopt}.font(row.scale);
    EXPECT_EQ(font.pixelSize(), row.pixels) << static_cast<int>(row.style) << " at " << row.scale;
    EXPECT_EQ(font.weight(), row.weight);
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans"));
  }
  EXPECT_EQ((ScaledFont{TextStyle::Headline, QFont::DemiBold}.font(1.3).weight()), QFont::DemiBold);
}

TEST(TextSize, WeightThresholds) {
  const std::pair<double, QFont::Weight> cases[] = {
      {-1.0, QFont::ExtraLight}, {-0.5, QFont::Thin},  {-0.3, QFont::Light},    {-0.1, QFont::Normal},
      {0.0, QFont::Normal},      {0.1, QFont::Medium}, {0.27, QFont::DemiBold}, {0.35, QFont::Bold},
      {0.4, QFont::Bold},        {0.5, QFont::ExtraBold}, {0.6, QFont::Black},  {std::nan(""), QFont::Normal}};
  for (const auto& [trait, weight] : cases) EXPECT_EQ(weight_of_trait(trait), weight) << trait;
}

struct MenuCase {
  std::optional<double> stored;
  bool bigger, smaller, actual;
  double after_bigger, after_smaller;
};

TEST(TextSizeCommands, EnablingAndWhatEachItemStores) {
  const MenuCase cases[] = {
      {std::nullopt, true, true, false, 1.15, 0.92}, {2.0, false, true, true, 2.0, 1.75},
      {0.85, true, false, true, 0.92, 0.85},        {1.1, true, true, true, 1.3, 1.0},
      {1.9, false, true, true, 1.9, 1.75},           {1.625, true, true, true, 1.75, 1.3},
      {std::nan(""), true, true, false, 1.15, 0.92}, {-2.0, true, true, false, 1.15, 0.92}};
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.stored ? *c.stored : -99);
    for (int press = 0; press < 2; ++press) {
      appmodel::ModelServicesForTest test;
      appmodel::Settings& settings = *test.settings;
      if (c.stored) settings.set("textScale", *c.stored);
      appmodel::AppModel model(test.services());
      TextSizeCommands commands(model.facts(), model.actions());
      EXPECT_EQ(commands.bigger()->isEnabled(), c.bigger);
      EXPECT_EQ(commands.smaller()->isEnabled(), c.smaller);
      EXPECT_EQ(commands.actual_size()->isEnabled(), c.actual);
      QAction* item = press == 0 ? commands.bigger() : commands.smaller();
      item->trigger();
      EXPECT_DOUBLE_EQ(commands.stored_scale(), press == 0 ? c.after_bigger : c.after_smaller);
      commands.actual_size()->trigger();
      EXPECT_EQ(settings.number("textScale"), 1.0);
      EXPECT_FALSE(commands.actual_size()->isEnabled());
    }
  }
}

TEST(TextSizeCommands, ThreeBiggerThenTwoSmaller) {
  appmodel::ModelServicesForTest test;
  appmodel::AppModel model(test.services());
  TextSizeCommands commands(model.facts(), model.actions());
  std::vector<double> told;
  QObject::connect(&model.facts(), &appmodel::CoreFacts::text_scale_changed,
                   [&] { told.push_back(*model.facts().text_scale()); });
  for (int i = 0; i < 3; ++i) commands.bigger()->trigger();
  commands.actual_size()->trigger();
  for (int i = 0; i < 2; ++i) commands.smaller()->trigger();
  EXPECT_EQ(told, (std::vector<double>{1.15, 1.3, 1.5, 1.0, 0.92, 0.85}));
  EXPECT_FALSE(commands.smaller()->isEnabled());
}

// A window with a label that names no font and a heading in the second title style.
struct ScaledWindow {
  std::unique_ptr<QWidget> window;
  QLabel* plain;
  QLabel* heading;
};

ScaledWindow scaled_window(std::unique_ptr<QWidget> window) {
  auto* layout = new QVBoxLayout(window.get());
  auto* plain = new QLabel(QStringLiteral("Fan speed"));
  auto* heading = new QLabel(QStringLiteral("Readings"));
  layout->addWidget(heading);
  layout->addWidget(plain);
  scale_font(heading, ScaledFont{TextStyle::Title2});
  return {std::move(window), plain, heading};
}

// The desktop's font for one test: set as a desktop setting sets it, put back after.
struct DesktopFontForTest {
  QFont before = QApplication::font();
  explicit DesktopFontForTest(const QFont& font) { QApplication::setFont(font); }
  ~DesktopFontForTest() { QApplication::setFont(before); }
};

// Every style is derived from the application's font: a 12 pt desktop font
// of another family gives that family to every style, the body its size,
// the others their proportion to it, and each the text scale on top; the
// windows already open follow the change.
TEST(TextSize, EveryStyleIsDerivedFromTheDesktopsFont) {
  appmodel::ModelServicesForTest test;
  test.settings->set("textScale", 2.0);
  appmodel::AppModel model(test.services());
  TextSizeRoot root(model.facts());
  ScaledWindow window = scaled_window(std::make_unique<QWidget>());
  window.window->show();
  ASSERT_EQ(window.heading->font().family(), QStringLiteral("DejaVu Sans"));

  const DesktopFontForTest desktop(QFont(QStringLiteral("DejaVu Serif"), 12));
  // 12 pt at the screen's logical resolution, as Qt draws the desktop's font.
  const double body = 12 * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72;
  ASSERT_GT(body, 13);
  struct Row {
    TextStyle style;
    double scale;
    double at_body_13;
  };
  const Row rows[] = {{TextStyle::Body, 1.0, 13},    {TextStyle::Body, 2.0, 13},    {TextStyle::Title2, 1.0, 17},
                      {TextStyle::Caption, 1.0, 10}, {TextStyle::Caption, 2.0, 10}, {TextStyle::Headline, 1.3, 13},
                      {TextStyle::LargeTitle, 0.85, 26}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(static_cast<int>(row.style)) + " at " + std::to_string(row.scale));
    const QFont font = ScaledFont{row.style}.font(row.scale);
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(font.pixelSize(), static_cast<int>(std::lround(body * row.at_body_13 / 13 * row.scale)));
  }
  EXPECT_EQ(QFontInfo(ScaledFont{TextStyle::Body}.font(1.0)).pixelSize(), QFontInfo(QApplication::font()).pixelSize())
      << "the body at actual size is the desktop's own size";
  EXPECT_EQ(ScaledFont{TextStyle::Headline}.font(1.0).weight(), QFont::Bold);
  EXPECT_NE((ScaledFont{TextStyle::Body, std::nullopt, true}.font(1.0).family()), QStringLiteral("DejaVu Serif"))
      << "the monospaced design is the desktop's fixed font";

  // The open window's texts follow: the one that names no font and the heading.
  EXPECT_EQ(window.plain->font().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(window.plain->font().pixelSize(), static_cast<int>(std::lround(body * 2)));
  EXPECT_EQ(window.heading->font().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(window.heading->font().pixelSize(), static_cast<int>(std::lround(body * 17 / 13 * 2)));
}

// What stands beside a text grows with the text in use, the desktop's font
// as much as the text size: a symbol button's icon at 9, 14 and 16 pt, at
// actual size and twice it, keeps at least 70 % of its text's height (at
// 16 pt it had stayed 16 px beside text 25 px high), also when the
// desktop's font changes while the window is open.
TEST(TextSizeRoot, SymbolsBesideTextFollowTheDesktopsFontAsTheTextSize) {
  appmodel::ModelServicesForTest test;
  appmodel::AppModel model(test.services());
  TextSizeRoot root(model.facts());
  auto window = std::make_unique<QWidget>();
  auto* help = new QPushButton(window.get());
  scale_icon(help, 16);
  window->show();
  for (const int points : {9, 14, 16})
    for (const double scale : {1.0, 2.0}) {
      SCOPED_TRACE(std::to_string(points) + " pt at " + std::to_string(scale));
      const DesktopFontForTest desktop(QFont(QStringLiteral("DejaVu Sans"), points));
      test.settings->set("textScale", scale);
      root.refresh();
      QCoreApplication::processEvents();
      const int text = QFontMetrics(ScaledFont{TextStyle::Body}.font(scale)).height();
      EXPECT_GE(help->iconSize().height(), 0.7 * text) << "beside text " << text << " px high";
      EXPECT_LE(help->iconSize().height(), 1.5 * text) << "beside text " << text << " px high";
    }
}

// A desktop theme such as qt6ct gives its font to each kind of widget of its
// own (item views, headers, labels, buttons), not only to the application:
// a table, a label and a button that name no font still take their
// window's text size, in the desktop's family.
TEST(TextSizeRoot, ViewsWithoutAFontOfTheirOwnTakeTheScaleOverAThemesFontsPerKind) {
  appmodel::ModelServicesForTest test;
  test.settings->set("textScale", 2.0);
  appmodel::AppModel model(test.services());
  const QFont serif(QStringLiteral("DejaVu Serif"), 12);
  const DesktopFontForTest desktop(serif);
  const char* kinds[] = {"QAbstractItemView", "QListView", "QHeaderView", "QLabel", "QPushButton"};
  for (const char* kind : kinds) QApplication::setFont(serif, kind);
  TextSizeRoot root(model.facts());
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* table = new QTableWidget(2, 2);
  auto* list = new QListWidget;
  auto* label = new QLabel(QStringLiteral("Fan speed"));
  auto* button = new QPushButton(QStringLiteral("Close"));
  for (QWidget* part : std::initializer_list<QWidget*>{table, list, label, button}) layout->addWidget(part);
  window.show();
  const int body = QFontInfo(ScaledFont{TextStyle::Body}.font(2.0)).pixelSize();
  ASSERT_GT(body, QFontInfo(serif).pixelSize());
  for (QWidget* part : std::initializer_list<QWidget*>{table, table->horizontalHeader(), list, label, button}) {
    EXPECT_EQ(QFontInfo(part->font()).pixelSize(), body) << part->metaObject()->className();
    EXPECT_EQ(part->font().family(), serif.family()) << part->metaObject()->className();
  }
  QApplication::setFont(serif);  // the application's font again clears the kinds' own
}

// The scale changed from the View menu, or through the model from anywhere
// else: every open window is re-fonted at once, the setting holds the new
// scale (in memory and in the file) and the menu's items are enabled for it.
TEST(TextSizeRoot, AScaleChangeRefontsEveryOpenWindowAndIsStored) {
  appmodel::ModelServicesForTest test;
  appmodel::Settings& settings = *test.settings;
  appmodel::AppModel model(test.services());
  TextSizeCommands commands(model.facts(), model.actions());
  TextSizeRoot root(model.facts());
  ScaledWindow main = scaled_window(std::make_unique<QWidget>());
  ScaledWindow dialog = scaled_window(std::make_unique<QDialog>(main.window.get()));
  main.window->show();
  dialog.window->show();

  const auto menu = [](QAction* item) { return std::function<void()>([item] { item->trigger(); }); };
  const auto through_model = [&model](double scale) {
    return std::function<void()>([&model, scale] { model.actions().store_text_scale(scale); });
  };
  struct Row {
    std::function<void()> change;  // empty: as the windows opened
    int body, title2;              // pixel sizes; body 0: the desktop's own font
    std::optional<double> stored;
    bool smaller, actual;          // the menu items enabled
  };
  const Row rows[] = {{{}, 0, 17, std::nullopt, true, false},
                      {menu(commands.bigger()), 15, 20, 1.15, true, true},
                      {menu(commands.bigger()), 17, 22, 1.3, true, true},
                      {menu(commands.actual_size()), 0, 17, 1.0, true, false},
                      {menu(commands.smaller()), 12, 16, 0.92, true, true},
                      {menu(commands.smaller()), 11, 14, 0.85, false, true},
                      {through_model(1.5), 20, 26, 1.5, true, true},
                      {menu(commands.bigger()), 23, 30, 1.75, true, true},
                      {through_model(1.0), 0, 17, 1.0, true, false}};
  for (const Row& row : rows) {
    if (row.change) row.change();
    SCOPED_TRACE(root.scale());
    EXPECT_EQ(settings.number("textScale"), row.stored);
    EXPECT_EQ(root.scale(), row.stored.value_or(1.0));
    EXPECT_EQ(commands.smaller()->isEnabled(), row.smaller);
    EXPECT_EQ(commands.actual_size()->isEnabled(), row.actual);
    for (const ScaledWindow* window : {&main, &dialog}) {
      EXPECT_EQ(text_scale_of(window->plain), root.scale());
      if (row.body == 0) {
        EXPECT_EQ(window->plain->font(), QApplication::font(window->plain));
      } else {
        EXPECT_EQ(window->plain->font().pixelSize(), row.body);
        EXPECT_EQ(window->plain->font().family(), QStringLiteral("DejaVu Sans"));
      }
      EXPECT_EQ(window->heading->font().pixelSize(), row.title2);
    }
  }
  ASSERT_TRUE(settings.flush());
  std::ifstream file(settings.path());
  EXPECT_EQ(nlohmann::json::parse(file).at("textScale").get<double>(), 1.0) << "the file holds the last change";
}

TEST(TextSizeRoot, LaterWindowsAndMovedViewsTakeTheCurrentScale) {
  appmodel::ModelServicesForTest test;
  test.settings->set("textScale", 1.5);
  appmodel::AppModel model(test.services());
  TextSizeRoot root(model.facts());
  // Opened after the root came: sized as it shows.
  ScaledWindow help = scaled_window(std::make_unique<QWidget>());
  EXPECT_EQ(text_scale_of(help.plain), 1.0);
  help.window->show();
  EXPECT_EQ(help.plain->font().pixelSize(), 20);  // 13 × 1.5 = 19.5
  EXPECT_EQ(help.heading->font().pixelSize(), 26);  // 17 × 1.5 = 25.5

  // A view made outside any window follows the window it is put into.
  auto* badge = new QLabel(QStringLiteral("ERROR"));
  scale_font(badge, ScaledFont{TextStyle::Caption, QFont::DemiBold});
  EXPECT_EQ(badge->font().pixelSize(), 10);
  help.window->layout()->addWidget(badge);
  EXPECT_EQ(badge->font().pixelSize(), 15);
  EXPECT_EQ(badge->font().weight(), QFont::DemiBold);

  std::vector<double> zooms;
  follow_text_scale(help.plain, [&](double scale) { zooms.push_back(scale); });
  model.actions().store_text_scale(1.5);  // no change: nothing re-applied
  model.actions().store_text_scale(9.0);  // drawn at the largest step
  EXPECT_EQ(zooms, (std::vector<double>{1.5, 2.0}));
  EXPECT_EQ(help.heading->font().pixelSize(), 34);
}

TEST(TextSizeRoot, NonsenseStoredDrawsAtActualSizeAndMenusAreLeftAlone) {
  appmodel::ModelServicesForTest test;
  test.settings->set("textScale", -2.0);
  appmodel::AppModel model(test.services());
  TextSizeRoot root(model.facts());
  ScaledWindow window = scaled_window(std::make_unique<QWidget>());
  QWidget popup(nullptr, Qt::Popup);
  window.window->show();
  popup.show();
  EXPECT_EQ(root.scale(), 1.0);
  EXPECT_EQ(window.heading->font().pixelSize(), 17);
  model.actions().store_text_scale(1.3);
  EXPECT_EQ(window.heading->font().pixelSize(), 22);
  EXPECT_FALSE(popup.property("textScale").isValid());
}

// A menu's items are as large as the menu bar over them: the menus take the
// scale of the windows, made before the scale changed or after.
TEST(TextSizeRoot, MenusTakeTheScaleOfTheWindows) {
  appmodel::ModelServicesForTest test;
  test.settings->set("textScale", 2.0);
  appmodel::AppModel model(test.services());
  TextSizeRoot root(model.facts());
  ScaledWindow window = scaled_window(std::make_unique<QWidget>());
  window.window->show();
  QMenu menu(window.window.get());
  menu.addAction(QStringLiteral("Take Snapshot"));
  menu.ensurePolished();
  EXPECT_EQ(text_scale_of(&menu), 2.0);
  EXPECT_EQ(menu.font().pixelSize(), window.plain->font().pixelSize());
  EXPECT_EQ(menu.font().pixelSize(), 26);
  model.actions().store_text_scale(1.3);
  EXPECT_EQ(menu.font().pixelSize(), 17);
}

}  // namespace text_size_test
}  // namespace veltrix::ui
