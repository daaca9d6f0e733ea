#pragma once
// The body of the report's "Self-test": "Not supported by this fixture."
// alone for a unit that does not self-test; else the status line, one line
// per test it offers (number and description in the monospaced body font,
// its notes in the caption) and a finding row per finding. GUI thread.

#include <QtWidgets/QVBoxLayout>

#include "veltrix/findings/snapshot/self_test_info.hpp"
#include "veltrix/ui/report/report_sections.hpp"

namespace veltrix::ui {

void fill_self_test(QVBoxLayout* content, const findings::snapshot::SelfTestInfo& info,
                    const OpenHelp& open_help);

}  // namespace veltrix::ui
