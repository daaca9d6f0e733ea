// SheetFrame: heading, UID line, content and the button row.

#include "veltrix/ui/toolbox/sheet_frame.hpp"

#include <cmath>

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtGui/QHideEvent>
#include <QtGui/QShowEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if VELTRIX_UI_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "toolbox/x_reply.hpp"
#endif

#include "veltrix/ui/toolbox/body_scroll.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/first_focus.hpp"
#include "veltrix/ui/toolbox/sheet_placement.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {
namespace {

// A sheet of a set width asks the window manager for no maximise and no
// resizing by hand: openbox offers maximise to every window it may resize,
// and maximised, a sheet of a set width stood in the screen's corner. Its
// height still follows its content. On X11, before the window is mapped;
// elsewhere nothing.
void offer_no_maximise(QWidget* window) {
#if VELTRIX_UI_XCB
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* x = x11 ? x11->connection() : nullptr;
  if (!x) return;
  const xcb_atom_t hints_atom = x11::atom(x, "_MOTIF_WM_HINTS");
  if (hints_atom == XCB_ATOM_NONE) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  // The hints Qt set from the window's flags: flags, functions, decorations,
  // input mode, status. The decorations are kept, less resizing and maximise.
  std::array<std::uint32_t, 5> hints{};
  const x11::XReply<xcb_get_property_reply_t> held(
      xcb_get_property_reply(x, xcb_get_property(x, 0, id, hints_atom, hints_atom, 0, 5), nullptr));
  if (held && held->format == 32)
    std::memcpy(hints.data(), xcb_get_property_value(held.get()),
                std::min(sizeof hints, static_cast<std::size_t>(xcb_get_property_value_length(held.get()))));
  constexpr std::uint32_t kHintFunctions = 1U << 0, kHintDecorations = 1U << 1;
  constexpr std::uint32_t kFunctionMove = 1U << 2, kFunctionClose = 1U << 5;
  constexpr std::uint32_t kDecorationAll = 1U << 0, kDecorationResize = 1U << 2, kDecorationMaximise = 1U << 6;
  hints[0] |= kHintFunctions;
  hints[1] = kFunctionMove | kFunctionClose;
  if (!(hints[0] & kHintDecorations) || (hints[2] & kDecorationAll)) hints[2] = 0x7EU;  // each one named
  hints[0] |= kHintDecorations;
  hints[2] &= ~(kDecorationResize | kDecorationMaximise);
  xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, hints_atom, hints_atom, 32,
                      static_cast<std::uint32_t>(hints.size()), hints.data());
  xcb_flush(x);
#else
  (void)window;
#endif
}

// The least of the content a sheet held to the screen still shows, scrolling.
constexpr int kLeastSheetBodyHeight = 80;

// The sheet's content in a scroll area that asks for the content's whole
// height (wrapped lines counted at its width), so the sheet fits it; held to
// the screen's height, the sheet gives it less and it scrolls.
class SheetBodyScroll final : public BodyScroll {
 public:
  explicit SheetBodyScroll(QWidget* parent) : BodyScroll(QStringLiteral("sheetScroll"), parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Asked again as it comes to scroll down or stops.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
  }
  QSize sizeHint() const override {
    const QWidget* content = widget();
    if (!content) return QScrollArea::sizeHint();
    return content->sizeHint();
  }
  QSize minimumSizeHint() const override {
    const QWidget* content = widget();
    if (!content) return {};
    const QSize least = content->minimumSizeHint();
    // While it scrolls down, the scroll bar's width beside the content's
    // least (a sheet as wide as its page had hidden the page's edge and cut
    // its hint's last words under the bar at a large text).
    const int bar = verticalScrollBar()->maximum() > 0 ? verticalScrollBar()->sizeHint().width() : 0;
    return {least.width() + bar, std::min(least.height(), kLeastSheetBodyHeight)};
  }
  bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
  int heightForWidth(int width) const override {
    return widget() ? widget()->heightForWidth(width) : QScrollArea::heightForWidth(width);
  }
};

}  // namespace

SheetFrame::SheetFrame(const QString& heading, std::optional<QString> uid, QWidget* parent, std::optional<int> width)
    : QDialog(parent) {
  setWindowModality(Qt::WindowModal);
  // Whole on the screen: as tall as its content, within the room.
  fit_ = new WindowFit(this, nullptr, FitSize::Kept, [this](int room_height) { return fitted_height(room_height); });
  if (width) set_sheet_width(*width);
  // Shown before its frame was known (the window manager's answer late, no
  // window framed before it), it takes the room its frame leaves once framed.
  connect(fit_, &WindowFit::framed, this, [this] { apply_sheet_width(); });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);
  auto* title = new QLabel(heading, this);
  title->setObjectName(QStringLiteral("sheetHeading"));
  title->setTextFormat(Qt::PlainText);
  scale_font(title, ScaledFont{TextStyle::Headline});
  title->setWordWrap(true);  // a unit's long title wraps rather than being cut at the sheet's edge
  heading_row_ = new QHBoxLayout;
  heading_row_->addWidget(title, 1);
  column->addLayout(heading_row_);
  if (uid) {
    auto* line = new QLabel(*uid, this);
    line->setObjectName(QStringLiteral("sheetUid"));
    line->setTextFormat(Qt::PlainText);
    scale_font(line, ScaledFont{TextStyle::Caption, std::nullopt, true});
    use_secondary_text(line);
    column->addWidget(line);
  }
  auto* scroll = new SheetBodyScroll(this);
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("sheetBody"));
  body_ = new QVBoxLayout(content);
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(12);
  scroll->hold(content);
  column->addWidget(scroll);
  column->addStretch(1);
  buttons_ = new QHBoxLayout;
  buttons_->addStretch(1);
  running_ = new QProgressBar(this);
  running_->setObjectName(QStringLiteral("sheetRunning"));
  running_->setRange(0, 0);
  running_->setTextVisible(false);
  running_->setFixedWidth(60);
  running_->hide();
  buttons_->addWidget(running_);
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("sheetCancel"));
  cancel_->setAutoDefault(false);
  connect(cancel_, &QPushButton::clicked, this, &SheetFrame::reject);
  buttons_->addWidget(cancel_);
  column->addLayout(buttons_);
  add_close_keys(this, EscapeCloses::No);  // Escape is the dialog's own: its Cancel
}

QPushButton* SheetFrame::add_default_button(const QString& title) {
  auto* button = new QPushButton(title, this);
  button->setDefault(true);
  button->setAutoDefault(true);
  buttons_->addWidget(button);
  return button;
}

QPushButton* SheetFrame::add_button(const QString& title) {
  auto* button = new QPushButton(title, this);
  button->setAutoDefault(false);
  buttons_->addWidget(button);
  return button;
}

QPushButton* SheetFrame::add_leading_button(const QString& title) {
  auto* button = new QPushButton(title, this);
  button->setAutoDefault(false);
  buttons_->insertWidget(leading_++, button);
  return button;
}

void SheetFrame::set_help(const QString& topic, std::function<void(const QString&)> open_help) {
  auto* help = new QToolButton(this);
  help->setObjectName(QStringLiteral("sheetHelp"));
  help->setAutoRaise(true);
  follow_symbol_icon(help, QStringLiteral("questionmark.circle"), palette_role(QPalette::WindowText));
  help->setProperty("symbol", QStringLiteral("questionmark.circle"));
  help->setProperty("topic", topic);
  help->setToolTip(tr("Help"));
  help->setAccessibleName(tr("Help"));
  // A body line high, as the heading it ends grows with the text.
  scale_icon(help, 16);
  connect(help, &QToolButton::clicked, this, [topic, open_help = std::move(open_help)] {
    if (open_help) open_help(topic);
  });
  heading_row_->addWidget(help, 0, Qt::AlignTop);
}

SheetFrame::Header SheetFrame::set_symbol(const QString& symbol, PaletteColour colour,
                                          std::optional<QString> caption) {
  auto* heading = findChild<QLabel*>(QStringLiteral("sheetHeading"), Qt::FindDirectChildrenOnly);
  auto* header = new QWidget(this);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(10);
  delete heading_row_->replaceWidget(heading, header);  // the heading's old item is ours to delete
  auto* image = new SymbolImage(symbol, std::move(colour), 16, header);
  image->follow_line_of(ScaledFont{TextStyle::Title2});
  image->setObjectName(QStringLiteral("sheetSymbol"));
  image->setAccessibleName(QString());
  row->addWidget(image, 0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  heading->setParent(header);
  titles->addWidget(heading);
  QLabel* line = nullptr;
  if (caption) {
    line = new QLabel(header);
    line->setObjectName(QStringLiteral("sheetCaption"));
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    scale_font(line, ScaledFont{TextStyle::Caption});
    use_secondary_text(line);
    line->setText(*caption);
    titles->addWidget(line);
  }
  row->addLayout(titles, 1);
  return {image, line};
}

void SheetFrame::set_sheet_width(int points) {
  const bool following = width_points_.has_value();
  width_points_ = points;
  if (!following) {
    follow_text_scale(this, [this](double) { apply_sheet_width(); });
  } else {
    apply_sheet_width();
  }
}

void SheetFrame::apply_sheet_width() {
  if (!width_points_) return;
  const int wanted = fit_->width_within(side_for_text(*width_points_, text_scale_of(this)));
  if (wanted != width() || minimumWidth() != maximumWidth()) setFixedWidth(wanted);
}

void SheetFrame::focus_first() { ui::focus_first(this, first_focus_); }

void SheetFrame::showEvent(QShowEvent* event) {
  // The fit has sized it to its content within the screen before this.
  apply_sheet_width();  // within the screen it shows on
  if (width_points_ && !event->spontaneous()) offer_no_maximise(this);
  if (!event->spontaneous() && QGuiApplication::platformName() == QLatin1String("xcb")) {
    // On X11 the sheet gives no place of its own: a position Qt works out
    // here goes out as one the user chose (openbox honours it), worked out
    // over a main window the window manager may not have placed yet, which
    // opened sheets at the screen's corner with their title bar above it.
    // Unplaced, the window manager centres the sheet over its window, as it
    // does every transient dialog.
    QWidget::showEvent(event);  // QDialog's own would place it
  } else {
    QDialog::showEvent(event);
  }
  order_tab_keys();
  focus_first();
}

void SheetFrame::order_tab_keys() {
  // Qt's order is the order the widgets were made in: the frame's Cancel
  // before the body a sheet fills after, the buttons it adds after the
  // body, the help before or after either.
  const auto tab_stops = [](const QLayout* layout) {
    std::vector<QWidget*> stops;
    for (int at = 0; at < layout->count(); ++at)
      if (QWidget* widget = layout->itemAt(at)->widget(); widget && (widget->focusPolicy() & Qt::TabFocus))
        stops.push_back(widget);
    return stops;
  };
  const std::vector<QWidget*> row = tab_stops(buttons_);
  const std::vector<QWidget*> heading = tab_stops(heading_row_);
  const auto placed = [&](const QWidget* widget) {
    return std::find(row.begin(), row.end(), widget) != row.end() ||
           std::find(heading.begin(), heading.end(), widget) != heading.end();
  };
  // The body's last control in the chain, what the row comes after.
  QWidget* previous = nullptr;
  for (QWidget* at = nextInFocusChain(); at && at != this; at = at->nextInFocusChain())
    if (!placed(at) && (at->focusPolicy() & Qt::TabFocus) && isAncestorOf(at)) previous = at;
  for (const std::vector<QWidget*>* stops : {&row, &heading})
    for (QWidget* stop : *stops) {
      if (previous) setTabOrder(previous, stop);
      previous = stop;
    }
}

void SheetFrame::set_running(bool running) { running_->setVisible(running); }

bool SheetFrame::running() const { return !running_->isHidden(); }

int SheetFrame::fitted_height(int room) const {
  if (!layout()) return height();
  // The content's height at the sheet's width (wrapped lines counted), both
  // when it grows and when it shrinks, never past the screen and never
  // below what the layout needs at the least.
  const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                   : layout()->totalSizeHint().height();
  const int least = std::max(minimumHeight(), layout()->totalMinimumSize().height());
  return std::max(std::min(needed, room), least);
}

bool SheetFrame::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // Grown or shrunk with its content at once, where it stands, whole on the screen.
  if (event->type() == QEvent::LayoutRequest && layout()) fit_->fit();
  // Controls made while it shows (a step's, a row's) come in reading order too.
  if (event->type() == QEvent::LayoutRequest && isVisible()) order_tab_keys();
  return handled;
}

void SheetFrame::reject() {
  if (!cancel_->isHidden() && !cancel_->isEnabled()) return;
  QDialog::reject();
}

}  // namespace veltrix::ui
