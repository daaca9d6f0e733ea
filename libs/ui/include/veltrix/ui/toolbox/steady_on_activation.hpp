#pragma once
// keep_through_activation: an item view whose palette draws an active and an
// inactive window alike is not drawn again when its window gains or loses
// activation. Qt's item views draw their whole viewport again then (a sheet
// opening over the window, or closing), although nothing they show changes:
// on a long table and its events that was most of the turn a session's
// summary opened in. A view whose palette tells the two apart is drawn again
// as before. Focus leaving or coming back with the window's activation draws
// the current cell's focus mark alone again, not the whole view.
// GUI thread.

class QAbstractItemView;

namespace veltrix::ui {

// Also for the view's headers, where it is a table or a tree.
void keep_through_activation(QAbstractItemView* view);

}  // namespace veltrix::ui
