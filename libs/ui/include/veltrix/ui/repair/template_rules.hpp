#pragma once
// Template rules: what the match-to-template sheet decides without drawing
// anything: which of its states shows, the line under its title, the
// second line of a candidate, and which controls show and may be used.
//
//   template_subtitle(state)   // "7FF1:00000001 · Example Spot, firmware 1.2"
//   template_controls(state).apply.enabled

#include <QtCore/QString>

#include "veltrix/appmodel/states/template_state.hpp"

namespace veltrix::ui {

// Reading (no template yet), the form, or the result of a preview or an apply.
enum class TemplateStep { Reading, Form, PreviewResult, AppliedResult };

TemplateStep template_step(const appmodel::TemplateState& state);

// The UID alone while reading; else the UID, " · ", the template's
// manufacturer and model that are present (joined by a space), and
// ", firmware {version}" when the version is known.
QString template_subtitle(const appmodel::TemplateState& state);

// A candidate's second line: its subtitle (else its UID), then " — " and
// why it cannot take the template when it cannot.
QString candidate_second_line(const appmodel::TemplateCandidate& candidate);

struct ControlState {
  bool shown = false;
  bool enabled = false;
  friend bool operator==(const ControlState&, const ControlState&) = default;
};

// Every control of the sheet in the state given. Candidate toggles are
// enabled exactly for the candidates without a reason against them.
struct TemplateControls {
  ControlState source;  // the "Settings from" picker: only with standards on file
  ControlState file;    // "File as Standard"
  ControlState cancel;
  ControlState preview;
  ControlState apply;
  ControlState done;
  friend bool operator==(const TemplateControls&, const TemplateControls&) = default;
};

TemplateControls template_controls(const appmodel::TemplateState& state);

}  // namespace veltrix::ui
