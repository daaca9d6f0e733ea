// The compare window: a unit's reading against an earlier visit.

#include "veltrix/ui/repair/compare_window.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/records/comparison.hpp"
#include "veltrix/ui/repair/compare_texts.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace {

// Shows how a unit's reading differs from an earlier visit that the user picks. The repair model
// owns the offer; the window holds the current CompareState in shown_, listens to its signals and
// redraws from it in refresh. Picking a visit goes to the model, and the new comparison comes back
// through those signals. The window and the offer end together: when the offer goes the window
// closes, and closing the window withdraws the offer.
constexpr const char* kCompareSymbol = "clock.arrow.trianglehead.counterclockwise.rotate.90";

// One change: its severity's dot and its sentence, wrapping.
QWidget* change_row(Severity severity, const QString& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* dot = new SeverityDot(severity, row);
  layout->addWidget(dot, 0, Qt::AlignTop);
  // Pushes the dot down from the top edge, so it sits beside the first line of a sentence that
  // wraps.
  dot->setContentsMargins(0, 5, 0, 0);
  QLabel* label = plain_label(text, ScaledFont{TextStyle::Body}, row, false, true);
  label->setObjectName(QStringLiteral("compareChange"));
  layout->addWidget(label, 1);
  return row;
}

}  // namespace

CompareWindow::CompareWindow(const appmodel::CoreFacts& facts, appmodel::RepairModel& repair, QWidget* parent)
    : QWidget(parent), facts_(facts), repair_(repair) {
  setObjectName(QStringLiteral("compare"));
  setMinimumSize(520, 320);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(20, 20, 20, 20);
  root->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  // Where the symbol is not available the header simply starts with the uid.
  if (has_symbol(QString::fromLatin1(kCompareSymbol))) {
    auto* mark = new SymbolImage(QString::fromLatin1(kCompareSymbol),
                                 palette().color(QPalette::Highlight), 16, this);
    mark->follow_line_of(ScaledFont{TextStyle::Title2});
    header->addWidget(mark, 0, Qt::AlignTop);
  }
  uid_ = plain_label(QString(), ScaledFont{TextStyle::Caption, std::nullopt, true}, this, true);
  uid_->setObjectName(QStringLiteral("compareUid"));
  header->addWidget(uid_, 0, Qt::AlignTop);
  header->addStretch(1);
  // The badge has a holder with its own layout, so refresh_result can empty and refill it without
  // touching the rest of the header.
  badge_holder_ = new QWidget(this);
  badge_holder_->setObjectName(QStringLiteral("compareBadge"));
  auto* badge = new QHBoxLayout(badge_holder_);
  badge->setContentsMargins(0, 0, 0, 0);
  header->addWidget(badge_holder_, 0, Qt::AlignTop);
  root->addLayout(header);

  auto* against = new QHBoxLayout;
  against->addWidget(plain_label(tr("Against"), ScaledFont{TextStyle::Body}, this));
  picker_ = new QComboBox(this);
  picker_->setObjectName(QStringLiteral("compareAgainst"));
  // At most 420 wide beside the 13-pixel body, as much wider as the text.
  follow_text_scale(picker_, [this](double scale) { picker_->setMaximumWidth(side_for_text(420, scale)); });
  // The activated signal comes only from the user's choice, not from refresh_picker filling the
  // box, so a refresh cannot start a comparison.
  connect(picker_, &QComboBox::activated, this, [this](int index) {
    const QString path = picker_->itemData(index).toString();
    repair_.compare(path.toStdString());
    // Reads the choice back from the state, so the box shows what the model holds even if it did
    // not take the pick. The call above may also have ended the offer, hence the test.
    if (shown_) refresh_picker(*shown_);
  });
  against->addWidget(picker_, 1);
  against->addStretch(0);
  root->addLayout(against);
  unreadable_ = plain_label(QString(), ScaledFont{TextStyle::Caption}, this, true, true);
  unreadable_->setObjectName(QStringLiteral("compareUnreadable"));
  root->addWidget(unreadable_);

  waiting_ = new QProgressBar(this);
  waiting_->setObjectName(QStringLiteral("compareWaiting"));
  // An empty range makes the bar a busy indicator without a percentage.
  waiting_->setRange(0, 0);
  waiting_->setTextVisible(false);
  root->addWidget(waiting_);
  summary_ = plain_label(QString(), ScaledFont{TextStyle::Caption}, this, true, true);
  summary_->setObjectName(QStringLiteral("compareSummary"));
  root->addWidget(summary_);
  nothing_ = plain_label(tr("Nothing changed between the two reports."), ScaledFont{TextStyle::Body}, this);
  nothing_->setObjectName(QStringLiteral("compareNothing"));
  nothing_->setAlignment(Qt::AlignCenter);
  nothing_->setContentsMargins(0, 24, 0, 24);
  root->addWidget(nothing_);
  changes_area_ = new QScrollArea(this);
  changes_area_->setObjectName(QStringLiteral("compareChanges"));
  // Lets the list follow the width of the area, which the wrapping sentences need.
  changes_area_->setWidgetResizable(true);
  changes_area_->setFrameShape(QFrame::NoFrame);
  changes_area_->setMinimumHeight(120);
  changes_ = new QWidget(changes_area_);
  auto* list = new QVBoxLayout(changes_);
  list->setContentsMargins(0, 4, 0, 4);
  list->setSpacing(6);
  changes_area_->setWidget(changes_);
  root->addWidget(changes_area_, 1);
  root->addStretch(0);

  connect(&repair_, &appmodel::RepairModel::compare_offer_changed, this,
          &CompareWindow::offer_changed);
  // The signal tells only of later changes, so an offer that already exists is picked up here.
  watch(repair_.compare_offer());
  refresh();
}

// Follows the model from one offer to the next, and closes the window when there is none.
void CompareWindow::offer_changed() {
  const auto& offer = repair_.compare_offer();
  if (!offer) {
    // Must be read before watch clears shown_. It is false when closeEvent has already let go of
    // the state, which keeps this from calling close a second time.
    const bool was_shown = shown_ != nullptr;
    watch(nullptr);
    if (was_shown) close();
    return;
  }
  // The same state keeps its connections; only a different one needs new ones.
  if (offer != shown_) watch(offer);
  refresh();
}

// Moves the window from one state to another, or to none with null. The old connections go first,
// so a state no longer shown cannot trigger a refresh. On the first call the handles are still
// empty, and disconnecting them does nothing.
void CompareWindow::watch(const std::shared_ptr<appmodel::CompareState>& state) {
  disconnect(chosen_watch_);
  disconnect(comparison_watch_);
  disconnect(unreadable_watch_);
  // Sharing ownership keeps the state alive for as long as the window draws from it.
  shown_ = state;
  if (!state) return;
  chosen_watch_ = connect(state.get(), &appmodel::CompareState::chosen_changed, this, &CompareWindow::refresh);
  comparison_watch_ =
      connect(state.get(), &appmodel::CompareState::comparison_changed, this, &CompareWindow::refresh);
  unreadable_watch_ =
      connect(state.get(), &appmodel::CompareState::unreadable_changed, this, &CompareWindow::refresh);
}

// Redraws everything from shown_. Without a state only the plain title is set, and the other
// widgets keep what they had.
void CompareWindow::refresh() {
  setWindowTitle(shown_ ? tr("Compare — %1").arg(QString::fromStdString(shown_->title())) : tr("Compare"));
  if (!shown_) return;
  uid_->setText(QString::fromStdString(shown_->uid()));
  const int unreadable = static_cast<int>(shown_->unreadable());
  // The text is set even for a count of 0, but the label is then hidden. One unreadable report has
  // its own sentence, and larger counts are filled into the other.
  unreadable_->setVisible(unreadable > 0);
  unreadable_->setText(unreadable == 1 ? tr("Some of this unit's history could not be read: one earlier "
                                            "report in its folder cannot be offered here.")
                                         : tr("Some of this unit's history could not be read: %1 earlier "
                                              "reports in its folder cannot be offered here.")
                                               .arg(unreadable));
  refresh_picker(*shown_);
  refresh_result(*shown_);
}

// Rebuilds the list of visits. Each entry carries its path as item data, which the activated
// handler passes to the model and the selection below searches for.
void CompareWindow::refresh_picker(const appmodel::CompareState& state) {
  // Clearing and filling move the current index several times, and the blocker keeps those steps
  // from being signalled.
  const QSignalBlocker quiet(picker_);
  picker_->clear();
  for (const auto& candidate : state.candidates())
    picker_->addItem(compare_visit_label(candidate.snapshot), QString::fromStdString(candidate.path.string()));
  // If the chosen path is not among the candidates, findData gives -1 and the box shows no
  // selection.
  picker_->setCurrentIndex(picker_->findData(QString::fromStdString(state.chosen().path.string())));
}

// Shows one of three states: the busy bar while there is no comparison, the "nothing changed" line
// for an empty one, or the list of changes. The summary and badge accompany the last two.
void CompareWindow::refresh_result(const appmodel::CompareState& state) {
  // Both layouts are emptied before the early return, so an earlier result does not stay on screen
  // while a new one is awaited.
  clear_layout(badge_holder_->layout());
  clear_layout(changes_->layout());
  const auto& comparison = state.comparison();
  waiting_->setVisible(!comparison);
  summary_->setVisible(comparison.has_value());
  nothing_->setVisible(comparison && comparison->changes.empty());
  changes_area_->setVisible(comparison && !comparison->changes.empty());
  if (!comparison) return;
  badge_holder_->layout()->addWidget(new SeverityBadge(comparison->worst, badge_holder_));
  summary_->setText(compare_summary(*comparison));
  const client::TemperatureUnit unit = facts_.temperature_unit();
  // The cast relies on the constructor having given changes_ a QVBoxLayout; another layout type
  // there would make it invalid.
  auto* list = static_cast<QVBoxLayout*>(changes_->layout());
  for (const auto& change : comparison->changes) {
    const QString text = QString::fromStdString(
        unit.text(client::message(change), change.text, client::status_entry(change.difference)));
    list->addWidget(change_row(change.severity, text, changes_));
  }
  // Keeps a short list at the top of the area. It belongs to the emptied layout, so it is added
  // again with each fill.
  list->addStretch(1);
}

void CompareWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
  // A window shown without an offer has nothing to compare. It closes from the event loop, once
  // showing is done, and tests again because an offer may have arrived meanwhile.
  if (!repair_.compare_offer())
    QTimer::singleShot(0, this, [this] {
      if (!repair_.compare_offer()) close();
    });
}

// Lets go of the state before telling the model. If withdrawing the offer brings offer_changed
// back in here, it finds shown_ empty and does not close the window again.
void CompareWindow::closeEvent(QCloseEvent* event) {
  watch(nullptr);
  if (repair_.compare_offer()) repair_.close_compare_window();
  QWidget::closeEvent(event);
}

}  // namespace veltrix::ui
