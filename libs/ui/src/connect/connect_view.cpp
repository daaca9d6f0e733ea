// ConnectView: the kind picker, the port list, the universe list and the buttons.

#include "veltrix/ui/connect/connect_view.hpp"

#include <QtCore/QFutureWatcher>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTreeWidgetItemIterator>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "veltrix/appmodel/connect/connect_dialog_calls.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/ui/toolbox/disclosure_tree.hpp"
#include "veltrix/ui/toolbox/body_scroll.hpp"
#include "veltrix/ui/toolbox/script_environment.hpp"
#include "veltrix/ui/toolbox/empty_state.hpp"
#include "veltrix/ui/toolbox/first_focus.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/item_look.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/tinted_ground.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {
namespace {

// Builds the dialog that starts a connection, to a widget on a serial port or to a rig over
// Art-Net, and keeps its controls in step with its state. The first show restores the stored kind
// and starts the port listing and, for Art-Net, a poll. Both run as futures; an answer replaces
// the stored ports or universes, rebuilds that list and calls refresh(), which derives texts,
// visibility and enabled buttons from the state. Ticks, typed text and a chosen port end in
// refresh() too. Connecting is handed to the model, whose errors come back by signal.
constexpr int kDialogWidth = 520;
// The help and refresh symbols' side at actual size, a body line high.
constexpr int kSymbolSide = 16;

// The least of the dialog's middle that a low screen still shows, scrolling.
constexpr int kLeastMiddleHeight = 120;

// The dialog's middle (the explanation, the list and the library's check)
// in a scroll area that asks for its content's whole height at its width,
// so the dialog fits it; held to a low screen (a large text on a 720-high
// one), the dialog gives it less and it scrolls, its title and buttons in view.
class MiddleScroll final : public BodyScroll {
 public:
  explicit MiddleScroll(QWidget* parent) : BodyScroll(QStringLiteral("connectScroll"), parent) {}
  QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
  QSize minimumSizeHint() const override {
    // Until the area has its content there is nothing to measure.
    if (!widget()) return {};
    const QSize least = widget()->minimumSizeHint();
    // Only the height may shrink: a content minimum of 300 is cut to 120 and the rest scrolls,
    // while one of 80 stays 80. The width is passed on whole.
    return {least.width(), std::min(least.height(), kLeastMiddleHeight)};
  }
  // Wrapped labels grow taller as the dialog gets narrower, so the content's height for a given
  // width is passed on to the dialog's layout. Without it the layout would go by sizeHint(),
  // whatever the width really is.
  bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
  int heightForWidth(int width) const override {
    return widget() ? widget()->heightForWidth(width) : QScrollArea::heightForWidth(width);
  }
};

}  // namespace

namespace {

// Holds the port's name on its list item. The group row for the other ports carries no such value,
// which is how the selection handler tells it from a port.
constexpr int kNameRole = Qt::UserRole + 1;

// Plain text is forced because a QLabel otherwise guesses the format, and a port name, node text
// or error message holding something like "<b>" would be drawn as markup.
QLabel* plain_label(const QString& text, QWidget* parent, const QString& name = {}) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  if (!name.isEmpty()) label->setObjectName(name);
  return label;
}

QLabel* caption(const QString& text, QWidget* parent, bool wrap = false) {
  QLabel* label = plain_label(text, parent);
  scale_font(label, ScaledFont{TextStyle::Caption});
  use_secondary_text(label);
  label->setWordWrap(wrap);
  return label;
}

// A port's mark: the accent for a likely widget, quiet for another port, and
// the selection's own text colour on a selected row, where the accent would
// vanish into the selection.
QColor mark_colour(const QPalette& palette, bool likely, bool selected) {
  if (selected) return palette.color(QPalette::HighlightedText);
  return likely ? palette.color(QPalette::Highlight) : secondary_text(palette);
}

// The mark's colour in the look in use, followed as the desktop changes it.
PaletteColour port_mark_colour(bool likely, bool selected) {
  return [likely, selected](const QPalette& palette) { return mark_colour(palette, likely, selected); };
}

// Every port row's mark drawn for its row's selection.
void recolour_marks(QTreeWidget* list) {
  // The walk takes in the ports nested under the group row as well. The group row itself has no
  // item widget, so it is passed over.
  for (QTreeWidgetItemIterator it(list); *it; ++it) {
    QWidget* row = list->itemWidget(*it, 0);
    auto* mark = row ? row->findChild<SymbolImage*>(QStringLiteral("portMark")) : nullptr;
    if (!mark) continue;
    mark->set_symbol(mark->symbol(), port_mark_colour(mark->property("likely").toBool(), (*it)->isSelected()));
  }
}

// One port: its symbol, its display name over its device path, "likely widget".
QWidget* port_row(const session::PortInfo& port, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("portRow"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(4, 3, 8, 3);
  line->setSpacing(8);
  auto* mark = new SymbolImage(
      port.likely_widget ? QStringLiteral("cable.connector.horizontal") : QStringLiteral("circle.dotted"),
      port_mark_colour(port.likely_widget, false), 16, row);
  mark->setObjectName(QStringLiteral("portMark"));
  // Kept on the mark because recolour_marks() later has just the widgets to go by, not the
  // PortInfo. The mark starts in its unselected colour and is redrawn when the selection changes.
  mark->setProperty("likely", port.likely_widget);
  mark->setAccessibleName(port.likely_widget ? ConnectView::tr("Looks like a DMX widget")
                                             : ConnectView::tr("Another serial port"));
  line->addWidget(mark);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  QLabel* name = plain_label(QString::fromStdString(port.display_name), row, QStringLiteral("portName"));
  scale_font(name, ScaledFont{TextStyle::Body});
  texts->addWidget(name);
  // A port the system names by its path alone (a built-in serial port) is
  // named once: its path under the same path says nothing more.
  if (port.name != port.display_name) {
    QLabel* path = caption(QString::fromStdString(port.name), row);
    path->setObjectName(QStringLiteral("portPath"));
    scale_font(path, ScaledFont{TextStyle::Caption, std::nullopt, true});
    texts->addWidget(path);
  }
  line->addLayout(texts, 1);
  if (port.likely_widget) line->addWidget(caption(ConnectView::tr("likely widget"), row));
  return row;
}

}  // namespace

// The port source holds a reference to the model, so the model has to outlive the returned Sources
// and the dialog that keeps it.
ConnectView::Sources ConnectView::Sources::of(appmodel::ConnectModel& connect) {
  return {[&connect] { return appmodel::list_ports(connect); }, &appmodel::poll_artnet};
}

// Delegates with the model's own port listing and the Art-Net poll; the other constructor takes
// any pair of sources, and the rest of the dialog doesn't know which it was given.
ConnectView::ConnectView(const appmodel::CoreFacts& facts, appmodel::ConnectModel& connect_model,
                         appmodel::LibraryModel& library_model, std::function<void(const QString&)> open_help,
                         QWidget* parent)
    : ConnectView(facts, connect_model, library_model, Sources::of(connect_model), std::move(open_help), parent) {}

// Builds both parts at once, so switching the kind only shows and hides widgets. Initial values
// are set before their change signals are connected: otherwise a handler could run refresh() while
// later widgets don't exist yet, or write a value just read from a model back to it.
ConnectView::ConnectView(const appmodel::CoreFacts& facts, appmodel::ConnectModel& connect_model,
                         appmodel::LibraryModel& library_model, Sources sources,
                         std::function<void(const QString&)> open_help, QWidget* parent)
    : QDialog(parent),
      facts_(facts),
      connect_model_(connect_model),
      library_(library_model),
      sources_(std::move(sources)),
      open_help_(std::move(open_help)),
      simulated_poll_(script_variable("VELTRIX_AUTO_CONNECT") == QStringLiteral("artnet")) {
  setObjectName(QStringLiteral("connectSheet"));
  setWindowTitle(tr("Connect to a DMX interface"));
  add_close_keys(this, EscapeCloses::No);  // Escape is the dialog's own
  WindowFit* fit = keep_on_screen(this, nullptr, FitSize::Content);
  // 520 wide beside the 13-pixel body at actual size, wider with the text
  // (the text size and the desktop's font) so that nothing in it is cut,
  // within the screen.
  follow_text_scale(this, [this, fit](double scale) { setFixedWidth(fit->width_within(side_for_text(kDialogWidth, scale))); });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);

  auto* title_row = new QHBoxLayout;
  QLabel* title = plain_label(tr("Connect to a DMX interface"), this, QStringLiteral("connectTitle"));
  scale_font(title, ScaledFont{TextStyle::Title2, QFont::DemiBold});
  title_row->addWidget(title);
  title_row->addStretch(1);
  help_ = new QToolButton(this);
  help_->setObjectName(QStringLiteral("connectHelp"));
  follow_symbol_icon(help_, QStringLiteral("questionmark.circle"), palette_role(QPalette::WindowText));
  help_->setAutoRaise(true);
  scale_icon(help_, kSymbolSide);
  help_->setToolTip(tr("Help"));
  // The topic is read at the click and not captured, because refresh() changes it with the kind
  // and the error.
  connect(help_, &QToolButton::clicked, this, [this] {
    if (open_help_) open_help_(help_->property("topic").toString());
  });
  title_row->addWidget(help_);
  column->addLayout(title_row);

  auto* picker = new QWidget(this);
  picker->setObjectName(QStringLiteral("kindPicker"));
  picker->setAccessibleName(tr("Interface"));
  // At most 300 wide beside the 13-pixel body, as much wider as the text.
  follow_text_scale(picker, [picker](double scale) { picker->setMaximumWidth(side_for_text(300, scale)); });
  auto* segments = new QHBoxLayout(picker);
  segments->setContentsMargins(0, 0, 0, 0);
  segments->setSpacing(0);
  kinds_ = new QButtonGroup(this);
  kinds_->setExclusive(true);
  for (ConnectKind kind : kConnectKinds) {
    auto* segment = new QPushButton(picker_label(kind), picker);
    segment->setObjectName(kind == ConnectKind::Widget ? QStringLiteral("kindWidget") : QStringLiteral("kindArtnet"));
    segment->setCheckable(true);
    // Push buttons in a QDialog are auto-default, so a focused segment would take Return for
    // itself. Switched off, Return goes on to Connect and Space still presses the segment.
    segment->setAutoDefault(false);
    kinds_->addButton(segment, static_cast<int>(kind));
    segments->addWidget(segment, 1);
  }
  kinds_->button(static_cast<int>(kind_))->setChecked(true);
  // idClicked comes from the user's clicks and not from setChecked(), so refresh() can correct the
  // checked segment without coming back into set_kind().
  connect(kinds_, &QButtonGroup::idClicked, this, [this](int id) { set_kind(static_cast<ConnectKind>(id)); });
  column->addWidget(picker);

  auto* middle_scroll = new MiddleScroll(this);
  auto* middle_content = new QWidget(middle_scroll);
  middle_content->setObjectName(QStringLiteral("connectMiddle"));
  auto* middle = new QVBoxLayout(middle_content);
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(12);

  // Made with the dialog as parent; adding it to the middle's layout moves it under the scrolled
  // content, as happens with the other widgets added there.
  explanation_ = plain_label({}, this, QStringLiteral("connectExplanation"));
  explanation_->setWordWrap(true);
  use_secondary_text(explanation_);
  middle->addWidget(explanation_);

  error_box_ = new QFrame(this);
  error_box_->setObjectName(QStringLiteral("connectError"));
  // The system's orange of the look in use, also when the desktop changes it.
  tint_ground(error_box_, {PaletteColour(system_orange), 0.10, 0.4});
  auto* error_line = new QHBoxLayout(error_box_);
  error_line->setContentsMargins(10, 10, 10, 10);
  error_line->setSpacing(8);
  error_line->addWidget(new SymbolImage(QStringLiteral("exclamationmark.triangle.fill"),
                                        severity_mark(SeverityColour::CautionMark), 16, error_box_),
                        0, Qt::AlignTop);
  error_text_ = plain_label({}, error_box_, QStringLiteral("connectErrorText"));
  error_text_->setWordWrap(true);
  error_line->addWidget(error_text_, 1);
  middle->addWidget(error_box_);

  part_ = new QStackedWidget(this);
  // The port list, with its panel over it while no port is listed.
  auto* ports = new QWidget(part_);
  auto* ports_grid = new QGridLayout(ports);
  ports_grid->setContentsMargins(0, 0, 0, 0);
  port_list_ = new DisclosureTree(14, ports);
  port_list_->setObjectName(QStringLiteral("portList"));
  port_list_->setHeaderHidden(true);
  port_list_->setMinimumHeight(180);
  port_list_->setSelectionMode(QAbstractItemView::SingleSelection);
  ports_grid->addWidget(port_list_, 0, 0);
  no_ports_ = new EmptyState(QStringLiteral("cable.connector.slash"), {}, {}, ports);
  no_ports_->setObjectName(QStringLiteral("noPorts"));
  ports_grid->addWidget(no_ports_, 0, 0);
  part_->addWidget(ports);
  // Runs for the user's choices and also while fill_ports() rebuilds the list. An empty selection,
  // or one without a port name, leaves the chosen port as it was.
  connect(port_list_, &QTreeWidget::itemSelectionChanged, this, [this] {
    // Stands before the filling_ check on purpose: when fill_ports() selects the remembered port
    // again, its new row still needs the selected colour, though the rest of the handler is
    // skipped.
    recolour_marks(port_list_);
    if (filling_) return;
    const auto selected = port_list_->selectedItems();
    if (!selected.isEmpty() && selected.front()->data(0, kNameRole).isValid())
      selected_port_ = selected.front()->data(0, kNameRole).toString().toStdString();
    refresh();
  });
  // Only the user's own opening or closing is remembered. fill_ports() expands the group itself,
  // and that must not count as a choice.
  connect(port_list_, &QTreeWidget::itemExpanded, this, [this] {
    if (!filling_) show_other_ports_ = true;
  });
  connect(port_list_, &QTreeWidget::itemCollapsed, this, [this] {
    if (!filling_) show_other_ports_ = false;
  });

  // The universe part: the address, the list of node ports, other universes.
  auto* universes = new QWidget(part_);
  auto* stack = new QVBoxLayout(universes);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(8);
  address_ = new QLineEdit(universes);
  address_->setObjectName(QStringLiteral("nodeAddress"));
  address_->setAccessibleName(tr("Node or broadcast address"));
  address_->setPlaceholderText(tr("Every network (leave empty)"));
  address_->setText(QString::fromStdString(connect_model_.artnet_address()));
  address_->installEventFilter(this);
  // Connected after the stored address was put in, so loading it neither writes it back nor calls
  // refresh() before the buttons exist. From here on each edit is stored at once, whether or not a
  // connection follows.
  connect(address_, &QLineEdit::textChanged, this, [this](const QString& text) {
    connect_model_.set_artnet_address(text.toStdString());
    refresh();
  });
  connect(address_, &QLineEdit::returnPressed, this, &ConnectView::poll);
  stack->addWidget(address_);
  auto* list_cell = new QWidget(universes);
  auto* list_grid = new QGridLayout(list_cell);
  list_grid->setContentsMargins(0, 0, 0, 0);
  universe_list_ = new QListWidget(list_cell);
  universe_list_->setObjectName(QStringLiteral("universeList"));
  universe_list_->setMinimumHeight(180);
  universe_list_->setSelectionMode(QAbstractItemView::NoSelection);
  // Nothing in it is chosen as a row: Tab goes to each row's tick, never to
  // the list itself, where it would stand unseen.
  universe_list_->setFocusPolicy(Qt::NoFocus);
  list_grid->addWidget(universe_list_, 0, 0);
  asking_ = new QWidget(list_cell);
  asking_->setObjectName(QStringLiteral("askingNetwork"));
  auto* asking_column = new QVBoxLayout(asking_);
  asking_column->addStretch(1);
  auto* spinner = new QProgressBar(asking_);
  // Equal ends make Qt draw a busy bar with no percentage, as the poll reports no progress.
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedWidth(120);
  asking_column->addWidget(spinner, 0, Qt::AlignHCenter);
  asking_column->addWidget(plain_label(tr("Asking the network…"), asking_), 0, Qt::AlignHCenter);
  asking_column->addStretch(1);
  // The list, this panel and the one for no nodes share a single grid cell. refresh() shows at
  // most one of the two panels, since one needs polling_ set and the other needs it clear.
  list_grid->addWidget(asking_, 0, 0);
  no_nodes_ = new EmptyState(QStringLiteral("network.slash"), {}, {}, list_cell);
  no_nodes_->setObjectName(QStringLiteral("noNodes"));
  list_grid->addWidget(no_nodes_, 0, 0);
  stack->addWidget(list_cell);
  auto* others_row = new QHBoxLayout;
  others_row->setSpacing(8);
  others_row->addWidget(plain_label(tr("Other universes"), universes), 0, Qt::AlignTop);
  others_ = new QLineEdit(universes);
  others_->setObjectName(QStringLiteral("otherUniverses"));
  others_->setAccessibleName(tr("Other universes"));
  others_->setPlaceholderText(tr("e.g. 5, 6"));
  // Wide enough for a few numbers and scaled with the text like the dialog itself.
  follow_text_scale(others_, [this](double scale) { others_->setFixedWidth(side_for_text(100, scale)); });
  // Each edit is parsed again by refresh(), so Connect can become available as soon as one whole
  // number has been typed.
  connect(others_, &QLineEdit::textChanged, this, &ConnectView::refresh);
  others_row->addWidget(others_, 0, Qt::AlignTop);
  QLabel* others_note = caption(tr("Asked of the node above when the poll found none for them."), universes, true);
  others_row->addWidget(others_note, 1, Qt::AlignTop);
  stack->addLayout(others_row);
  part_->addWidget(universes);
  middle->addWidget(part_);

  check_library_ = new QCheckBox(tr("Check for PID library updates when connecting"), this);
  check_library_->setObjectName(QStringLiteral("checkPidLibrary"));
  // Ticked before the signal is connected, so showing the stored setting doesn't store it again.
  check_library_->setChecked(library_.checks_pid_library());
  connect(check_library_, &QCheckBox::toggled, this,
          [this](bool on) { library_.set_checks_pid_library(on); });
  auto* library = new QVBoxLayout;
  library->setSpacing(2);
  library->addWidget(check_library_);
  QLabel* library_note =
      caption(tr("One request to %1 for the manufacturer PID tables' manifest. Nothing about your fixtures is sent, "
                 "and the app works fully offline.")
                  .arg(QString::fromStdString(appmodel::pid_library_host())),
              this, true);
  library_note->setObjectName(QStringLiteral("pidLibraryNote"));
  library_note->setContentsMargins(22, 0, 0, 0);
  library->addWidget(library_note);
  middle->addLayout(library);
  middle_scroll->hold(middle_content);
  column->addWidget(middle_scroll, 1);

  auto* buttons = new QHBoxLayout;
  const PaletteColour text = palette_role(QPalette::ButtonText);
  refresh_ = new QPushButton(tr("Refresh"), this);
  refresh_->setObjectName(QStringLiteral("refreshPorts"));
  follow_symbol_icon(refresh_, QStringLiteral("arrow.clockwise"), text);
  simulator_ = new QPushButton(tr("Use Simulator"), this);
  simulator_->setObjectName(QStringLiteral("useSimulator"));
  look_ = new QPushButton(tr("Look for Nodes"), this);
  look_->setObjectName(QStringLiteral("lookForNodes"));
  follow_symbol_icon(look_, QStringLiteral("arrow.clockwise"), text);
  // The symbols as much larger as the words beside them.
  scale_icon(refresh_, kSymbolSide);
  scale_icon(look_, kSymbolSide);
  simulated_rig_ = new QPushButton(tr("Use Simulated Rig"), this);
  simulated_rig_->setObjectName(QStringLiteral("useSimulatedRig"));
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("connectCancel"));
  connect_ = new QPushButton(tr("Connect"), this);
  connect_->setObjectName(QStringLiteral("connectButton"));
  for (QPushButton* button : {refresh_, simulator_, look_, simulated_rig_, cancel_}) {
    // As with the segments, these buttons give up Return so that it presses Connect even while one
    // of them has the keyboard.
    button->setAutoDefault(false);
    buttons->addWidget(button);
    // The stretch follows the last of the kind-specific buttons. Hidden buttons take no room, so
    // in either kind two buttons stand at the left and Cancel and Connect at the right.
    if (button == simulated_rig_) buttons->addStretch(1);
  }
  connect_->setDefault(true);
  show_keyboard_focus(connect_);  // the default's own outline is the keyboard's
  buttons->addWidget(connect_);
  column->addLayout(buttons);
  connect(refresh_, &QPushButton::clicked, this, &ConnectView::load);
  connect(simulator_, &QPushButton::clicked, this,
          [this] { connect_model_.connect_simulated(); });
  connect(look_, &QPushButton::clicked, this, &ConnectView::poll);
  connect(simulated_rig_, &QPushButton::clicked, this,
          [this] { connect_model_.connect_simulated_rig({}); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(connect_, &QPushButton::clicked, this, &ConnectView::connect_chosen);

  // However the dialog goes, the failure it showed goes with it.
  connect(this, &QDialog::finished, &connect_model_,
          [model = &connect_model_] { model->dismiss_connect_error(); });
  // A failed connection isn't returned to connect_chosen(); it shows up as a change of the model's
  // error, which refresh() then reads.
  connect(&connect_model_, &appmodel::ConnectModel::connect_error_changed, this,
          &ConnectView::refresh);
  // Both fills run on empty results here, to set up the lists and the text of the ports panel.
  // refresh() comes last because it touches nearly every widget made above, and the real listing
  // waits for the first show.
  fill_ports();
  fill_universes();
  refresh();
}

void ConnectView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog that is hidden and shown again gets another show event. The flag limits restoring the
  // kind, listing and polling to the first one, so that what the user has chosen since then
  // stands.
  if (!appeared_) {
    appeared_ = true;
    appear();
  }
  place_keyboard(true);
}

// Gives the control that the present state makes most useful: the address for Art-Net, the port
// list once it has a row to move through, and otherwise the simulator, which needs no port.
QWidget* ConnectView::keyboard_home() const {
  if (kind_ == ConnectKind::Artnet) return address_;
  if (!ports_.empty()) return port_list_;
  return simulator_;
}

// Puts the keyboard on its home without pulling it away from the user. With moved set, after a
// show or a change of kind, it goes there regardless; otherwise only if the focus is lost,
// unusable or still where this method last put it. If that was Use Simulator and ports then
// arrive, it moves to the list; if the user has gone to Cancel, it stays.
void ConnectView::place_keyboard(bool moved) {
  if (!isVisible()) return;
  QWidget* now = focusWidget();
  const bool left_alone = !now || now == placed_ || !now->isVisibleTo(this) || !now->isEnabled();
  if (!moved && !left_alone) return;
  QWidget* home = first_focus(this, keyboard_home());
  if (!home) return;
  // Recorded even when the focus is already there, so that the next call knows this place as the
  // dialog's choice and may move on from it.
  placed_ = home;
  // refresh() ends here at each keystroke in the address field, so a field that already has the
  // keyboard isn't focused anew.
  if (home != now) home->setFocus(Qt::OtherFocusReason);
}

bool ConnectView::eventFilter(QObject* watched, QEvent* event) {
  // Return in the address field polls; it never also presses Connect.
  if (watched == address_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      poll();
      // Returning true stops the key before the line edit and the dialog see it. Only the address
      // field is filtered, so Return in the other-universes field still reaches the default
      // button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Runs once, at the first show. A stored kind that no longer matches a known one falls back to the
// widget, and a scripted Art-Net run overrides the stored kind. Ports are listed for either kind,
// so they are ready if the user switches.
void ConnectView::appear() {
  const auto stored = connect_kind(connect_model_.dialog_kind());
  set_kind(simulated_poll_ ? ConnectKind::Artnet : stored.value_or(ConnectKind::Widget));
  load();
  // set_kind() polls only when the kind changes, so this covers a dialog that already stood on
  // Art-Net. If set_kind() has just begun a poll, polling_ makes this call return at once.
  if (kind_ == ConnectKind::Artnet) poll();
}

// Also called with the kind already shown, when it does no more than refresh.
void ConnectView::set_kind(ConnectKind kind) {
  const bool changed = kind != kind_;
  if (changed) {
    kind_ = kind;
    // A scripted run must not overwrite the kind the user last chose.
    if (!simulated_poll_) connect_model_.set_dialog_kind(std::string(raw_value(kind)));
    // Only the first visit to Art-Net polls by itself. Coming back later shows the universes and
    // ticks found before, and Look for Nodes asks again.
    if (kind == ConnectKind::Artnet && !polled_) poll();
  }
  refresh();
  // Must follow refresh(), which brings the new part into view: until then the new home is still
  // hidden and can't properly take the keyboard.
  if (changed) place_keyboard(true);
}

// Rethrows the stored failure so that the catch clauses can sort it by type; they are tried in
// order, so the client's own error stands before the general one. The pointer must not be null,
// which holds for both callers, as they pass current_exception() from inside a catch block.
std::string ConnectView::error_text(const std::exception_ptr& failure) const {
  try {
    std::rethrow_exception(failure);
  } catch (const client::ClientError& error) {
    return facts_.temperature_unit().text(error.core(), error.message());
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an unknown failure";
  }
}

// Starts a listing and returns at once; ports_listed() gets the answer on the dialog's thread. The
// watcher is a child of the dialog, so if the dialog is destroyed first the answer is simply
// dropped.
void ConnectView::load() {
  auto* watcher = new QFutureWatcher<std::vector<session::PortInfo>>(this);
  ++loading_;
  // Connected before setFuture(), so that a future which has already finished is still reported.
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    // Deletion waits for the event loop, so the watcher can still hand over its future below.
    watcher->deleteLater();
    --loading_;
    ports_listed(watcher->future());
  });
  watcher->setFuture(sources_.ports());
}

void ConnectView::ports_listed(QFuture<std::vector<session::PortInfo>> listing) {
  try {
    // result() throws again whatever the listing threw, which leads a failure into the catch
    // block.
    ports_ = listing.result();
    load_error_.reset();
  } catch (...) {
    // A failed listing empties the list but keeps the remembered port name, so a later successful
    // refresh can select that port again.
    ports_.clear();
    load_error_ = error_text(std::current_exception());
    fill_ports();
    refresh();
    return;
  }
  bool any_likely = false;
  for (const auto& port : ports_)
    if (port.likely_widget) {
      // Only the first likely port is picked, and only if nothing was chosen before. With A
      // unlikely and B and C likely, B is selected; a port the user has picked survives each
      // refresh.
      if (!selected_port_ && !any_likely) selected_port_ = port.name;
      any_likely = true;
    }
  // With no likely port the group starts open, since otherwise the list would show nothing but a
  // closed heading. Each successful listing decides this anew, over the user's last opening or
  // closing.
  show_other_ports_ = !any_likely;
  fill_ports();
  refresh();
}

// Starts one poll at a time; a call during a running poll does nothing. The address is read here,
// so edits made while waiting count only for the next poll. A blank address is passed as nullopt.
void ConnectView::poll() {
  if (polling_) return;
  const auto address = node_address(address_->text().toStdString());
  polling_ = true;
  poll_error_.reset();
  // Comes after polling_ is set and the old error cleared, so the waiting panel appears and Look
  // for Nodes is disabled before the request starts.
  refresh();
  // The watcher goes with the dialog, and the answer with it.
  auto* watcher = new QFutureWatcher<std::vector<session::UniverseRow>>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    watcher->deleteLater();
    poll_answered(watcher->future());
  });
  watcher->setFuture(sources_.poll(address, simulated_poll_));
}

void ConnectView::poll_answered(QFuture<std::vector<session::UniverseRow>> answer) {
  try {
    found_ = answer.result();
    // A new answer replaces the ticks, including any the user had changed. Universes start ticked
    // unless their rdm equals false: with 1 and 2 usable and 3 off, chosen_ becomes {1, 2}.
    chosen_.clear();
    for (const auto& row : found_)
      if (row.rdm != false) chosen_.insert(row.universe);
  } catch (...) {
    found_.clear();
    chosen_.clear();
    poll_error_ = error_text(std::current_exception());
  }
  polling_ = false;
  // Set after a failure too. The panel then shows the error in place of an empty list, and
  // returning to Art-Net doesn't poll again by itself.
  polled_ = true;
  fill_universes();
  refresh();
}

// Runs from a row's tick. One universe can appear in several rows, for instance on two nodes,
// while chosen_ holds it once, so the twin rows are brought into line. They are changed in place,
// because rebuilding the list would take the keyboard from the tick just used.
void ConnectView::set_chosen(std::int64_t universe, bool ticked) {
  if (ticked)
    chosen_.insert(universe);
  else
    chosen_.erase(universe);
  // Every row of that universe follows.
  for (int i = 0; i < universe_list_->count(); ++i) {
    QWidget* row = universe_list_->itemWidget(universe_list_->item(i));
    if (!row || row->property("universe").toLongLong() != universe) continue;
    auto* tick = row->findChild<QCheckBox*>();
    // Without the blocker each twin row's change would emit toggled and run this method again,
    // with another refresh() each time.
    const QSignalBlocker quiet(tick);
    tick->setChecked(ticked);
  }
  refresh();
}

// Checks the same condition that enables the button, then hands the request to the model. For a
// widget that check also guarantees that selected_port_ holds a value, so it can be dereferenced
// in the loop.
void ConnectView::connect_chosen() {
  if (!can_connect(kind_, chosen_, other_universes(others_->text().toStdString()), selected_port_.has_value()))
    return;
  if (kind_ == ConnectKind::Widget) {
    for (const auto& port : ports_)
      if (port.name == *selected_port_) return connect_model_.connect_port(port);
    return;  // the selected port is no longer listed
  }
  // Uses the same rdm test as the starting ticks in poll_answered(), and the two must stay alike:
  // an untouched list then equals the offer and yields no named universes. With {1, 2} offered,
  // unticking 2 and typing 7 gives {1, 7} instead.
  std::set<std::int64_t> offered;
  for (const auto& row : found_)
    if (row.rdm != false) offered.insert(row.universe);
  connect_model_.connect_rig_as_typed(node_address(address_->text().toStdString()),
                                      rig_universes(chosen_, offered, other_universes(others_->text().toStdString())));
}

// Rebuilds the list from ports_, with likely ports at the top level and the others under one
// group. filling_ stays set while rows are cleared, expanded and selected, so those signals aren't
// taken for the user's.
void ConnectView::fill_ports() {
  filling_ = true;
  port_list_->clear();
  std::vector<const session::PortInfo*> others;
  QTreeWidgetItem* selected = nullptr;
  const auto add = [&](const session::PortInfo& port, QTreeWidgetItem* under) {
    auto* item = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(port_list_);
    item->setData(0, kNameRole, QString::fromStdString(port.name));
    item->setData(0, Qt::AccessibleTextRole, QString::fromStdString(port.display_name));
    QWidget* row = port_row(port, port_list_);
    // A tree doesn't size a row by the widget placed on it, so the item gets the widget's height
    // by hand.
    item->setSizeHint(0, row->sizeHint());
    port_list_->setItemWidget(item, 0, row);
    if (selected_port_ == port.name) selected = item;
  };
  for (const auto& port : ports_)
    if (port.likely_widget)
      add(port, nullptr);
    else
      others.push_back(&port);
  if (!others.empty()) {
    auto* group = new QTreeWidgetItem(port_list_);
    // Enabled but not selectable, so the heading can be opened but not chosen as a port.
    group->setFlags(Qt::ItemIsEnabled);
    group->setText(0, tr("Show all ports (%1)").arg(others.size()));
    group->setFont(0, view_font(port_list_, TextStyle::Callout));
    group->setData(0, Qt::UserRole + 2, QStringLiteral("otherPorts"));
    follow_item_text(port_list_, port_list_->model()->index(port_list_->indexOfTopLevelItem(group), 0),
                     PaletteColour(secondary_text));
    for (const auto* port : others) add(*port, group);
    group->setExpanded(show_other_ports_);
  }
  // Done after the rows have their widgets, because the selection signal recolours the marks found
  // on them.
  if (selected) port_list_->setCurrentItem(selected);
  filling_ = false;
  // Depends on the listing alone, so it is settled here and refresh() needn't touch it.
  no_ports_->setVisible(ports_.empty());
  if (load_error_)
    no_ports_->set_texts(tr("Couldn't list ports"), QString::fromStdString(*load_error_));
  else
    no_ports_->set_texts(tr("No serial ports"), tr("Plug in the widget and refresh."));
}

// Rebuilds the rows from found_ and takes the ticks from chosen_, so both must be up to date
// before the call.
void ConnectView::fill_universes() {
  universe_list_->clear();
  for (const auto& found : found_) {
    auto* item = new QListWidgetItem(universe_list_);
    auto* row = new QWidget(universe_list_);
    row->setObjectName(QStringLiteral("universeRow"));
    // Lets set_chosen() find the rows of a universe again without a separate table.
    row->setProperty("universe", static_cast<qlonglong>(found.universe));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(4, 3, 8, 3);
    line->setSpacing(8);
    auto* tick = new QCheckBox(row);
    tick->setObjectName(QStringLiteral("universeTick"));
    tick->setChecked(chosen_.contains(found.universe));
    tick->setAccessibleName(tr("Universe %1").arg(found.universe));
    // Connected after the tick has its starting value, so building a row doesn't count as a
    // choice. The number is captured by value because the next poll replaces found_, and a
    // reference into it would dangle.
    connect(tick, &QCheckBox::toggled, this, [this, universe = found.universe](bool on) { set_chosen(universe, on); });
    line->addWidget(tick, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel* name = plain_label(tr("Universe %1").arg(found.universe), row, QStringLiteral("universeName"));
    scale_font(name, ScaledFont{TextStyle::Body});
    texts->addWidget(name);
    QLabel* where = caption(QString::fromStdString(found.place) + QStringLiteral(" · ") +
                                QString::fromStdString(found.port_address),
                            row);
    where->setObjectName(QStringLiteral("universePlace"));
    texts->addWidget(where);
    line->addLayout(texts, 1);
    // Marks only a row whose rdm equals false. Its box can still be ticked, and the universe is
    // then named in the request.
    if (found.rdm == false) {
      QLabel* off = plain_label(tr("RDM off"), row, QStringLiteral("rdmOff"));
      scale_font(off, ScaledFont{TextStyle::Caption});
      set_text_colour(off, severity_mark(SeverityColour::Caution));
      line->addWidget(off);
    }
    item->setSizeHint(row->sizeHint());
    universe_list_->setItemWidget(item, row);
  }
}

// Brings the controls in line with the state without starting any work or rebuilding a list, so it
// may be called after each change and repeatedly.
void ConnectView::refresh() {
  const bool widget = kind_ == ConnectKind::Widget;
  const auto& error = connect_model_.connect_error();
  // An error shown for the widget kind leads help to the widget topic; otherwise it opens the
  // general one.
  help_->setProperty("topic", error && widget ? QStringLiteral("widget") : QStringLiteral("connect"));
  if (QAbstractButton* segment = kinds_->button(static_cast<int>(kind_)); !segment->isChecked())
    segment->setChecked(true);
  explanation_->setText(
      widget ? tr("Pick the serial port of an Enttec DMX USB Pro (RDM firmware required), or use the built-in "
                  "simulator to explore without hardware.")
             : tr("Read the universes of a rig through its Art-Net nodes. This computer needs a wired address in the "
                  "nodes' subnet — Art-Net's own 2.x.x.x or 10.x.x.x, though many nodes ship on 192.168.x.x — and "
                  "RDM switched on at each node's port."));
  error_box_->setVisible(error.has_value());
  error_text_->setText(error ? QString::fromStdString(*error) : QString());
  // The indexes follow the order in which the constructor added the pages: ports first, then
  // universes.
  part_->setCurrentIndex(widget ? 0 : 1);

  asking_->setVisible(polling_);
  // Hidden until a poll has come back, so the dialog doesn't claim that no node answered before it
  // has asked.
  no_nodes_->setVisible(!polling_ && found_.empty() && polled_);
  if (poll_error_)
    no_nodes_->set_texts(tr("Couldn't ask the network"), QString::fromStdString(*poll_error_));
  else
    no_nodes_->set_texts(tr("No nodes answered"),
                         tr("Check the Ethernet cable and this computer's address, or give a node's address above."));
  // Other universes are asked of a named node, so the field opens only once the address holds more
  // than blanks.
  others_->setEnabled(node_address(address_->text().toStdString()).has_value());

  refresh_->setVisible(widget);
  simulator_->setVisible(widget);
  look_->setVisible(!widget);
  simulated_rig_->setVisible(!widget);
  look_->setEnabled(!polling_);
  connect_->setEnabled(
      can_connect(kind_, chosen_, other_universes(others_->text().toStdString()), selected_port_.has_value()));
  // Last, because the steps above may have hidden or disabled the control that had the keyboard.
  place_keyboard();
}

}  // namespace veltrix::ui
