#pragma once
// keep_whole_height: the widget is never made shorter than its wrapped text
// needs at the width it has: its least height follows its width and its
// content, now and at every later change. For a banner stacked with others
// above a scrolling body: where the column is short, the body gives up its
// room and scrolls, the banners keep their lines apart. GUI thread.

class QWidget;

namespace veltrix::ui {

void keep_whole_height(QWidget* widget);

}  // namespace veltrix::ui
