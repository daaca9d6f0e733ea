// The behaviour check sheet: the engine's check of a unit's RDM behaviour,
// run as a user action, its report shown beside what the unit's model file
// says the model is known to do, and the report copied as plain text.

#include <qcoro/qcorofuture.h>

#include <QtCore/QString>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "listed_title.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/client/knowledge/behaviour_notes.hpp"
#include "veltrix/client/line/library_line.hpp"
#include "veltrix/session/behaviour_run.hpp"

namespace veltrix::appmodel {

namespace {

using findings::behaviour::Outcome;

// Tells the openings of the sheet apart.
std::uint64_t next_opening() {
  static std::uint64_t last = 0;
  return ++last;
}

const char* tag(Outcome outcome) {
  switch (outcome) {
    case Outcome::Passed:
      return "PASS";
    case Outcome::Failed:
      return "FAIL";
    case Outcome::Skipped:
      break;
  }
  return "--  ";
}

}  // namespace

void LibraryModel::show_behaviour(const std::optional<std::string>& asked) {
  const std::optional<std::string> uid = asked ? asked : facts_.selected_uid();
  if (!uid) return;
  LineOf<client::LibraryLine> line = actions_.client_for(*uid);
  if (!line) return;
  auto title = listed_title(facts_.fixtures(), *uid);
  if (!title) return;
  BehaviourState sheet;
  sheet.uid = *uid;
  sheet.title = *title;
  sheet.opening = next_opening();
  set_behaviour(sheet);
  // The answer belongs to this opening only: a sheet closed, or opened again
  // (for this unit or another) meanwhile, is left as it is.
  const std::uint64_t opening = sheet.opening;
  auto still_this = [this, opening] {
    return behaviour() && behaviour()->opening == opening;
  };
  actions_.run(
      [this, line, uid = *uid, still_this]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto checking =
            answer_while(held, line->behaviour_check(uid), [still_this] { return still_this(); });
        std::optional<session::BehaviourRun> checked = co_await checking;
        if (!checked) co_return;
        session::BehaviourRun& result = *checked;
        BehaviourState shown = *behaviour();
        shown.report = std::move(result.report);
        set_behaviour(shown);
        if (!still_this()) co_return;
        shown = *behaviour();
        shown.saved = std::move(result.saved);
        set_behaviour(shown);
        if (!still_this()) co_return;
        shown = *behaviour();
        shown.known = std::move(result.known);
        set_behaviour(shown);
      },
      [this, still_this] {
        if (still_this()) set_behaviour(std::nullopt);
      });
}

void LibraryModel::copy_behaviour(const findings::behaviour::BehaviourReport& report,
                                  const knowledge::quirks::KnownBehaviour& known) {
  const std::string indent = "       ";
  std::vector<std::string> lines;
  lines.push_back(report.uid.to_string() + " \u2014 RDM behavior check");
  lines.emplace_back();
  lines.push_back(report.summary.text());
  if (known.summary) lines.push_back(known.summary->text());
  lines.emplace_back();
  for (const auto& check : report.checks) {
    lines.push_back(std::string(tag(check.outcome)) + " " + check.section + "  " +
                    check.name.text());
    if (check.outcome != Outcome::Passed) lines.push_back(indent + check.detail.text());
    for (const auto& note : client::notes_for(known, check.id)) {
      lines.push_back(indent + note.note.text());
      lines.push_back(indent + "source: " + note.source);
    }
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  actions_.services().platform->copy_to_clipboard(QString::fromStdString(text));
}

}  // namespace veltrix::appmodel
