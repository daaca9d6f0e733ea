// The window table and the registry: sizes, one instance per identifier.

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>

#include "veltrix/ui/shell/window_registry.hpp"
#include "veltrix/ui/shell/window_table.hpp"

namespace veltrix::ui {
namespace window_registry_test {

// Checks the fixed table of window specs against literal values, then takes a WindowRegistry
// through opening, reopening, closing and refusing. A window's content comes from a factory handed
// to set_content, and a counter in the factory tells a fresh build from a reuse. Closing a window
// only posts its deletion, and no event loop runs in these tests, so they deliver the deferred
// deletes themselves before looking at what is left.
TEST(WindowTable, IdentifiersTitlesAndSizes) {
  struct Row {
    const char* id;
    const char* title;
    QSize size;
    std::optional<QSize> minimum;
    bool restored;
  };
  const Row rows[] = {
      {"help", "Veltrix Help", {980, 700}, QSize(640, 420), true},
      {"line-plan", "Addresses and Modes", {1100, 900}, std::nullopt, false},
      {"wire-log", "Wire Log", {980, 760}, std::nullopt, false},
      {"compare", "Compare", {640, 440}, std::nullopt, false},
      {"rig-sheet", "Rig Sheet", {1040, 480}, std::nullopt, false},
      {"licenses", "Software Licenses", {760, 680}, QSize(560, 400), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    const WindowSpec* spec = find_window(QString::fromLatin1(row.id));
    ASSERT_NE(spec, nullptr);
    EXPECT_STREQ(spec->title, row.title);
    EXPECT_EQ(spec->default_size, row.size);
    EXPECT_EQ(spec->minimum_size, row.minimum);
    EXPECT_EQ(spec->restored, row.restored);
  }
  // The front entry is not among the rows above, so it is checked here by its position instead of
  // its identifier.
  EXPECT_EQ(window_table().front().default_size, QSize(1100, 760));
  EXPECT_EQ(window_table().front().minimum_size, QSize(900, 600));
  // An identifier without a row gives null, and so does an empty one; neither falls back to the
  // front entry.
  EXPECT_EQ(find_window(QStringLiteral("settings")), nullptr);
  EXPECT_EQ(find_window(QString()), nullptr);
}

TEST(WindowRegistry, OpensOneWindowAndRaisesItOnReopen) {
  WindowRegistry registry;
  int built = 0;
  // The factory has to be given before open(), which throws for a window that has none.
  registry.set_content(QStringLiteral("help"), [&] {
    ++built;
    return new QLabel(QStringLiteral("help"));
  });
  QWidget* first = registry.open(QStringLiteral("help"));
  EXPECT_EQ(first->windowTitle(), QStringLiteral("Veltrix Help"));
  EXPECT_EQ(first->size(), QSize(980, 700));
  EXPECT_EQ(first->minimumSize(), QSize(640, 420));
  // Differs from the default 980 by 700 but stays above the 640 by 420 minimum, so Qt does not
  // clamp it and a reset on reopening would show.
  first->resize(700, 500);
  EXPECT_EQ(registry.open(QStringLiteral("help")), first);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(first->size(), QSize(700, 500));

  // Closed, it is built afresh at its default size.
  first->close();
  // Runs the posted delete now; the null receiver means every object's. After this line `first`
  // dangles and must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(registry.window(QStringLiteral("help")), nullptr);
  QWidget* second = registry.open(QStringLiteral("help"));
  EXPECT_EQ(built, 2);
  EXPECT_EQ(second->size(), QSize(980, 700));
}

TEST(WindowRegistry, AskedForWhileItClosesItIsBuiltAfresh) {
  WindowRegistry registry;
  int built = 0;
  registry.set_content(QStringLiteral("line-plan"), [&] {
    ++built;
    return new QLabel(QStringLiteral("plan"));
  });
  // A QPointer turns null when its widget is destroyed, which lets the test tell a delete that is
  // pending from one that is done.
  QPointer<QWidget> closing = registry.open(QStringLiteral("line-plan"));
  closing->close();  // its delete is posted, not yet done
  ASSERT_TRUE(closing);
  EXPECT_EQ(registry.window(QStringLiteral("line-plan")), nullptr) << "a closing window is not open";

  QPointer<QWidget> fresh = registry.open(QStringLiteral("line-plan"));
  EXPECT_EQ(built, 2);
  // Both widgets are still alive here, so the comparison is sound; after the delete a new widget
  // could have been given the old address.
  EXPECT_NE(fresh.data(), closing.data());
  // The old window goes while the new one is already open under the same identifier, so the lookup
  // below also shows that the late delete does not clear the new entry.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(closing) << "the closed one went";
  ASSERT_TRUE(fresh) << "the pending delete did not take the new one";
  EXPECT_TRUE(fresh->isVisible());
  EXPECT_EQ(registry.window(QStringLiteral("line-plan")), fresh.data());
  EXPECT_EQ(fresh->objectName(), QStringLiteral("line-plan"));

  // Hidden by hand rather than closed, it is replaced all the same.
  fresh->setAttribute(Qt::WA_DeleteOnClose, false);
  // hide() sends no close event, so nothing has posted a delete yet; the one delivered below can
  // only come from the reopening.
  fresh->hide();
  QWidget* third = registry.open(QStringLiteral("line-plan"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(fresh) << "the hidden one is not left behind";
  EXPECT_EQ(built, 3);
  EXPECT_TRUE(third->isVisible());
}

TEST(WindowRegistry, RefusesUnknownIdentifiersByName) {
  WindowRegistry registry;
  // Caught by hand because the message is checked as well as the type: it has to name the refused
  // identifier.
  try {
    registry.set_content(QStringLiteral("preferences"), [] { return new QWidget; });
    FAIL() << "an unknown window was accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "no window \"preferences\"");
  }
  EXPECT_THROW(registry.open(QStringLiteral("compare")), std::invalid_argument);  // no content given
}

}  // namespace window_registry_test
}  // namespace veltrix::ui
