// Session: settings templates read from a unit, applied to its twins, and
// kept in the captures store.
#include <string>

#include "veltrix/core/log.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/tasks/template/template.hpp"
#include "veltrix/tasks/template/templates.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sub_device.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace template_ = tasks::template_;
using text::Message;
using text::Sentence;

namespace {

// A transport error means the line itself failed, so apply_template gives up on the whole run; an
// error of another kind from DEVICE_INFO costs just the one unit, which is reported as skipped.
bool is_transport(const rdm::RdmError& e) { return e.kind() == rdm::RdmError::Kind::Transport; }

// Whether a SET went out and was taken or may have been: what a failed apply
// must still tell.
bool written_to_unit(const template_::SettingChange& change) {
  // Changed counts by itself, while Unverified counts only with a `before` value: an Unverified
  // change whose `before` is empty is left out of the log.
  return change.outcome == template_::SettingOutcome::Changed ||
         (change.outcome == template_::SettingOutcome::Unverified && change.before);
}

// An absent value is written as the word null, so a log line still has both its from and its to
// part.
std::string value_text(const std::optional<template_::SettingValue>& value) {
  return value ? ::veltrix::json::write(*value) : std::string("null");
}

// The line failed part-way: the report is lost, so the log keeps what was
// already written to the units.
void log_written(const std::vector<template_::UnitResult>& done) {
  // Walks the units finished so far plus the one that failed, which apply_template adds to the
  // report before it calls this.
  for (const auto& unit : done)
    for (const auto& change : unit.changes)
      if (written_to_unit(change))
        core::log::warn("veltrix::template", "apply ended by a line failure after changing " +
                                                 unit.uid.to_string() + " " + change.name + " from " +
                                                 value_text(change.before) + " to " + value_text(change.after));
}

}  // namespace

template_::SettingsTemplate Session::read_template(const rdm::Uid& uid) {
  const auto locale = core_->settings->locale.get();
  auto held = core_->hold_controller();
  return value_or_throw(template_::read_template(*held, uid, *locale));
}

// Throws when saving is off, since the caller expects the path of a filed template;
// saved_templates answers the same state with an empty list.
std::string Session::save_template(const template_::SettingsTemplate& settings_template) {
  const auto store = core_->settings->captures.get();
  if (!*store) throw Error::failed("saving is off: nowhere to keep a template");
  auto path = veltrix::tasks::template_::save_template(**store, settings_template);
  if (!path) throw Error::failed("filing the template: " + path.error().message());
  return path->string();
}

template_::SettingsTemplate Session::read_saved_template(const std::string& path) {
  auto read = veltrix::tasks::template_::read_template(path);
  if (!read) throw Error::failed(path + ": " + read.error().message());
  return std::move(*read);
}

std::vector<veltrix::tasks::template_::SavedTemplate> Session::saved_templates() const {
  const auto store = core_->settings->captures.get();
  if (!*store) return {};
  return veltrix::tasks::template_::templates(**store);
}

void Session::delete_saved_template(const std::string& path) {
  const auto store = core_->settings->captures.get();
  if (!*store) throw Error::failed("saving is off: no templates to delete");
  if (auto removed = veltrix::tasks::template_::delete_template(**store, path); !removed)
    throw Error::failed(path + ": " + removed.error().message());
}

template_::ApplyReport Session::apply_template(const template_::SettingsTemplate& settings_template,
                                               const std::vector<rdm::Uid>& uids, bool dry_run) {
  const auto locale = core_->settings->locale.get();
  template_::ApplyReport report;
  report.source = settings_template.source;
  report.model = settings_template.model;
  report.software_version = settings_template.software_version;
  report.dry_run = dry_run;

  // One hold of the controller covers the whole loop and the closing time stamp, so it is not
  // given back between units.
  auto held = core_->hold_controller();
  // Hands back the error instead of throwing it, so each call site reads as a throw. It captures
  // the report by reference: whatever must reach the log has to be in report.units before the
  // call.
  const auto fail = [&](const rdm::RdmError& error) {
    log_written(report.units);
    return to_error(error);
  };
  for (const rdm::Uid& uid : uids) {
    template_::UnitResult unit;
    unit.uid = uid;
    // Settled before anything is sent to the unit: the source already is what the template was
    // read from.
    if (uid == settings_template.source) {
      unit.label = settings_template.source_label;
      unit.skipped = Sentence(Message("template-is-source").arg("uid", uid.to_string()), *locale);
      report.units.push_back(std::move(unit));
      continue;
    }
    const rdm::SubDevice root(*held, uid);
    auto info = root.device_info();
    if (!info) {
      if (is_transport(info.error())) throw fail(info.error());
      unit.skipped = Sentence(
          Message("template-unit-silent").arg("uid", uid.to_string()).arg("error", info.error().message()), *locale);
      report.units.push_back(std::move(unit));
      continue;
    }
    // The label serves the report alone, so a failed read leaves it empty and the unit goes on.
    std::optional<std::string> label;
    if (auto read = root.label(rdm::pid::kDeviceLabel)) label = std::move(*read).into_display();
    // fits answers with the reason the template does not suit this unit; an empty answer lets the
    // apply go ahead.
    if (auto why = settings_template.fits(uid, *info)) {
      unit.label = std::move(label);
      unit.skipped = Sentence(std::move(*why), *locale);
      report.units.push_back(std::move(unit));
      continue;
    }
    // Receives the changes made before a failure. They are moved into `unit` and the unit into the
    // report before `fail` runs, or the log would miss the unit that was half written.
    std::vector<template_::SettingChange> before_failure;
    auto applied = template_::apply_to_unit(*held, uid, settings_template, dry_run, *locale, &before_failure);
    if (!applied) {
      unit.changes = std::move(before_failure);
      report.units.push_back(std::move(unit));
      throw fail(applied.error());
    }
    // The result of apply_to_unit takes the place of the local `unit`, so the label read above has
    // to be carried over to it.
    applied->label = std::move(label);
    report.units.push_back(std::move(*applied));
  }
  report.applied_at_unix_ms = findings::snapshot::unix_ms(*held);
  // has_value() adds 0 or 1: with the source and one silent unit among the uids, those two bring
  // `skipped` to 2.
  for (const auto& unit : report.units) {
    report.changed += unit.changed;
    report.refused += unit.refused;
    report.skipped += unit.skipped.has_value();
  }
  return report;
}

}  // namespace veltrix::session
