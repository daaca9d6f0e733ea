#pragma once
// ShareSheet: finding and fetching a fixture's GDTF file from the public
// GDTF Share with the bench's own account, 900 wide. Signed out: the
// sign-in form (the password in password echo mode, sent as typed and
// cleared once the sign-in succeeds) and where the bench keeps the sign-in.
// Signed in (620 high): who is signed in, the catalogue line with its
// fetch, the last failure, the last download's result, the unit's
// shortlist and the search by name, each list an entries table with a
// fetch button per row. The running step's text shows in the heading with a
// small progress bar, and every button that starts a step is disabled
// meanwhile; "Done" closes the sheet through the model. The text fields
// write through to the model's share state; every action is one model
// operation. GUI thread.
//
//   presenter.add({"shareSheet", ..., [&](QWidget* host) {
//     return new ShareSheet(model.library_model(), model.services().platform, model.share_site(),
//                           open_help, host); }, ...});

#include <functional>
#include <memory>
#include <string>

#include "veltrix/appmodel/states/share_state.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTableWidget;

namespace veltrix::appmodel {
class LibraryModel;
class PlatformServices;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

struct ShareRow;

class ShareSheet final : public SheetFrame {
  Q_OBJECT

 public:
  // `platform` opens the site's pages (none: nothing opens); `share_site` is the site's address.
  ShareSheet(appmodel::LibraryModel& model, std::shared_ptr<appmodel::PlatformServices> platform,
             const std::string& share_site, std::function<void(const QString&)> open_help,
             QWidget* parent = nullptr);

  QWidget* busy_line() const { return busy_; }
  QLabel* busy_text() const { return busy_text_; }
  QWidget* sign_in_form() const { return sign_in_form_; }
  QLineEdit* user_field() const { return user_; }
  QLineEdit* password_field() const { return password_; }
  QPushButton* sign_in_button() const { return sign_in_; }
  QWidget* signed_in_lines() const { return signed_in_; }
  QPushButton* sign_out_button() const { return sign_out_; }
  QLabel* catalogue_counts() const { return catalogue_counts_; }
  QLabel* catalogue_age() const { return catalogue_age_; }
  QPushButton* catalogue_button() const { return catalogue_button_; }
  QWidget* failure_line() const { return failure_; }
  QLineEdit* search_field() const { return search_field_; }
  QPushButton* search_button() const { return search_; }
  QCheckBox* keep_box() const { return keep_; }
  QPushButton* done_button() const { return done_; }
  // The fetch buttons of every entries table shown, in order.
  QList<QPushButton*> fetch_buttons() const;

  // Escape: the same as "Done".
  void reject() override;

 protected:
  // Return in the password field signs in, in the search field searches,
  // in the user-name field does nothing; never "Done".
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void refresh_account(const appmodel::ShareState& state, bool signed_in);
  void refresh_catalogue(const appmodel::ShareState& state);
  void fill_lists(const appmodel::ShareState& state);
  QTableWidget* entries(const std::vector<ShareRow>& rows, bool show_manufacturer, const appmodel::ShareState& state,
                        QWidget* parent);
  void edit(const std::function<void(appmodel::ShareState&)>& change);

  appmodel::LibraryModel& model_;
  QUuid id_;
  std::optional<appmodel::ShareState> shown_;
  QWidget* busy_;
  QLabel* busy_text_;
  QWidget* sign_in_form_;
  QLineEdit* user_;
  QLineEdit* password_;
  QPushButton* sign_in_;
  QLabel* form_store_;
  QWidget* form_store_line_;
  QWidget* signed_in_;
  QLabel* signed_in_as_;
  QPushButton* sign_out_;
  QWidget* store_line_;
  QLabel* store_text_;
  QLabel* notice_;
  QScrollArea* signed_in_area_;
  QLabel* catalogue_counts_;
  QLabel* catalogue_dot_;
  QLabel* catalogue_age_;
  QPushButton* catalogue_button_;
  QWidget* failure_;
  QLabel* failure_text_;
  QWidget* result_;
  QWidget* candidates_;
  QLineEdit* search_field_;
  QPushButton* search_;
  QWidget* hits_;
  QCheckBox* keep_;
  QPushButton* done_;
};

}  // namespace veltrix::ui
