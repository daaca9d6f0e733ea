#pragma once
// WireLogWindow: the "wire-log" window, one page of the wire log the model
// shows (the live log of the connection, the log kept when it ended, or a
// saved file): a header naming the log and the line, the tally with the
// notable-only filter, a pager when there is more than one page, the table
// of exchanges with single selection, the chosen exchange's facts and bytes,
// and a button row ("Open Log…", the source's own note or button,
// "Export…"). Every change goes through the model: paging, the filter and
// the selection (written into the model's state). While it shows, a timer
// asks the model once a second to follow a live log; on the newest page of
// a live log with nothing selected the table keeps its newest row in view.
// Shown without a log, or when the model drops the log, the window closes;
// closing it drops the model's log. GUI thread.

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/states/wire_log_state.hpp"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace veltrix::appmodel {
struct ModelServices;
class WireLogModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class WireRowsModel;

class WireLogWindow final : public QWidget {
  Q_OBJECT

 public:
  // `open_help` shows a help topic address in the help window.
  WireLogWindow(const appmodel::CoreFacts& facts, appmodel::WireLogModel& wire_log,
                const appmodel::ModelServices& services, std::function<void(const QString&)> open_help,
                QWidget* parent = nullptr);

  QTableView* table() const { return table_; }
  WireRowsModel* rows() const { return rows_; }
  // The timer that asks the model to follow the live log, and what it does
  // on each of its seconds.
  const QTimer& follow_timer() const { return follow_timer_; }
  void follow_tick();

  QSize sizeHint() const override { return {980, 760}; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* build_header();
  QWidget* build_page();
  QWidget* build_detail();
  QWidget* build_buttons();

  void log_changed();
  // The columns to the table's width at its text size.
  void fit_columns();
  void refresh();
  void refresh_header(const appmodel::WireLogState& state);
  void refresh_page(const appmodel::WireLogState& state);
  void refresh_detail(const appmodel::WireLogState& state);
  void refresh_buttons(const appmodel::WireLogState& state);
  void select_in_table(std::optional<std::uint64_t> number);
  std::optional<std::uint64_t> table_selection() const;
  void selection_picked();
  void follow();
  void ask_page(std::optional<std::uint64_t> offset);

  const appmodel::CoreFacts& core_;
  appmodel::WireLogModel& wire_log_;
  const appmodel::ModelServices& services_;
  std::function<void(const QString&)> open_help_;
  bool had_log_;
  bool selecting_ = false;
  std::string shown_id_;
  std::optional<std::uint64_t> last_number_;
  QTimer follow_timer_;

  QLabel* heading_ = nullptr;
  QLabel* line_ = nullptr;
  QLabel* since_ = nullptr;
  QWidget* ended_before_ = nullptr;  // the note of a live log whose predecessor ended
  QLabel* ended_before_text_ = nullptr;
  QLabel* ended_this_ = nullptr;     // the note of the ended log itself
  QLabel* simulated_ = nullptr;

  QWidget* loading_ = nullptr;
  QWidget* page_ = nullptr;
  QLabel* exchanges_ = nullptr;
  QLabel* unanswered_ = nullptr;
  QLabel* late_ = nullptr;
  QLabel* errors_ = nullptr;
  QCheckBox* notable_ = nullptr;
  QLabel* dropped_ = nullptr;
  QWidget* pager_ = nullptr;
  QPushButton* oldest_ = nullptr;
  QPushButton* older_ = nullptr;
  QPushButton* newer_ = nullptr;
  QPushButton* newest_ = nullptr;
  QLabel* range_ = nullptr;
  QTableView* table_ = nullptr;
  WireRowsModel* rows_ = nullptr;

  QLabel* prompt_ = nullptr;
  QWidget* detail_ = nullptr;
  QLabel* facts_ = nullptr;
  QWidget* sent_row_ = nullptr;
  QLabel* sent_bytes_ = nullptr;
  QWidget* reply_row_ = nullptr;
  QLabel* reply_bytes_ = nullptr;

  QLabel* newer_note_ = nullptr;
  QWidget* following_ = nullptr;
  QPushButton* show_connection_ = nullptr;
  QPushButton* reveal_ = nullptr;
  QPushButton* export_ = nullptr;
};

}  // namespace veltrix::ui
