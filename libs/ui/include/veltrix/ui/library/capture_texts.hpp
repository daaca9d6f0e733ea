#pragma once
// What the capture offers say: the parameter capture banner's headline and
// detail (what the unit describes that the library does not know, or only
// the parameters it lists without describing), and the model-file sheet's
// summary of what was read. Pure; the current locale joins the lists.

#include <QtCore/QString>

#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/knowledge/profile/profile_export.hpp"

namespace veltrix::ui {

// The capture names no described parameter, only listed ones.
bool questions_only(const knowledge::export_::PidExport& pids);
QString pid_capture_headline(const knowledge::export_::PidExport& pids);
QString pid_capture_detail(const knowledge::export_::PidExport& pids);

// "Read from the fixture's own …: {n} personalities, {n} sensors, and {n}
// parameters listed. A model file describes the model, …".
QString profile_summary(const knowledge::profile::ProfileExport& capture);
// "{manufacturer} · {category} · model 0x%04X".
QString profile_caption(const knowledge::profile::ProfileExport& capture);

}  // namespace veltrix::ui
