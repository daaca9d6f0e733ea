// The match-to-template sheet's rules: its step, the line under its title,
// a candidate's second line, and which controls show and may be used in
// each state.

#include <gtest/gtest.h>

#include "veltrix/ui/repair/template_rules.hpp"

namespace veltrix::ui {
namespace template_rules_test {

using appmodel::TemplateCandidate;
using appmodel::TemplateState;
using tasks::template_::ApplyReport;
using tasks::template_::SettingsTemplate;
using tasks::template_::TemplateSetting;

// Feeds hand-built states to template_subtitle, candidate_second_line, template_step and
// template_controls and compares what they return, with no widget involved. reading() gives a
// running state without a template, and form() turns it into an idle one with a template and
// candidates. The controls test copies such states and changes one property at a time, so a table
// row can be read against the row it was derived from. The expected values show that a present
// result decides the step ahead of the template, and that running then changes which of the shown
// controls are enabled.
TemplateState reading() {
  TemplateState state;
  state.uid = "7FF1:00000001";
  state.title = "Spot 1";
  state.running = true;
  return state;
}

// The form with one setting and `candidates`, idle.
TemplateState form(std::vector<TemplateCandidate> candidates) {
  TemplateState state = reading();
  // reading() leaves running set, and a running form has its controls disabled, so it must be
  // cleared here.
  state.running = false;
  state.template_ = SettingsTemplate{};
  // One default setting is enough to make the form usable: with an empty list, file, preview and
  // apply are shown but disabled.
  state.template_->settings.push_back(TemplateSetting{});
  state.candidates = std::move(candidates);
  return state;
}

TEST(TemplateRules, TheSubtitleNamesTheTemplatesModelAndFirmwareWhenKnown) {
  TemplateState state = reading();
  EXPECT_EQ(template_subtitle(state), QStringLiteral("7FF1:00000001"));
  state.template_ = SettingsTemplate{};
  EXPECT_EQ(template_subtitle(state), QStringLiteral("7FF1:00000001 · "));
  state.template_->software_version = "1.2";
  EXPECT_EQ(template_subtitle(state), QStringLiteral("7FF1:00000001 · , firmware 1.2"));
  state.template_->model = "Spot";
  EXPECT_EQ(template_subtitle(state), QStringLiteral("7FF1:00000001 · Spot, firmware 1.2"));
  state.template_->manufacturer = "Example";
  // Without a version the whole ", firmware …" part goes, comma included, and the manufacturer
  // stands before the model with a space between.
  state.template_->software_version.reset();
  EXPECT_EQ(template_subtitle(state), QStringLiteral("7FF1:00000001 · Example Spot"));
}

TEST(TemplateRules, ACandidatesSecondLineFallsBackToItsUidAndKeepsItsReason) {
  EXPECT_EQ(candidate_second_line({"7FF1:00000002", "Spot 2", "Truss 1 · 7FF1:00000002", std::nullopt, true}),
            QStringLiteral("Truss 1 · 7FF1:00000002"));
  // With no location text the uid takes its place, so two units with the same name can still be
  // told apart.
  EXPECT_EQ(candidate_second_line({"7FF1:00000002", "Spot 2", std::nullopt, std::nullopt, true}),
            QStringLiteral("7FF1:00000002"));
  // The reason is appended after whichever text was picked, so the fallback to the uid does not
  // lose it.
  EXPECT_EQ(candidate_second_line({"7FF1:00000002", "Spot 2", std::nullopt, "Other model", false}),
            QStringLiteral("7FF1:00000002 — Other model"));
}

TEST(TemplateRules, EveryControlShowsAndEnablesByState) {
  // The first flag says whether a control is shown, the second whether it may be used; off is
  // therefore visible but greyed.
  const ControlState hidden{false, false}, off{true, false}, on{true, true};
  const TemplateCandidate fit{"7FF1:00000002", "Spot 2", std::nullopt, std::nullopt, true};
  const TemplateCandidate unfit{"7FF1:00000003", "Spot 3", std::nullopt, "Other model", false};
  // Differs from fit in chosen alone, so the rows that use it isolate the effect of the choice.
  TemplateCandidate unchosen = fit;
  unchosen.chosen = false;

  TemplateState with_filed = form({fit});
  // One filed entry is what makes the source control appear; a form without any keeps it hidden.
  with_filed.filed.push_back({"/captures/templates/spot.json", "spot", {}});
  TemplateState running = with_filed;
  running.running = true;
  TemplateState no_settings = form({fit});
  no_settings.template_->settings.clear();
  TemplateState preview = form({fit});
  // The template and candidates stay in place, so this also proves that a result outranks them
  // when the step is picked.
  preview.result = ApplyReport{};
  // dry_run is what separates the two result steps: set, the report is a preview, while the
  // default report used for applied below counts as applied.
  preview.result->dry_run = true;
  TemplateState preview_none_chosen = preview;
  // Replaces the candidates after the preview was made: the result stays on show, but apply is
  // disabled because nobody is left to apply to.
  preview_none_chosen.candidates = {unchosen};
  TemplateState preview_running = preview;
  preview_running.running = true;
  TemplateState applied = form({fit});
  applied.result = ApplyReport{};
  TemplateState applied_running = applied;
  applied_running.running = true;

  struct Case {
    const char* what;
    TemplateState state;
    TemplateStep step;
    TemplateControls controls;  // source, file, cancel, preview, apply, done
  };
  // Cancel depends on the step as well as on running: it is enabled while reading, disabled in a
  // running form or preview, and hidden once applied. Preview and apply in the form need a setting
  // and at least one candidate that is both fit and chosen.
  const std::vector<Case> cases = {
      {"reading", reading(), TemplateStep::Reading, {hidden, hidden, on, hidden, hidden, hidden}},
      {"form, nothing filed", form({fit}), TemplateStep::Form, {hidden, on, on, on, on, hidden}},
      {"form with standards", with_filed, TemplateStep::Form, {on, on, on, on, on, hidden}},
      {"form running", running, TemplateStep::Form, {off, off, off, off, off, hidden}},
      {"no settings", no_settings, TemplateStep::Form, {hidden, off, on, off, off, hidden}},
      {"no other units", form({}), TemplateStep::Form, {hidden, on, on, off, off, hidden}},
      {"every candidate unfit", form({unfit}), TemplateStep::Form, {hidden, on, on, off, off, hidden}},
      {"none chosen", form({unchosen, unfit}), TemplateStep::Form, {hidden, on, on, off, off, hidden}},
      {"preview", preview, TemplateStep::PreviewResult, {hidden, hidden, on, hidden, on, hidden}},
      {"preview, none chosen", preview_none_chosen, TemplateStep::PreviewResult,
       {hidden, hidden, on, hidden, off, hidden}},
      {"preview, applying", preview_running, TemplateStep::PreviewResult, {hidden, hidden, off, hidden, off, hidden}},
      {"applied", applied, TemplateStep::AppliedResult, {hidden, hidden, hidden, hidden, hidden, on}},
      {"applied, reading the units again", applied_running, TemplateStep::AppliedResult,
       {hidden, hidden, hidden, hidden, hidden, off}},
  };
  for (const Case& c : cases) {
    // Names the row in the failure output, since the assertions below are shared by the whole
    // table.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(template_step(c.state), c.step);
    const TemplateControls got = template_controls(c.state);
    // Each control is compared by itself and labelled, so one run reports every control that
    // differs instead of a single mismatch.
    EXPECT_EQ(got.source, c.controls.source) << "source";
    EXPECT_EQ(got.file, c.controls.file) << "file";
    EXPECT_EQ(got.cancel, c.controls.cancel) << "cancel";
    EXPECT_EQ(got.preview, c.controls.preview) << "preview";
    EXPECT_EQ(got.apply, c.controls.apply) << "apply";
    EXPECT_EQ(got.done, c.controls.done) << "done";
  }
}

}  // namespace template_rules_test
}  // namespace veltrix::ui
