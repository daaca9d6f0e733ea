#pragma once
// let_go_once_open: what an opening answers once the work that asked for it
// has gone (a newer connection, a disconnect, a quit, an abandoned replug
// wait): whatever it opened is let go unadopted, and `settled` settles once
// `gone` of it has, at once when nothing opened.
//
//   let_go_once_open(opening, settled, [](client::LineClient& line) { return line.gone(); });

#include <qcoro/qcorotask.h>

#include <QtCore/QFuture>
#include <memory>
#include <utility>

#include "connect/let_go.hpp"
#include "connect/openings_settled.hpp"
#include "line_answer.hpp"

namespace veltrix::appmodel {

template <class Opened, class Gone>
QCoro::Task<> let_go_once_open(QFuture<std::shared_ptr<Opened>> opening, OpeningSettled settled,
                               Gone gone) {
  std::shared_ptr<Opened> opened;
  try {
    auto answering = answer_of(opening);
    opened = co_await answering;
  } catch (...) {
    // Nothing opened, nothing to close.
  }
  if (opened)
    settle_when(settled, gone(*opened));
  else
    settled->settle();
  let_go(std::move(opened));
}

}  // namespace veltrix::appmodel
