// The texts a window shows, as read beside its picture: shown widgets only,
// every kind that holds text, the cells of its tables and trees.

#include <gtest/gtest.h>

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include "veltrix/ui/shell/window_texts.hpp"

namespace veltrix::ui {
namespace window_texts_test {

// Fills one window with a widget of each kind that holds text and checks the flat list
// window_texts makes of it. The test never shows the window itself, so what sets the left-out
// label apart is its explicit hide(). Presence is checked entry by entry, absence over the whole
// joined text.
TEST(WindowTexts, ShownWidgetsInOrderWithTheirCellsAndNothingHidden) {
  QWidget window;
  window.setWindowTitle(QStringLiteral("Addresses and Modes"));
  auto* layout = new QVBoxLayout(&window);
  // The line break splits this label into two entries, each looked up on its own below.
  layout->addWidget(new QLabel(QStringLiteral("Two lines\nof a label")));
  auto* hidden = new QLabel(QStringLiteral("Address 65535"));
  layout->addWidget(hidden);
  hidden->hide();
  auto* button = new QPushButton(QStringLiteral("Put Them Back"));
  button->setToolTip(QStringLiteral("Sends the plan that undoes the last one"));
  layout->addWidget(button);
  auto* field = new QLineEdit;
  // The field is left empty, so the placeholder is the only text it has to give.
  field->setPlaceholderText(QStringLiteral("DMX address"));
  layout->addWidget(field);
  auto* choice = new QComboBox;
  // Only the first item is current, yet both are expected in the list.
  choice->addItems({QStringLiteral("1 s"), QStringLiteral("2 s")});
  layout->addWidget(choice);
  auto* table = new QTableWidget(1, 2);
  table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("dimmer room rack 2")));
  table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("no DMX")));
  layout->addWidget(table);
  // setModel() does not take ownership, so the items stay on the stack and have to live until the
  // texts have been read.
  QStandardItemModel tree_rows;
  auto* parent = new QStandardItem(QStringLiteral("Universe 1"));
  // A child row under a parent the test never expands; its text is expected all the same.
  parent->appendRow(new QStandardItem(QStringLiteral("house left dimmer")));
  tree_rows.appendRow(parent);
  auto* tree = new QTreeView;
  tree->setModel(&tree_rows);
  layout->addWidget(tree);

  const QStringList texts = window_texts(window);
  EXPECT_EQ(texts.first(), QStringLiteral("Addresses and Modes"));
  for (const char* shown : {"Two lines", "of a label", "Put Them Back", "Sends the plan that undoes the last one",
                            "DMX address", "1 s", "2 s", "dimmer room rack 2", "no DMX", "Universe 1",
                            "house left dimmer"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown << "\n" << texts.join('\n').toStdString();
  EXPECT_FALSE(texts.join('\n').contains(QStringLiteral("65535"))) << "a hidden label is not shown";
  // indexOf() gives -1 for a missing text, which would pass this comparison; the loop above has
  // already shown that both are there.
  EXPECT_LT(texts.indexOf(QStringLiteral("Two lines")), texts.indexOf(QStringLiteral("Put Them Back")));
}

}  // namespace window_texts_test
}  // namespace veltrix::ui
