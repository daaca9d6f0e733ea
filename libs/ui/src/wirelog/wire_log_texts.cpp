// The wire-log window's words and page arithmetic.

#include "veltrix/ui/wirelog/wire_log_texts.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include "veltrix/client/tasks/wire_view.hpp"

namespace veltrix::ui {
namespace {

using Source = appmodel::WireLogState::Source;

// Free functions have no tr() of their own, so the translation context is named here.
QString wire_log_texts_tr(const char* text) {
  return QCoreApplication::translate("WireLog", text);
}

}  // namespace

QString wire_log_title(const std::optional<appmodel::WireLogState>& state) {
  if (!state) return wire_log_texts_tr("Wire Log");
  // A missing path is read as an empty one, which leaves the file's name empty.
  if (state->source == Source::File)
    return wire_log_texts_tr("Wire Log — %1")
        .arg(QFileInfo(QString::fromStdString(state->path.value_or(std::string()))).fileName());
  // A connection whose universe is not known has no number to show, so it gets the plain title.
  if (state->source == Source::Ended || !state->universe) return wire_log_texts_tr("Wire Log");
  return wire_log_texts_tr("Wire Log — Universe %1").arg(*state->universe);
}

QString wire_log_heading(Source source) {
  switch (source) {
    case Source::Connection:
      return wire_log_texts_tr("This Connection");
    case Source::Ended:
      return wire_log_texts_tr("The Connection That Ended");
    case Source::File:
      break;
  }
  // Reached by File, and the return for a value outside the switch.
  return wire_log_texts_tr("A Saved Log");
}

QString wire_log_line_text(const appmodel::UniverseLine& line) {
  const QString port = QString::fromStdString(line.port_address);
  if (!line.node) return wire_log_texts_tr("Universe %1 (%2)").arg(line.universe).arg(port);
  // One call fills %2 and %3 in a single pass; with chained calls a "%3" inside the port's text
  // would be replaced by the node.
  return wire_log_texts_tr("Universe %1 (%2) on %3")
      .arg(line.universe)
      .arg(port, QString::fromStdString(*line.node));
}

bool wire_pager_shown(const state::wire::WireView& view) {
  return client::has_older(view) || client::has_newer(view);
}

QString wire_range_text(const state::wire::WireView& view, bool notable_only) {
  // Offsets count from 0, the shown rows from 1: offset 200 with 50 rows reads 201–250.
  const QString first = QString::number(view.offset + 1);
  const QString last = QString::number(view.offset + view.rows.size());
  const QString matched = QString::number(view.matched);
  return (notable_only ? wire_log_texts_tr("Rows %1–%2 of the %3 worth a look")
                       : wire_log_texts_tr("Rows %1–%2 of %3"))
      .arg(first, last, matched);
}

// The offset is unsigned, so a subtraction below 0 would wrap to a huge number; within the first
// page's length it stops at 0.
std::uint64_t wire_older_offset(std::uint64_t offset) { return offset > kWirePageRows ? offset - kWirePageRows : 0; }

// The row after this page's last: offset 200 with 50 rows gives 250.
std::uint64_t wire_newer_offset(const state::wire::WireView& view) { return view.offset + view.rows.size(); }

// A changed filter starts a saved log at its first row; other logs are asked with no offset, as
// the Newest button does.
std::optional<std::uint64_t> wire_filter_offset(Source source) {
  if (source == Source::File) return 0;
  return std::nullopt;
}

}  // namespace veltrix::ui
