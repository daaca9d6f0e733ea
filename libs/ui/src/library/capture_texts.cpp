// The capture offers' texts.

#include "veltrix/ui/library/capture_texts.hpp"

#include <QtCore/QCoreApplication>

#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"

namespace veltrix::ui {
namespace {

// Turns a PID export or a profile export into translated sentences ready to display. Each
// translation helper looks its text up under one fixed context, so a string moved from one helper
// to the other would no longer find its translation. The headline and the detail of a PID export
// both branch on questions_only, which keeps them telling the same story about whether the capture
// describes anything. Numbers and names are put in after translation, so a translated string has
// to keep its numbered markers.
QString banner_tr(const char* text) { return QCoreApplication::translate("PidCaptureBanner", text); }
QString sheet_tr(const char* text) { return QCoreApplication::translate("ProfileSheet", text); }

}  // namespace

// An export with no descriptions and no wanted parameters is not a question: it takes the
// describing texts, with a count of 0.
bool questions_only(const knowledge::export_::PidExport& pids) {
  return pids.file.pids.empty() && !pids.file.wanted.empty();
}

QString pid_capture_headline(const knowledge::export_::PidExport& pids) {
  if (questions_only(pids))
    return banner_tr("This fixture lists %1 parameters it won't describe, and nothing names them.")
        .arg(pids.file.wanted.size());
  return banner_tr("This fixture describes %1 parameters the PID library doesn't know.").arg(pids.file.pids.size());
}

QString pid_capture_detail(const knowledge::export_::PidExport& pids) {
  const QString model = QString::fromStdString(pids.model);
  if (questions_only(pids))
    return banner_tr("%1: sending this tells the library which parameters to look up in a manual. No names are "
                     "guessed, and no unit identity is included.")
        .arg(model);
  // Zero counts are left out. With 2 new, none changed and 3 wanted, the list holds "2 new" and "3
  // listed but undescribed".
  QStringList parts;
  if (!pids.new_pids.empty()) parts << banner_tr("%1 new").arg(pids.new_pids.size());
  if (!pids.changed.empty()) parts << banner_tr("%1 differ from the table").arg(pids.changed.size());
  if (!pids.file.wanted.empty()) parts << banner_tr("%1 listed but undescribed").arg(pids.file.wanted.size());
  // Both values go into one arg call, so a model name that happens to contain "%2" is not filled
  // in by the list.
  return banner_tr("%1: %2. Names, types and value labels from the fixture's own descriptions; no unit identity.")
      .arg(model, locale_list(parts));
}

QString profile_summary(const knowledge::profile::ProfileExport& capture) {
  // Zero counts stay in here, so a fixture without sensors reads "0 sensors".
  const QStringList counts{sheet_tr("%1 personalities").arg(capture.file.personalities.size()),
                           sheet_tr("%1 sensors").arg(capture.file.sensors.size()),
                           sheet_tr("%1 parameters listed").arg(capture.file.supported_parameters.size())};
  return sheet_tr("Read from the fixture's own DEVICE_INFO, DMX_PERSONALITY_DESCRIPTION and SENSOR_DEFINITION: %1. "
                  "A model file describes the model, not this unit — no readings, no current mode.")
      .arg(locale_list(counts));
}

QString profile_caption(const knowledge::profile::ProfileExport& capture) {
  return sheet_tr("%1 · %2 · model %3")
      .arg(QString::fromStdString(capture.file.manufacturer), QString::fromStdString(capture.file.product_category),
           hex4(capture.file.model_id));
}

}  // namespace veltrix::ui
