#pragma once
// The main window on a model whose fields a test sets: the model on the
// test's services, a quit handshake that releases at once, and the shown
// ContentView, which notes the windows it asks for.

#include <gtest/gtest.h>

#include <memory>

#include "model_fixture.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"

namespace veltrix::ui {

class MainWindowTest : public ::testing::Test {
 protected:
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model{services.services()};
  QuitHandshake quit{[](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, std::chrono::milliseconds(100)};
  QStringList opened;
  std::unique_ptr<ContentView> view;

  void SetUp() override { show_view(); }
  void show_view() {
    view.reset();
    view = std::make_unique<ContentView>(
        model, quit,
        ContentView::Services{[this](const QString& id) { opened << id; },
                              [] { return std::string("reports@example.org"); }});
    view->show();
  }
  static appmodel::Fixture unit(const std::string& uid) {
    appmodel::Fixture fixture;
    fixture.uid = uid;
    return fixture;
  }
};

}  // namespace veltrix::ui
