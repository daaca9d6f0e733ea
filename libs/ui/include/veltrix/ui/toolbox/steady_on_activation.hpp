#pragma once
// keep_through_activation: an item view whose palette draws an active and an
// inactive window alike is not drawn again when its window gains or loses
// activation. Qt's item views draw their whole viewport again then (a sheet
// opening over the window, or closing), although nothing they show changes:
// on a long table and its events that was most of the turn a session's
// summary opened in. A view whose palette tells the two apart is drawn again
// as before. Focus leaving or coming back with the window's activation draws
// the current cell's focus mark alone again, not the whole view. A
// graphics view (a chart) is kept the same way: its scene is drawn again
// whole on each change of activation too.
// GUI thread.

class QAbstractItemView;
class QGraphicsView;

namespace veltrix::ui {

// Also for the view's headers, where it is a table or a tree.
void keep_through_activation(QAbstractItemView* view);
// For a scene that draws nothing of the window's activation (no focus, no
// selection in the palette's colours).
void keep_through_activation(QGraphicsView* view);

}  // namespace veltrix::ui
