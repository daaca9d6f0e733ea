#pragma once
// A page out of sight (a stack's page not current) made ready to come into
// sight: Qt lays a page out, and the fonts, glyphs and style pictures its
// paint needs are first loaded, only in the turn it shows, which then holds
// all of that at once. `lay_out_unseen` lays the page out at the place it
// will show at, its own widgets and theirs, one round: a widget that
// arranges its own on a resize (a header taking its facts to more columns)
// asks for another round, which Qt takes only in sight; it says whether the
// round resized nothing, the page settled. `paint_unseen` paints the part
// `region` of it (of its own rectangle) into an image thrown away, which
// leaves those caches warm. Each is for turns of their own before the one
// that shows the page, which then only shows it and paints it. A page in
// sight is left as it is. GUI thread.
//
//   while (!lay_out_unseen(page, stack->contentsRect())) {}  // a turn each
//   paint_unseen(page, page->rect());                       // a later turn
//   stack->setCurrentWidget(page);                          // a later turn still

#include <QtCore/QRect>
#include <QtGui/QRegion>

class QWidget;

namespace veltrix::ui {

bool lay_out_unseen(QWidget* page, const QRect& place);
void paint_unseen(QWidget* page, const QRegion& region);

}  // namespace veltrix::ui
