#pragma once
// The main window offscreen, 1200 × 800, on a model whose line is a fake
// the test answers (the output fixture's), for tests of the sheets that
// drive the line's output: the DMX sheet, the sweep and walk sheets.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <memory>

#include "output/output_fixture.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"

namespace veltrix::ui {

class OutputViewFixture : public appmodel::output_test::OutputFixture {
 protected:
  void SetUp() override {
    OutputFixture::SetUp();
    view = std::make_unique<ContentView>(*model, quit, ContentView::Services{});
    view->resize(1200, 800);
    view->show();
  }
  void TearDown() override {
    view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OutputFixture::TearDown();
  }

  QuitHandshake quit{[](appmodel::ConnectModel&) { return QtFuture::makeReadyFuture(); }, std::chrono::milliseconds(100)};
  std::unique_ptr<ContentView> view;
};

}  // namespace veltrix::ui
