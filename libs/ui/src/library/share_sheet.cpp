// ShareSheet: the account, the catalogue, the shortlist, the search and the fetches.

#include "veltrix/ui/library/share_sheet.hpp"

#include <QtCore/QSignalBlocker>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "library/gdtf_parts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/platform_services.hpp"
#include "veltrix/knowledge/share/catalogue.hpp"
#include "veltrix/ui/library/share_texts.hpp"
#include "veltrix/ui/toolbox/item_look.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace {

// Builds a dialog whose fixed widgets are created once in the constructor and then follow a
// ShareState held by the model. Typing and ticking copy that state, change the copy and hand it
// back through edit(), while the buttons call the model directly. The model's share_changed signal
// runs refresh(), which compares the state with shown_, the last one drawn, and rebuilds the lists
// only when their data changed. id_ ties the sheet to the opening it was made for, so a sheet on
// its way out neither draws nor closes a later one.
QWidget* row_of(QWidget* parent, int spacing, QHBoxLayout** row) {
  auto* line = new QWidget(parent);
  *row = new QHBoxLayout(line);
  (*row)->setContentsMargins(0, 0, 0, 0);
  (*row)->setSpacing(spacing);
  return line;
}

// The column becomes the widget's own layout, so code that refills a section later can get it back
// through widget->layout() without a member for it.
QVBoxLayout* share_column_of(QWidget* widget, int spacing) {
  auto* column = new QVBoxLayout(widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  return column;
}

// The store line: where the bench keeps the sign-in.
QWidget* store_line(QWidget* parent, QLabel** text) {
  QHBoxLayout* row = nullptr;
  QWidget* line = row_of(parent, 6, &row);
  line->setObjectName(QStringLiteral("shareStore"));
  auto* symbol = new SymbolImage(QStringLiteral("lock"), PaletteColour(secondary_text), 12, line);
  symbol->setObjectName(QStringLiteral("shareStoreSymbol"));
  // The symbol is left without an accessible name, since the text beside it carries the meaning.
  // The other decorative symbols in this sheet are treated the same way.
  symbol->setAccessibleName({});
  row->addWidget(symbol, 0, Qt::AlignTop);
  *text = plain_label({}, ScaledFont{TextStyle::Caption}, line, true, true);
  row->addWidget(*text, 1);
  return line;
}

void set_store_line(QWidget* line, QLabel* text, const std::optional<knowledge::share::ShareAccount>& account) {
  // The search starts at the line and not at the sheet, because the signed-in part and the sign-in
  // form each have a store line with a symbol of this name.
  auto* symbol = line->findChild<SymbolImage*>(QStringLiteral("shareStoreSymbol"));
  if (account && !account->persists)
    // In the caution's text colour: a mark as small as the caption beside
    // it, drawn in the marks' lighter orange, read under 3:1 on the light ground.
    symbol->set_symbol(QStringLiteral("exclamationmark.triangle"), severity_mark(SeverityColour::Caution));
  else
    symbol->set_symbol(QStringLiteral("lock"), PaletteColour(secondary_text));
  // With no account the line keeps the lock and an empty text.
  text->setText(account ? QString::fromStdString(account->store.text()) : QString());
}

// The "In folder" cell: a symbol beside its word, or the dash.
QWidget* folder_cell(const FolderCell& state, QWidget* parent) {
  QHBoxLayout* row = nullptr;
  QWidget* holder = row_of(parent, 4, &row);
  holder->setObjectName(QStringLiteral("shareInFolder"));
  // Replaces the zero margins from row_of(), so the contents do not touch the cell's edges.
  row->setContentsMargins(4, 0, 4, 0);
  holder->setToolTip(state.help);
  if (!state.symbol.isEmpty()) {
    // A state without a severity colour of its own draws its symbol in the secondary text colour.
    auto* symbol = new SymbolImage(
        state.symbol, state.colour ? severity_mark(*state.colour) : PaletteColour(secondary_text), 12, holder);
    symbol->setAccessibleName({});
    row->addWidget(symbol);
  }
  QLabel* word = plain_label(state.word, ScaledFont{TextStyle::Caption}, holder, state.symbol.isEmpty());
  word->setObjectName(QStringLiteral("shareInFolderWord"));
  // The spoken text replaces what a screen reader would otherwise take from the label, which may
  // be no more than a dash.
  if (!state.spoken.isEmpty()) word->setAccessibleName(state.spoken);
  row->addWidget(word);
  row->addStretch(1);
  return holder;
}

}  // namespace

ShareSheet::ShareSheet(appmodel::LibraryModel& model, std::shared_ptr<appmodel::PlatformServices> platform,
                       const std::string& share_site, std::function<void(const QString&)> open_help,
                       QWidget* parent)
    : SheetFrame(tr("GDTF Share"), std::nullopt, parent, 900), model_(model) {
  setObjectName(QStringLiteral("shareSheet"));
  // Remembers which opening this sheet belongs to. Later reads, edits and closes compare it with
  // the model's current id, since the model may already hold a newer opening while this sheet is
  // still closing.
  if (model_.share()) id_ = model_.share()->id;
  // The lambda holds its own shared_ptr, so the platform services live as long as the link that
  // uses them. A null platform makes a click do nothing.
  const auto open_url = [platform](const QUrl& url) {
    if (platform) platform->open_url(url);
  };
  const QUrl site = share_site_url(share_site);

  set_symbol(QStringLiteral("arrow.down.circle"), palette_role(QPalette::Highlight));
  // Heading: the running step beside the title, then help.
  QHBoxLayout* busy_row = nullptr;
  busy_ = row_of(this, 6, &busy_row);
  busy_->setObjectName(QStringLiteral("shareBusy"));
  busy_row->addWidget(small_progress(busy_), 0, Qt::AlignVCenter);
  busy_text_ = plain_label({}, ScaledFont{TextStyle::Caption}, busy_, true);
  busy_text_->setObjectName(QStringLiteral("shareBusyText"));
  busy_row->addWidget(busy_text_);
  heading_row()->addWidget(busy_, 0, Qt::AlignVCenter);
  set_help(QStringLiteral("console-mode#fetching-from-the-gdtf-share"), std::move(open_help));
  body()->addWidget(plain_label(tr("Fetch the console's fixture file with this bench's own Share account. Downloads "
                                   "land in the GDTF folder."),
                                ScaledFont{TextStyle::Caption}, this, true, true));

  // Signed in: who, Sign Out, the store and the Share's notice.
  signed_in_ = new QWidget(this);
  signed_in_->setObjectName(QStringLiteral("shareSignedIn"));
  QVBoxLayout* signed_column = share_column_of(signed_in_, 4);
  QHBoxLayout* who_row = nullptr;
  QWidget* who = row_of(signed_in_, 8, &who_row);
  auto* person = new SymbolImage(QStringLiteral("person.crop.circle.badge.checkmark"),
                                 severity_mark(SeverityColour::PassMark), 14, who);
  person->setAccessibleName({});
  who_row->addWidget(person);
  signed_in_as_ = plain_label({}, ScaledFont{TextStyle::Body}, who);
  signed_in_as_->setObjectName(QStringLiteral("shareSignedInAs"));
  who_row->addWidget(signed_in_as_);
  who_row->addStretch(1);
  sign_out_ = new QPushButton(tr("Sign Out"), who);
  sign_out_->setObjectName(QStringLiteral("shareSignOut"));
  // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus would
  // take Return away from Done. The other ordinary buttons here are set the same way.
  sign_out_->setAutoDefault(false);
  connect(sign_out_, &QPushButton::clicked, this,
          [this] { model_.share_sign_out(); });
  who_row->addWidget(sign_out_);
  signed_column->addWidget(who);
  store_line_ = store_line(signed_in_, &store_text_);
  signed_column->addWidget(store_line_);
  notice_ = plain_label({}, ScaledFont{TextStyle::Caption}, signed_in_, true, true);
  notice_->setObjectName(QStringLiteral("shareNotice"));
  signed_column->addWidget(notice_);
  body()->addWidget(signed_in_);

  // Signed out: the sign-in form.
  sign_in_form_ = new QWidget(this);
  sign_in_form_->setObjectName(QStringLiteral("shareSignInForm"));
  QVBoxLayout* form = share_column_of(sign_in_form_, 8);
  form->addWidget(plain_label(tr("Sign in to fetch files"), ScaledFont{TextStyle::Subheadline, QFont::DemiBold},
                              sign_in_form_));
  form->addWidget(plain_label(tr("Use your own GDTF Share account — the one the shop signs in with. Veltrix has none "
                                 "of its own and files cannot be fetched without one."),
                              ScaledFont{TextStyle::Caption}, sign_in_form_, true, true));
  QHBoxLayout* fields_row = nullptr;
  QWidget* fields = row_of(sign_in_form_, 8, &fields_row);
  user_ = new QLineEdit(fields);
  user_->setObjectName(QStringLiteral("shareUser"));
  user_->setPlaceholderText(tr("Username"));
  user_->setAccessibleName(tr("Username"));
  cap_scaled_width(user_, 220, 12);
  user_->installEventFilter(this);
  // textEdited fires for typing but not for setText(), so when refresh() writes the model's text
  // into the field it does not come back as an edit.
  connect(user_, &QLineEdit::textEdited, this,
          [this](const QString& text) { edit([&](appmodel::ShareState& s) { s.user = text.toStdString(); }); });
  fields_row->addWidget(user_, 1);
  password_ = new QLineEdit(fields);
  password_->setObjectName(QStringLiteral("sharePassword"));
  password_->setEchoMode(QLineEdit::Password);
  password_->setPlaceholderText(tr("Password"));
  password_->setAccessibleName(tr("Password"));
  cap_scaled_width(password_, 220, 12);
  connect(password_, &QLineEdit::textEdited, this,
          [this](const QString& text) { edit([&](appmodel::ShareState& s) { s.password = text.toStdString(); }); });
  // The filter catches Return in this field and starts the sign-in, as Sign In would.
  password_->installEventFilter(this);
  fields_row->addWidget(password_, 1);
  sign_in_ = new QPushButton(tr("Sign In"), fields);
  sign_in_->setObjectName(QStringLiteral("shareSignIn"));
  sign_in_->setAutoDefault(false);
  connect(sign_in_, &QPushButton::clicked, this,
          [this] { model_.share_sign_in(); });
  fields_row->addWidget(sign_in_);
  fields_row->addStretch(1);
  form->addWidget(fields);
  QHBoxLayout* account_row = nullptr;
  QWidget* no_account = row_of(sign_in_form_, 4, &account_row);
  account_row->addWidget(plain_label(tr("No account?"), ScaledFont{TextStyle::Caption}, no_account, true));
  QLabel* link = markdown_label(QStringLiteral("[%1](%2)").arg(share_account_link(site), site.toString()), open_url,
                                no_account);
  link->setObjectName(QStringLiteral("shareAccountLink"));
  link->setWordWrap(false);
  scale_font(link, ScaledFont{TextStyle::Caption});
  account_row->addWidget(link);
  account_row->addStretch(1);
  form->addWidget(no_account);
  // The form has its own store line because the other one sits in the signed-in part, which is
  // hidden while this form shows.
  form_store_line_ = store_line(sign_in_form_, &form_store_);
  form->addWidget(form_store_line_);
  body()->addWidget(sign_in_form_);

  // Signed in: the catalogue line.
  auto* rule = divider(this);
  // refresh_account() looks up the divider and the catalogue row by these object names and uses
  // the result without a null check, so a name must be changed in both places.
  rule->setObjectName(QStringLiteral("shareDivider"));
  body()->addWidget(rule);
  QHBoxLayout* catalogue_row = nullptr;
  QWidget* catalogue = row_of(this, 6, &catalogue_row);
  catalogue->setObjectName(QStringLiteral("shareCatalogue"));
  auto* books = new SymbolImage(QStringLiteral("books.vertical"), PaletteColour(secondary_text), 12, catalogue);
  books->setAccessibleName({});
  catalogue_row->addWidget(books);
  // The counts, the dot and the age start out empty or neutral; refresh_catalogue() fills them and
  // hides the dot and the age while there is no catalogue.
  catalogue_counts_ = plain_label({}, ScaledFont{TextStyle::Caption}, catalogue);
  catalogue_counts_->setObjectName(QStringLiteral("shareCatalogueCounts"));
  catalogue_row->addWidget(catalogue_counts_);
  catalogue_dot_ = plain_label(QStringLiteral("·"), ScaledFont{TextStyle::Caption}, catalogue, true);
  catalogue_row->addWidget(catalogue_dot_);
  catalogue_age_ = plain_label({}, ScaledFont{TextStyle::Caption}, catalogue);
  catalogue_age_->setObjectName(QStringLiteral("shareAge"));
  catalogue_row->addWidget(catalogue_age_);
  catalogue_row->addStretch(1);
  catalogue_button_ = new QPushButton(catalogue);
  catalogue_button_->setObjectName(QStringLiteral("shareRefresh"));
  catalogue_button_->setAutoDefault(false);
  catalogue_button_->setToolTip(tr("The Share sends its whole catalog in one response, so this is a deliberate fetch "
                                   "and never a background check."));
  connect(catalogue_button_, &QPushButton::clicked, this,
          [this] { model_.share_refresh(); });
  catalogue_row->addWidget(catalogue_button_);
  body()->addWidget(catalogue);

  // The last failure, signed in or not.
  QHBoxLayout* failure_row = nullptr;
  // The failure line is a direct part of the body, outside the scroll area, so it also shows when
  // signed out and does not scroll away.
  failure_ = row_of(this, 8, &failure_row);
  failure_->setObjectName(QStringLiteral("shareFailure"));
  failure_row->addWidget(SeverityDot::beside_line_of(Severity::Warning, ScaledFont{TextStyle::Caption}, failure_), 0,
                          Qt::AlignTop);
  failure_text_ = plain_label({}, ScaledFont{TextStyle::Caption}, failure_, false, true);
  failure_text_->setObjectName(QStringLiteral("shareFailureText"));
  failure_row->addWidget(failure_text_, 1);
  body()->addWidget(failure_);

  // Signed in: the result, the shortlist and the search, scrolling when long.
  signed_in_area_ = new QScrollArea(this);
  signed_in_area_->setObjectName(QStringLiteral("shareLists"));
  signed_in_area_->setFrameShape(QFrame::NoFrame);
  // Lets the inner widget follow the width of the area, so wrapped text breaks at the sheet's edge
  // instead of running past it.
  signed_in_area_->setWidgetResizable(true);
  auto* lists = new QWidget(signed_in_area_);
  QVBoxLayout* lists_column = share_column_of(lists, 12);
  result_ = new QWidget(lists);
  result_->setObjectName(QStringLiteral("shareResult"));
  // The column starts with zero margins, and this sets 10 on each side so the contents keep clear
  // of the rounded background.
  share_column_of(result_, 4)->setContentsMargins(10, 10, 10, 10);
  result_->setAttribute(Qt::WA_StyledBackground);
  // The #shareResult selector limits the background to this box; a bare rule would pass down to
  // the labels and lines inside it.
  result_->setStyleSheet(QStringLiteral("#shareResult { background: rgba(128, 128, 128, 20); border-radius: 6px; }"));
  lists_column->addWidget(result_);
  candidates_ = new QWidget(lists);
  candidates_->setObjectName(QStringLiteral("shareCandidates"));
  share_column_of(candidates_, 6);
  lists_column->addWidget(candidates_);
  auto* search = new QWidget(lists);
  search->setObjectName(QStringLiteral("shareSearchSection"));
  QVBoxLayout* search_column = share_column_of(search, 6);
  QHBoxLayout* search_row = nullptr;
  QWidget* search_line = row_of(search, 8, &search_row);
  search_field_ = new QLineEdit(search_line);
  search_field_->setObjectName(QStringLiteral("shareSearchField"));
  search_field_->setPlaceholderText(tr("Search the catalog by name"));
  search_field_->setAccessibleName(tr("Search the catalog by name"));
  connect(search_field_, &QLineEdit::textEdited, this,
          [this](const QString& text) { edit([&](appmodel::ShareState& s) { s.search = text.toStdString(); }); });
  search_field_->installEventFilter(this);
  search_row->addWidget(search_field_, 1);
  search_ = new QPushButton(tr("Search"), search_line);
  search_->setObjectName(QStringLiteral("shareSearch"));
  search_->setAutoDefault(false);
  connect(search_, &QPushButton::clicked, this, [this] { model_.share_search(); });
  search_row->addWidget(search_);
  search_column->addWidget(search_line);
  // Starts empty, like the result and candidates containers. fill_lists() replaces their contents
  // while the containers and their layouts stay.
  hits_ = new QWidget(search);
  hits_->setObjectName(QStringLiteral("shareHits"));
  share_column_of(hits_, 6);
  search_column->addWidget(hits_);
  lists_column->addWidget(search);
  // Takes up the spare height, so short lists stay at the top instead of spreading out.
  lists_column->addStretch(1);
  signed_in_area_->setWidget(lists);
  body()->addWidget(signed_in_area_, 1);

  // The bottom row: keep a file the check does not confirm, and Done.
  cancel_button()->hide();
  keep_ = new QCheckBox(tr("Keep a file the check does not confirm"), this);
  keep_->setObjectName(QStringLiteral("shareKeep"));
  keep_->setToolTip(tr("A downloaded file is normally discarded unless its own RDM block names this unit. Keep it "
                       "anyway when you know better than the check — and remember the mode names in it may belong to "
                       "another fixture."));
  // Unlike textEdited, toggled also fires when code changes the box, which is why refresh() blocks
  // the signals around setChecked().
  connect(keep_, &QCheckBox::toggled, this,
          [this](bool on) { edit([on](appmodel::ShareState& s) { s.keep_unconfirmed = on; }); });
  button_row()->insertWidget(0, keep_);
  done_ = add_default_button(tr("Done"));
  done_->setObjectName(QStringLiteral("shareDone"));
  // The handler only tells the model, and only when the model still holds this sheet's opening.
  // After the sheet has been replaced, a late click does nothing.
  connect(done_, &QPushButton::clicked, this, [this] {
    if (model_.share() && model_.share()->id == id_)
      model_.close_share();
  });

  // Connected and run once at the end, because refresh() touches nearly every widget built above
  // and needs them all to exist.
  connect(&model_, &appmodel::LibraryModel::share_changed, this,
          &ShareSheet::refresh);
  refresh();
}

bool ShareSheet::eventFilter(QObject* watched, QEvent* event) {
  // Return in a field is the field's own: it never reaches the sheet's default button.
  if (event->type() == QEvent::KeyPress && (watched == user_ || watched == password_ || watched == search_field_)) {
    // The main Return key and the keypad's Enter have different key codes, so both are checked.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == password_) model_.share_sign_in();
      if (watched == search_field_) model_.share_search();
      // Reporting the event as handled stops it here. In the user name field Return therefore does
      // nothing at all, where it would otherwise press Done and close the sheet.
      return true;
    }
  }
  return SheetFrame::eventFilter(watched, event);
}

void ShareSheet::reject() {
  // The model's state is cleared before the dialog closes, so a dismissed sheet leaves no open
  // share behind. The id check keeps it from closing an opening that has already taken its place.
  if (model_.share() && model_.share()->id == id_)
    model_.close_share();
  QDialog::reject();
}

QList<QPushButton*> ShareSheet::fetch_buttons() const {
  QList<QPushButton*> buttons;
  // The buttons of both tables share this name. isHidden() looks at the button's own flag and not
  // at its parents, so a button in a sheet that is not on screen can still be returned.
  for (QPushButton* button : findChildren<QPushButton*>(QStringLiteral("shareFetch")))
    if (!button->isHidden()) buttons << button;
  return buttons;
}

void ShareSheet::edit(const std::function<void(appmodel::ShareState&)>& change) {
  // An edit from a sheet whose opening is gone is dropped, so it cannot end up in the next one.
  if (!model_.share() || model_.share()->id != id_) return;
  // Works on a copy, so the change can be compared with the model's state before it is handed
  // over.
  appmodel::ShareState sheet = *model_.share();
  change(sheet);
  // A change that leaves the state equal is not sent, which spares the model an edit that alters
  // nothing.
  if (sheet != *model_.share()) model_.edit_share(sheet);
}

void ShareSheet::refresh() {
  // Cleared, or another opening on its way in: this one is closing.
  if (!model_.share() || model_.share()->id != id_) return;
  const appmodel::ShareState& state = *model_.share();
  // The signal can arrive without any difference to show, and then no widget is touched. On the
  // first run shown_ is empty and everything is drawn.
  if (shown_ && *shown_ == state) return;
  // An account alone is not enough: it can be present without a user, for instance to name the
  // store, and that counts as signed out.
  const bool signed_in = state.account && state.account->user;
  const bool busy = state.busy.has_value();

  busy_->setVisible(busy);
  busy_text_->setText(QString::fromStdString(state.busy.value_or("")));
  refresh_account(state, signed_in);
  refresh_catalogue(state);
  failure_->setVisible(state.error.has_value());
  failure_text_->setText(QString::fromStdString(state.error.value_or("")));

  // The lists are built anew only when what they show changed.
  const bool lists_changed = !shown_ || shown_->shortlist != state.shortlist || shown_->hits != state.hits ||
                             shown_->fetched != state.fetched || shown_->busy.has_value() != busy ||
                             shown_->uid != state.uid || shown_->title != state.title;
  // Busy is compared as yes or no, because it decides whether the Fetch buttons are enabled; a new
  // step text alone keeps the tables. Typing in the search field changes state.search but not the
  // hits, so the lists stay as they are while the user types.
  if (lists_changed) fill_lists(state);
  // Written only when it differs, because setText() moves the cursor to the end. Without the test,
  // a letter typed in the middle of a word would throw the cursor out of place.
  if (search_field_->text().toStdString() != state.search)
    search_field_->setText(QString::fromStdString(state.search));
  // Search needs a text and no running step. Since edits come back through refresh(), the button
  // follows each keystroke.
  search_->setEnabled(!busy && !state.search.empty());
  {
    // Without the blocker, setChecked() would emit toggled and call edit() from inside the
    // refresh.
    const QSignalBlocker quiet(keep_);
    keep_->setChecked(state.keep_unconfirmed);
  }
  keep_->setVisible(signed_in);

  // Signed in the sheet is 620 high; signed out it follows its content.
  const bool was_signed_in = shown_ && shown_->account && shown_->account->user;
  // Stored after the list comparison and was_signed_in have read the previous state; any earlier
  // and both would compare the new state with itself. It is a copy, since state refers to the
  // model's live object.
  shown_ = state;
  if (signed_in) {
    setFixedHeight(kShareSignedInHeight);
  } else {
    // setFixedHeight() sets the minimum and the maximum alike, so both must be released before the
    // sheet can shrink to the form.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    // Fits the height after a sign-out and whenever the sheet is already on screen. The first run
    // in the constructor, signed out and not yet visible, skips it.
    if (was_signed_in || isVisible()) adjustSize();
  }
}

void ShareSheet::refresh_account(const appmodel::ShareState& state, bool signed_in) {
  const bool busy = state.busy.has_value();
  signed_in_->setVisible(signed_in);
  sign_in_form_->setVisible(!signed_in);
  if (signed_in) {
    // Both dereferences rely on signed_in, which refresh() makes true only when the account and
    // its user are present.
    signed_in_as_->setText(tr("Signed in as %1").arg(QString::fromStdString(*state.account->user)));
    set_store_line(store_line_, store_text_, state.account);
    const std::string notice = state.account->notice.value_or("");
    // The notice is hidden when the Share sent none, so the bare prefix "The Share says:" is not
    // seen alone.
    notice_->setVisible(!notice.empty());
    notice_->setText(tr("The Share says: %1").arg(QString::fromStdString(notice)));
  }
  // Updated outside the signed-in branch, because the form also shows where the sign-in is kept
  // before anyone signs in.
  set_store_line(form_store_line_, form_store_, state.account);
  sign_out_->setEnabled(!busy);
  // Both fields are compared first, for the same reason as the search field: rewriting equal text
  // would move the cursor while typing. A value the model changes or clears does reach the field.
  if (user_->text().toStdString() != state.user) user_->setText(QString::fromStdString(state.user));
  if (password_->text().toStdString() != state.password) password_->setText(QString::fromStdString(state.password));
  // Sign In needs both fields filled and no step running.
  sign_in_->setEnabled(!busy && !state.user.empty() && !state.password.empty());

  findChild<QWidget*>(QStringLiteral("shareDivider"))->setVisible(signed_in);
  findChild<QWidget*>(QStringLiteral("shareCatalogue"))->setVisible(signed_in);
  signed_in_area_->setVisible(signed_in);
}

// With no catalogue the row turns into a hint with a Fetch Catalog button; with one it shows the
// counts, the age and Refresh.
void ShareSheet::refresh_catalogue(const appmodel::ShareState& state) {
  const bool has = state.catalogue.has_value();
  catalogue_counts_->setText(has ? share_catalogue_counts(state.catalogue->revisions, state.catalogue->fixtures)
                                 : tr("This bench has not fetched the Share's catalog yet."));
  if (has) {
    // An empty palette drops the label's own colours, so it goes back to the inherited text colour
    // once the hint, drawn in the secondary colour, gives way to real counts.
    catalogue_counts_->setPalette(QPalette());
  } else {
    use_secondary_text(catalogue_counts_);
  }
  catalogue_dot_->setVisible(has);
  catalogue_age_->setVisible(has);
  if (has) {
    catalogue_age_->setText(share_age(state.catalogue->age_days));
    // Starts from the label's current palette and replaces just the text colour: caution when the
    // catalogue is stale, secondary otherwise.
    QPalette tint = catalogue_age_->palette();
    tint.setColor(QPalette::WindowText, state.catalogue->stale ? severity_colour(SeverityColour::Caution, palette())
                                                               : secondary_text(palette()));
    catalogue_age_->setPalette(tint);
  }
  catalogue_button_->setText(has ? tr("Refresh") : tr("Fetch Catalog"));
  // Locked during any running step, not just a catalogue fetch.
  catalogue_button_->setEnabled(!state.busy);
}

void ShareSheet::fill_lists(const appmodel::ShareState& state) {
  // The result of the last download.
  empty_layout(result_->layout());
  result_->setVisible(state.fetched.has_value());
  if (state.fetched) {
    const auto& fetched = *state.fetched;
    // A path means the file was kept in the folder; without one the download was discarded, and
    // symbol, colour and wording follow from that.
    const bool kept = fetched.path.has_value();
    QHBoxLayout* head_row = nullptr;
    QWidget* head = row_of(result_, 8, &head_row);
    auto* symbol = new SymbolImage(kept ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("trash.circle.fill"),
                                   severity_mark(kept ? SeverityColour::PassMark : SeverityColour::CautionMark), 14,
                                   head);
    symbol->setAccessibleName({});
    head_row->addWidget(symbol);
    const QString file = QString::fromStdString(fetched.file);
    QLabel* what = plain_label(kept ? tr("Kept %1").arg(file) : tr("Discarded %1").arg(file),
                               ScaledFont{TextStyle::Subheadline, QFont::DemiBold}, head);
    what->setObjectName(QStringLiteral("shareResultLine"));
    head_row->addWidget(what);
    head_row->addWidget(plain_label(byte_count(static_cast<long long>(fetched.bytes)), ScaledFont{TextStyle::Caption},
                                    head, true));
    head_row->addStretch(1);
    result_->layout()->addWidget(head);
    // The findings are listed for kept and discarded files alike, each with its own severity, so
    // the reason for either outcome can be read here.
    for (const auto& finding : fetched.findings)
      result_->layout()->addWidget(severity_line(finding.severity, QString::fromStdString(finding.text),
                                                 ScaledFont{TextStyle::Caption}, result_));
  }

  // The unit's shortlist, or the note that there is no unit.
  QLayout* candidates = candidates_->layout();
  empty_layout(candidates);
  if (state.shortlist) {
    const auto& shortlist = *state.shortlist;
    QHBoxLayout* head_row = nullptr;
    QWidget* head = row_of(candidates_, 6, &head_row);
    QLabel* headline = plain_label(share_headline(state.title, shortlist.target),
                                   ScaledFont{TextStyle::Subheadline, QFont::DemiBold}, head);
    headline->setObjectName(QStringLiteral("shareHeadline"));
    head_row->addWidget(headline);
    QLabel* target = plain_label(share_target_line(shortlist.target), ScaledFont{TextStyle::Caption}, head, true);
    target->setObjectName(QStringLiteral("shareTarget"));
    head_row->addWidget(target);
    head_row->addStretch(1);
    candidates->addWidget(head);
    candidates->addWidget(plain_label(tr("Ranked by brand, name and channel count — the catalog holds no RDM IDs, so "
                                         "this is a guess until a file is downloaded and its own RDM block read."),
                                      ScaledFont{TextStyle::Caption}, candidates_, true, true));
    // The recommendation is optional, and its star matches the one on the recommended row in the
    // table.
    if (shortlist.recommendation) {
      QHBoxLayout* star_row = nullptr;
      QWidget* line = row_of(candidates_, 8, &star_row);
      line->setObjectName(QStringLiteral("shareRecommendation"));
      auto* star = new SymbolImage(QStringLiteral("star.fill"), palette_role(QPalette::Highlight), 10, line);
      star->setAccessibleName({});
      star_row->addWidget(star, 0, Qt::AlignTop);
      star_row->addWidget(plain_label(QString::fromStdString(shortlist.recommendation->text()),
                                      ScaledFont{TextStyle::Caption}, line, false, true),
                          1);
      candidates->addWidget(line);
    }
    for (const auto& finding : shortlist.findings)
      candidates->addWidget(severity_line(finding.severity, QString::fromStdString(finding.text),
                                          ScaledFont{TextStyle::Caption}, candidates_));
    // A shortlist can carry findings without a single candidate. Then the findings stand alone and
    // no empty table is drawn.
    if (!shortlist.candidates.empty()) {
      // Built without the manufacturer column, unlike the search results, which can mix brands.
      QTableWidget* table = entries(shortlist_rows(shortlist), false, state, candidates_);
      table->setObjectName(QStringLiteral("shareShortlistTable"));
      candidates->addWidget(table);
    }
  } else if (!state.uid) {
    // Shown only when no unit is set. With a unit but no shortlist neither branch runs, and the
    // whole section is hidden below.
    QLabel* note = plain_label(tr("No fixture with a report is selected, so there is nothing to rank against — search "
                                  "for a file by name below. A file fetched that way is checked against nothing, and "
                                  "says so."),
                               ScaledFont{TextStyle::Caption}, candidates_, true, true);
    note->setObjectName(QStringLiteral("shareNoUnit"));
    candidates->addWidget(note);
  }
  // Decided by what was actually added, so the cases above need no flag of their own.
  candidates_->setVisible(candidates->count() > 0);

  // What the last search found.
  QLayout* hits = hits_->layout();
  empty_layout(hits);
  // Three cases are told apart: no hits value means no search result and shows nothing, an empty
  // list shows the note below, and a filled one becomes a table.
  if (state.hits && !state.hits->empty()) {
    QTableWidget* table = entries(search_rows(*state.hits), true, state, hits_);
    table->setObjectName(QStringLiteral("shareHitsTable"));
    hits->addWidget(table);
  } else if (state.hits) {
    QLabel* note = plain_label(tr("Nothing in the catalog is named like that. The Share's name for a brand is not "
                                  "ESTA's — try the name printed on the fixture."),
                               ScaledFont{TextStyle::Caption}, hits_, true, true);
    note->setObjectName(QStringLiteral("shareNothingFound"));
    hits->addWidget(note);
  }
  hits_->setVisible(hits->count() > 0);
}

QTableWidget* ShareSheet::entries(const std::vector<ShareRow>& rows, bool show_manufacturer,
                                  const appmodel::ShareState& state, QWidget* parent) {
  QStringList titles{tr("Fixture")};
  if (show_manufacturer) titles << tr("Manufacturer");
  // The last title is blank because its column holds the Fetch buttons. That makes 7 columns, or 8
  // with the manufacturer.
  titles << tr("Revision") << tr("Changed") << tr("Modes") << tr("In folder") << tr("Source") << QString();
  auto* table = new QTableWidget(static_cast<int>(rows.size()), static_cast<int>(titles.size()), parent);
  table->setTabKeyNavigation(false);  // Tab goes on to the next control
  table->setHorizontalHeaderLabels(titles);
  // The blank header is still announced as Fetch to a screen reader. The index is taken from the
  // end, so it holds with and without the manufacturer column.
  table->horizontalHeaderItem(static_cast<int>(titles.size()) - 1)->setData(Qt::AccessibleTextRole, tr("Fetch"));
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(28);
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const ScaledFont body{TextStyle::Body};
  const ScaledFont caption{TextStyle::Caption};
  const ScaledFont mono{TextStyle::Caption, std::nullopt, true};
  const PaletteColour secondary(secondary_text);
  const bool busy = state.busy.has_value();
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const ShareRow& row = rows[static_cast<std::size_t>(r)];
    // c is a running column number, since everything after the fixture moves one to the right when
    // the manufacturer is shown: Revision is column 1 or 2. Cells must therefore be filled in the
    // order of the titles.
    int c = 0;
    QTableWidgetItem* fixture = scaled_cell(QString::fromStdString(row.entry.fixture), body,
                                            QString::fromStdString(row.entry.uuid));
    // The cell at `column` of this row: its text, and its star, in the look in use.
    const auto at = [table, r](int column) { return table->model()->index(r, column); };
    // Says in words what the star shows, for those who cannot see the icon.
    if (row.recommended) fixture->setData(Qt::AccessibleDescriptionRole, tr("Recommended"));
    // The cell goes into the table before its look is attached, because the look is addressed by
    // the table's model index for that row and column.
    table->setItem(r, c, fixture);
    if (row.recommended) follow_item_icon(table, at(c), QStringLiteral("star.fill"), palette_role(QPalette::Highlight));
    ++c;
    if (show_manufacturer) {
      table->setItem(r, c, scaled_cell(QString::fromStdString(row.entry.manufacturer), body));
      // c moves on here and not in the line above, so the item and its look get the same column.
      follow_item_text(table, at(c++), secondary);
    }
    const QString revision = QString::fromStdString(row.entry.revision);
    table->setItem(r, c++, scaled_cell(revision, caption, revision));
    table->setItem(r, c, scaled_cell(QString::fromStdString(knowledge::share::date_of(row.entry.last_modified)), mono));
    follow_item_text(table, at(c++), secondary);
    // An unknown result counts as no agreement, so the cell gets the plain tooltip and the
    // secondary colour instead of claiming a match.
    const bool agrees = row.footprint_agrees.value_or(false);
    QTableWidgetItem* widths = scaled_cell(
        share_widths(row.entry), mono,
        agrees ? tr("One of these modes is exactly as wide as the personality this unit is in.")
               : tr("The channel counts of this revision's modes."));
    table->setItem(r, c, widths);
    follow_item_text(table, at(c++), agrees ? severity_mark(SeverityColour::Pass) : secondary);
    // Receives the last download as well as the row, so the cell can take it into account. A
    // change of fetched also rebuilds the lists, which keeps this column current.
    table->setCellWidget(r, c++, folder_cell(share_folder_cell(row, state.fetched), table));
    table->setItem(r, c, scaled_cell(share_uploader(row.entry.uploader), caption));
    follow_item_text(table, at(c++), secondary);
    auto* fetch = new QPushButton(share_fetch_title(row.held), table);
    fetch->setObjectName(QStringLiteral("shareFetch"));
    fetch->setAutoDefault(false);
    // All fetch buttons share one object name, and this property tells which revision each belongs
    // to. The cast pins the type stored in the QVariant.
    fetch->setProperty("rid", QVariant::fromValue<qulonglong>(row.entry.rid));
    if (row.recommended) {
      follow_symbol_icon(fetch, QStringLiteral("star.fill"), palette_role(QPalette::Highlight));
      // A dynamic property that marks the recommended row's button as the prominent one, along
      // with its star and bold text.
      fetch->setProperty("prominent", true);
      scale_font(fetch, ScaledFont{TextStyle::Body, QFont::Bold});
      fetch->setToolTip(tr("The recommended revision — see the line above the list."));
    } else {
      fetch->setToolTip(tr("Download this revision into the bench's GDTF folder."));
    }
    // Set once when the row is built, which is why a change between busy and idle must rebuild the
    // lists.
    fetch->setEnabled(!busy);
    // Copied out for the click handler, because row refers to the caller's vector. That is a
    // temporary that is gone once the table has been built, long before a click.
    const std::uint64_t rid = row.entry.rid;
    connect(fetch, &QPushButton::clicked, this,
            [this, rid] { model_.share_fetch(rid); });
    table->setCellWidget(r, c++, fetch);
  }
  scale_item_fonts(table);
  // The widths are given as a function of the scale and not as fixed numbers, and the lambda
  // carries the manufacturer choice so the widths match the columns created above.
  apply_columns(table, [show_manufacturer](double scale) { return share_columns(scale, show_manufacturer); });
  // The height comes from the row count, so the table takes its place in the scrolling column with
  // a size of its own instead of being stretched by the layout.
  table->setFixedHeight(share_entries_height(static_cast<int>(rows.size())));
  return table;
}

}  // namespace veltrix::ui
