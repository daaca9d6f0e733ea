#pragma once
// Qt holds back an application shortcut from every window a modal one
// shadows, so with a sheet or an alert up its key would reach the sheet and
// do nothing. `keep_key_over_modal` hands the action's keys, pressed under a
// modal window, to the action itself (while it is enabled): the Quit key and
// F1 for Help work from every sheet. The watcher lives as long as the action.
//
//   keep_key_over_modal(quit_action);

class QAction;

namespace veltrix::ui {

void keep_key_over_modal(QAction* action);

}  // namespace veltrix::ui
