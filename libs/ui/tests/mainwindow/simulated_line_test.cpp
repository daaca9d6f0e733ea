// The main window on the simulated line, through the model as "Use
// Simulator" goes: discovery lists the bench's units, and choosing one in
// the list reads it and the unit pane follows with its report.

#include <gtest/gtest.h>

#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "veltrix/ui/mainwindow/fixture_list_model.hpp"
#include "veltrix/ui/mainwindow/sidebar_view.hpp"
#include "veltrix/ui/mainwindow/unit_pane.hpp"

namespace veltrix::ui {
namespace simulated_line_test {

using appmodel::AppModel;
using appmodel::Connection;
using veltrix::testing::wait_until;

TEST(MainWindowOnTheSimulatedLine, DiscoveryListsTheBenchAndChoosingAUnitReadsIt) {
  appmodel::ModelServicesForTest services;
  AppModel model(services.services());
  QuitHandshake quit([](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, std::chrono::milliseconds(100));
  ContentView view(model, quit, {});
  view.show();
  model.connect_model().connect_simulated();
  ASSERT_TRUE(wait_until(
      [&] {
        return model.connection().kind == Connection::Kind::Connected &&
               !model.fixtures().empty() && !model.reading_model().discovering() && !model.busy();
      },
      std::chrono::seconds(120)));

  view.sidebar()->flush_rows();
  // Every unit found has its row; the status names the line.
  FixtureListModel* rows = view.sidebar()->rows();
  for (const appmodel::Fixture& fixture : model.fixtures())
    EXPECT_TRUE(rows->find(QString::fromStdString(fixture.uid)).isValid()) << fixture.uid;
  auto* status = view.findChild<QLabel*>(QStringLiteral("statusLabel"));
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->text().startsWith(QStringLiteral("Simulator"))) << status->text().toStdString();

  // Choose a unit that has not been read yet, as a technician would: a click on its row.
  std::string uid;
  for (const appmodel::Fixture& fixture : view.sidebar()->rows()->line_units())
    if (!model.readings().snapshots().contains(fixture.uid) &&
        !model.readings().left_alone().contains(fixture.uid))
      uid = fixture.uid;
  if (uid.empty()) uid = view.sidebar()->rows()->line_units().front().uid;
  QTreeView* list = view.sidebar()->list();
  const QModelIndex row = rows->find(QString::fromStdString(uid));
  list->scrollTo(row);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
  EXPECT_EQ(model.selected_uid(), uid);
  ASSERT_TRUE(wait_until([&] { return view.unit_pane()->body() == UnitBody::Report; }, std::chrono::seconds(120)));
  EXPECT_TRUE(model.readings().snapshots().contains(uid));
  EXPECT_EQ(view.subtitle(), QString::fromStdString(uid));
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  model.connect_model().disconnect();
}

}  // namespace simulated_line_test
}  // namespace veltrix::ui
