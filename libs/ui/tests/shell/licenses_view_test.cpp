// The licences window: an empty file is an empty text, not the placeholder;
// a file that is not UTF-8 or is missing is the placeholder; the font
// follows the text scale and keeps the selection; the find bar finds.

#include "veltrix/ui/shell/licenses_view.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextBlock>
#include <QtGui/QTextLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QScrollBar>

#include "model_fixture.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/toolbox/empty_state.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace licenses_view_test {

// Each test writes its own notices file, builds a LicensesView on the path and reads the result
// back through the view's widgets, so file reading, decoding and display are tested together. The
// temporary folder belongs to the fixture and outlives every view a test makes. Where text size
// matters, a model and a TextSizeRoot on its facts stand beside the view, and a stored scale
// reaches the view through them.
class LicensesViewTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  // The name is the same at each call, so a later call replaces the earlier file. Binary mode
  // keeps the bytes as given, malformed ones too, and the temporary stream closes at the end of
  // its statement, so the file is complete before a view opens it.
  QString write(const std::string& bytes) {
    const auto path = dir.path() / "Licenses.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    return QString::fromStdString(path.string());
  }
};

TEST_F(LicensesViewTest, TextOrPlaceholder) {
  {
    LicensesView empty(write(""));
    ASSERT_NE(empty.text(), nullptr) << "an empty file is an empty text";
    EXPECT_TRUE(empty.text()->toPlainText().isEmpty());
    EXPECT_TRUE(empty.text()->isReadOnly());
  }
  // Three ways to have no text: bytes FF and FE, which occur nowhere in valid UTF-8, no path at
  // all, and a path with no file behind it.
  for (const std::optional<QString>& path :
       {std::optional<QString>(write("libfoo \xff\xfe licence")), std::optional<QString>(),
        std::optional<QString>(QString::fromStdString((dir.path() / "missing.txt").string()))}) {
    LicensesView view(path);
    EXPECT_EQ(view.text(), nullptr);
    ASSERT_NE(view.placeholder(), nullptr);
    EXPECT_EQ(view.placeholder()->title(), QStringLiteral("No License Notices in This Build"));
    EXPECT_EQ(view.placeholder()->description(),
              QStringLiteral("They are added when the app is built by its CMake project."));
  }
  LicensesView notices(write("Qt — licence ©\n"));
  EXPECT_EQ(notices.text()->toPlainText(), QStringLiteral("Qt — licence ©\n"));
}

TEST_F(LicensesViewTest, TheFontFollowsTheScaleAndKeepsTheSelection) {
  EXPECT_EQ(notices_font_size(1.0), 11);
  // 11 pixels times 1.3 is 14.3, which rounds down to 14.
  EXPECT_EQ(notices_font_size(1.3), 14);
  EXPECT_EQ(notices_font_size(1.5), 17) << "16.5 rounds away from zero";
  appmodel::ModelServicesForTest test;
  appmodel::AppModel model(test.services());
  TextSizeRoot root(model.facts());
  LicensesView view(write("alpha beta gamma\n"));
  view.show();
  EXPECT_EQ(view.text()->font().pixelSize(), 11);
  QTextCursor selection = view.text()->textCursor();
  // "beta" fills positions 6 to 10 of the text. The first call moves anchor and position together;
  // the second moves the position alone, which makes the selection.
  selection.setPosition(6);
  selection.setPosition(10, QTextCursor::KeepAnchor);
  view.text()->setTextCursor(selection);
  model.actions().store_text_scale(1.3);
  // No events are processed after the scale is stored, so the font has to change within that call.
  EXPECT_EQ(view.text()->font().pixelSize(), 14);
  EXPECT_EQ(view.text()->textCursor().selectedText(), QStringLiteral("beta"));
  EXPECT_EQ(view.text()->toPlainText(), QStringLiteral("alpha beta gamma\n"));
}

TEST_F(LicensesViewTest, TheFindBarFinds) {
  LicensesView view(write("MIT licence\nGPL licence\nLGPL licence\n"));
  view.show();
  EXPECT_FALSE(view.find_bar()->isVisible());
  view.show_find();
  EXPECT_TRUE(view.find_bar()->isVisible());
  QTest::keyClicks(view.find_field(), QStringLiteral("GPL"));
  // The first line is 11 characters and a newline, so the second starts at 12. The third starts at
  // 24, and its "GPL" sits one further, at 25.
  EXPECT_EQ(view.text()->textCursor().selectionStart(), 12) << "found as typed";
  EXPECT_TRUE(view.find_next());
  EXPECT_EQ(view.text()->textCursor().selectionStart(), 25);
  EXPECT_TRUE(view.find_next()) << "round from the start";
  EXPECT_EQ(view.text()->textCursor().selectionStart(), 12);
  view.find_field()->setText(QStringLiteral("BSD"));
  EXPECT_FALSE(view.find_next());
}

// The notices wrap at the window's width, between words and within an
// address too long for a line, at every text size: nothing scrolls
// sideways (they kept their lines as written). What is copied is the text
// as written, its lines unbroken.
TEST_F(LicensesViewTest, TheNoticesWrapAtTheWindowsWidthAndCopyAsWritten) {
  const std::string words =
      "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and associated "
      "documentation files, to deal in the Software without restriction, including without limitation the rights.";
  const std::string address = "https://example.org/" + std::string(160, 'x') + "/LICENSE.txt";
  const std::string notices = words + "\n" + address + "\n";
  appmodel::ModelServicesForTest test;
  appmodel::AppModel model(test.services());
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    model.actions().store_text_scale(scale);
    TextSizeRoot root(model.facts());
    LicensesView view(write(notices));
    view.resize(560, 400);
    view.show();
    // Showing and resizing must take effect before the scroll range and the line counts mean
    // anything.
    QCoreApplication::processEvents();
    QPlainTextEdit* text = view.text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0) << "the notices scroll sideways";
    // Counts lines as laid out. Unwrapped there would be at most three: the two written ones and
    // the empty block after the last newline.
    int lines = 0;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
      lines += block.layout()->lineCount();
    EXPECT_GE(lines, 5) << "both long lines wrap";
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    text->selectAll();
    text->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(notices));
  }
}

}  // namespace licenses_view_test
}  // namespace veltrix::ui
