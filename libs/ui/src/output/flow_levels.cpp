// FlowLevels: the grid of level buttons and its marks.

#include "veltrix/ui/output/flow_levels.hpp"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStylePainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

// The strip shows five rows at most, and scrolls past them.
constexpr int kMostRows = 5;

// The room above and below a button's title, and between two rows, in
// sixteenths of the title's line.
constexpr int kRoomSixteenths = 5;
constexpr int kSpacingSixteenths = 6;

int sixteenths(int line, int parts) { return static_cast<int>(std::lround(line * parts / 16.0)); }

// A level's button, its symbol and title at its leading edge rather than
// centred. Drawn so by the style itself: a style sheet's "text-align"
// would keep the button in the palette it had when polished, light on the
// dark look taken on while the walk is open.
class LeadingButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // The style centres the label in the rect it is given: given the
    // label's own width at the leading edge, it stands there.
    QStyleOptionButton label = option;
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int gap = fontMetrics().horizontalAdvance(QLatin1Char(' '));
    int width = fontMetrics().horizontalAdvance(text()) + 2 * gap;
    if (!icon().isNull()) width += iconSize().width() + gap;
    label.rect = QStyle::alignedRect(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                     QSize(std::min(width, contents.width()), contents.height()), contents);
    painter.drawControl(QStyle::CE_PushButtonLabel, label);
  }
};

}  // namespace

FlowLevels::FlowLevels(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("flowLevels"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Tab stops at its buttons, each scrolled into sight, never at the box round them.
  setFocusPolicy(Qt::NoFocus);
  setFixedHeight(0);
  // The buttons and their rows follow the window's text size.
  follow_text_scale(this, [this](double) {
    if (levels_.empty()) return;
    rebuild();
    mark();
  });
}

bool FlowLevels::named(const std::vector<tasks::walk::WalkLevel>& levels) {
  std::set<std::optional<std::string>> meanings;
  for (const auto& level : levels) meanings.insert(level.meaning);
  return meanings.size() >= 2;
}

int FlowLevels::columns(const std::vector<tasks::walk::WalkLevel>& levels) {
  return named(levels) ? 2 : 4;
}

int FlowLevels::button_height(const QFont& font) {
  const int line = QFontMetrics(font).height();
  return line + 2 * sixteenths(line, kRoomSixteenths);
}

int FlowLevels::row_spacing(const QFont& font) { return sixteenths(QFontMetrics(font).height(), kSpacingSixteenths); }

int FlowLevels::strip_height(int count, int columns, const QFont& font) {
  if (count <= 0 || columns <= 0) return 0;
  const int rows = (count + columns - 1) / columns;
  return std::min(kMostRows, rows) * (button_height(font) + row_spacing(font));
}

QString FlowLevels::title(const tasks::walk::WalkLevel& level, bool named) {
  const QString value = QString::number(level.value);
  if (!named || !level.meaning) return value;
  // Put together as they are, not a localized format.
  return value + QStringLiteral(" · ") + QString::fromStdString(*level.meaning);
}

QString FlowLevels::symbol(std::size_t index, std::size_t current, const std::vector<std::size_t>& shown) {
  if (index == current) return QStringLiteral("lightbulb.fill");
  if (std::find(shown.begin(), shown.end(), index) != shown.end()) return QStringLiteral("checkmark");
  return QStringLiteral("circle.dotted");
}

void FlowLevels::set_levels(const std::vector<tasks::walk::WalkLevel>& levels, std::size_t current,
                            const std::vector<std::size_t>& shown) {
  const bool changed = levels != levels_;
  levels_ = levels;
  current_ = current;
  shown_ = shown;
  if (changed) rebuild();
  mark();
}

void FlowLevels::rebuild() {
  // The old buttons may be the ones whose press led here: they go later
  // (a scroll area deletes a replaced widget at once).
  if (QWidget* old = takeWidget()) old->deleteLater();
  buttons_.clear();
  auto* host = new QWidget;
  host->setObjectName(QStringLiteral("flowLevelsGrid"));
  auto* grid = new QGridLayout(host);
  grid->setContentsMargins(0, 0, 0, 0);
  const bool with_meanings = named(levels_);
  const int across = columns(levels_);
  const double scale = text_scale_of(this);
  // Each row as tall as a line of its titles, in the font in use.
  const QFont font = ScaledFont{TextStyle::Body}.font(scale);
  grid->setVerticalSpacing(row_spacing(font));
  for (int column = 0; column < across; ++column) {
    grid->setColumnStretch(column, 1);
    grid->setColumnMinimumWidth(column, 10);
  }
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    auto* button = new LeadingButton(title(levels_[i], with_meanings), host);
    button->setObjectName(QStringLiteral("flowLevel"));
    button->setProperty("level", static_cast<int>(i));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    button->setMinimumWidth(10);
    button->setFixedHeight(button_height(font));
    button->setFont(font);
    const int side = static_cast<int>(std::lround(16 * text_ratio(scale)));  // its symbol as much larger as its text
    button->setIconSize(QSize(side, side));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setToolTip(levels_[i].meaning ? QString::fromStdString(*levels_[i].meaning) : QString());
    connect(button, &QPushButton::clicked, this, [this, i] {
      Q_EMIT picked(static_cast<int>(i));
      mark();  // a press never unlights the level up: only new inputs move it
    });
    const int at = static_cast<int>(i);
    grid->addWidget(button, at / across, at % across);  // filling its cell, title leading
    buttons_ << button;
  }
  setWidget(host);
  setFixedHeight(strip_height(static_cast<int>(levels_.size()), across, font));
}

void FlowLevels::mark() {
  for (int i = 0; i < buttons_.size(); ++i) {
    QPushButton* button = buttons_[i];
    const auto index = static_cast<std::size_t>(i);
    const QString name = symbol(index, current_, shown_);
    button->setProperty("symbol", name);
    follow_symbol_icon(button, name, palette_role(QPalette::ButtonText));
    const bool up = index == current_;
    // The level up is the prominent, selected one.
    button->setCheckable(up);
    button->setChecked(up);
    button->setAccessibleDescription(up ? QString()
                                        : (name == QStringLiteral("checkmark") ? tr("Shown") : tr("Not shown yet")));
  }
}

}  // namespace veltrix::ui
