#pragma once
// What the main window's start-up asks of the model before the bench has a
// line: the application log started (an internal failure an earlier run
// recorded becomes the model's internal_error, which the main window offers
// to report), and the first line itself: the one serial port that looks like
// a USB DMX widget, else the connection dialog (after the interrupted-work
// sheet when that shows).
//
//   start_app_log(model);
//   connect_first_line(&model);  // detached: the ports are listed off the GUI thread

#include <qcoro/qcorotask.h>

namespace veltrix::appmodel {

class AppModel;

// Starts the application log and stores what it says of an earlier run's
// failure (none: nothing recorded, or a record that does not read); then
// tells the log what the settings store noted (below).
void start_app_log(AppModel& model);

// What the settings store noted (a file that did not read, set aside or
// kept for the session, a file that cannot be saved), each one warning in
// the model's log naming the file, once; nothing for a file that reads and
// saves. The settings are read before the log starts, so this comes after
// it; what the store notes later is told as it comes.
void tell_settings_problems(AppModel& model);

// Nothing when the model is connected. Otherwise lists the serial ports in
// the background; exactly one likely widget is connected (labelled with its
// display name); none, several, or a listing that failed open the connection
// dialog unless the interrupted-work sheet shows, which then opens it when it
// closes. A line connected or being connected while the ports were listed is
// left alone.
QCoro::Task<> connect_first_line(AppModel* model);

}  // namespace veltrix::appmodel
