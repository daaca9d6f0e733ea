#pragma once
// The bodies of the report's list sections, each filled from the inputs into
// a section's (empty) content column: the complaint's readings with their
// evidence, the device state (shown findings, the identify reading, the
// model's known quirks), the problems met while reading, and the replies
// that held text which is not printable ASCII. Every text a unit, a model
// file or the engine wrote is shown as plain text. `open_help` opens a help
// topic address. GUI thread.

#include <QtWidgets/QVBoxLayout>
#include <functional>

#include "veltrix/ui/report/report_inputs.hpp"

namespace veltrix::ui {

using OpenHelp = std::function<void(const QString&)>;

// Per reading: its name, each piece of evidence (dot, the sentence rendered
// again in the chosen temperature unit, where it was found, help), and the
// closing line beside an info mark.
void fill_complaint_section(QVBoxLayout* content, const ReportInputs& inputs,
                            const OpenHelp& open_help);
// The shown findings, the identify reading (always an ok dot) and one
// indented block per known quirk with "Known for {model}: {source}".
void fill_device_state(QVBoxLayout* content, const ReportInputs& inputs, const OpenHelp& open_help);
// One monospaced line per problem.
void fill_problems(QVBoxLayout* content, const ReportInputs& inputs);
// Per reply: its label, what is shown and the bytes sent (only those selectable).
void fill_non_printable_text(QVBoxLayout* content, const ReportInputs& inputs);

}  // namespace veltrix::ui
