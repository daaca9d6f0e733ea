// DmxHoldBanner: the held output's strip above the unit's report or monitor.

#include "veltrix/ui/output/dmx_hold_banner.hpp"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/ui/output/dmx_rules.hpp"
#include "veltrix/ui/toolbox/banner_row.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace {

// Orange at 12 % in a rounded rectangle of 8.
class HoldStrip final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // The colour is taken from the palette at each paint, so a changed palette shows at the next
  // one. With the low alpha the background still shows through.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground = system_orange(palette());
    ground.setAlphaF(0.12F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }
};

}  // namespace

// Builds the strip once and hands its filling to refresh(), which also decides whether the banner
// shows at all. Both model references are kept, so the models must outlive the banner.
DmxHoldBanner::DmxHoldBanner(const appmodel::CoreFacts& facts, appmodel::OutputModel& output, QWidget* parent)
    : QWidget(parent), facts_(facts), output_(output) {
  setObjectName(QStringLiteral("dmxHoldBanner"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* margin = new QVBoxLayout;
  margin->setContentsMargins(8, 8, 8, 8);
  strip_ = new HoldStrip(this);
  margin->addWidget(strip_);
  column->addLayout(margin);
  column->addWidget(divider(this));

  auto* row = new BannerRow(strip_, 12);
  row->setContentsMargins(10, 10, 10, 10);
  row->set_beside_alignment(Qt::AlignTop);
  auto* mark = new SymbolImage(QStringLiteral("light.beacon.max.fill"), severity_mark(SeverityColour::CautionMark), 16,
                               strip_);
  // An empty name, as the mark is decoration and the summary beside it carries the meaning.
  mark->setAccessibleName(QString());
  row->set_mark(mark);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  summary_ = plain_label(QString(), ScaledFont{TextStyle::Callout}, strip_, false, true);
  summary_->setObjectName(QStringLiteral("dmxHoldSummary"));
  levels_ = plain_label(QString(), ScaledFont{TextStyle::Caption, std::nullopt, true}, strip_, true,
                        true);
  levels_->setObjectName(QStringLiteral("dmxHoldLevels"));
  notes_ = new QVBoxLayout;
  notes_->setSpacing(4);
  texts->addWidget(summary_);
  texts->addWidget(levels_);
  texts->addLayout(notes_);
  row->set_text(texts, summary_);
  adjust_ = new QPushButton(tr("Adjust…"), strip_);
  adjust_->setObjectName(QStringLiteral("dmxHoldAdjust"));
  release_ = new QPushButton(tr("Release"), strip_);
  release_->setObjectName(QStringLiteral("dmxHoldRelease"));
  row->add_button(adjust_);
  row->add_button(release_);
  // The hold is looked up at the click, not when the button is made, so the unit passed on is the
  // one held now. Without a hold or without a fixture in it, the click does nothing.
  connect(adjust_, &QPushButton::clicked, this, [this] {
    if (output_.dmx_hold() && output_.dmx_hold()->fixture)
      output_.send_dmx(output_.dmx_hold()->fixture->to_string());
  });
  connect(release_, &QPushButton::clicked, this, [this] { output_.release_dmx(); });

  // Both signals change what the strip says: the hold gives the summary, levels and notes, and the
  // resting values go into the levels' text.
  for (auto signal :
       {&appmodel::OutputModel::dmx_hold_changed, &appmodel::OutputModel::dmx_resting_changed})
    connect(&output_, signal, this, &DmxHoldBanner::refresh);
  // The fixtures matter only to Adjust, which comes and goes with the held unit's place in their
  // list.
  connect(&facts_, &appmodel::CoreFacts::fixtures_changed, this, &DmxHoldBanner::refresh);
  refresh();
}

// Read from the layout at each call, so it matches the last refresh(). The labels are deleted when
// the notes are next rebuilt, so the pointers should not be kept.
QList<QLabel*> DmxHoldBanner::notes() const {
  QList<QLabel*> out;
  for (int i = 0; i < notes_->count(); ++i)
    if (auto* label = qobject_cast<QLabel*>(notes_->itemAt(i)->widget())) out << label;
  return out;
}

// Without a hold the banner hides and returns at once; its old texts stay in place unseen until
// the next hold replaces them.
void DmxHoldBanner::refresh() {
  const auto& hold = output_.dmx_hold();
  setVisible(hold.has_value());
  if (!hold) return;
  summary_->setText(QString::fromStdString(hold->summary.text()));
  levels_->setVisible(!hold->channels.empty());
  levels_->setText(held_levels_text(hold->channels, output_.dmx_resting()));
  // The notes vary in number, so the old labels are cleared first; otherwise each refresh would
  // add the same notes again.
  clear_layout(notes_);
  for (const auto& note : hold->notes) {
    QLabel* line = plain_label(QString::fromStdString(note.text()), ScaledFont{TextStyle::Caption},
                               strip_, true, true);
    line->setObjectName(QStringLiteral("dmxHoldNote"));
    notes_->addWidget(line);
  }
  const auto& fixtures = facts_.fixtures();
  // Adjust shows only when the hold names a fixture whose uid is among the listed units. The test
  // for a fixture comes first, so the comparison never reads an empty one.
  const bool listed = hold->fixture && std::any_of(fixtures.begin(), fixtures.end(),
                                                   [&](const appmodel::Fixture& unit) {
                                                     return unit.uid == hold->fixture->to_string();
                                                   });
  adjust_->setVisible(listed);
}

}  // namespace veltrix::ui
