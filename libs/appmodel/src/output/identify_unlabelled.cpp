// Lighting every chosen unit without a device label, line by line, so the
// technician can find the units still to be labelled; the run's lit units
// are kept for the bar that reports them. Each line's units count as being
// lit (`lighting_`) from the ask until its answer is heard, so a let-go or a
// quit in between puts them out.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>
#include <map>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/line/output_line.hpp"

namespace veltrix::appmodel {

void OutputModel::identify_unlabelled() {
  if (!actions_.client() || core_facts_.fixtures().empty() || core_facts_.quitting()) return;
  stop_walk();
  // One group per line, the fixture list's order kept inside each.
  std::map<std::optional<std::uint16_t>, std::vector<std::string>> by_universe;
  for (const Fixture& unit : core_facts_.fixtures()) by_universe[unit.universe].push_back(unit.uid);
  std::vector<std::pair<LineOf<client::OutputLine>, std::vector<std::string>>> groups;
  for (auto& [universe, uids] : by_universe) {
    LineOf<client::OutputLine> line = actions_.client_for_universe(universe);
    if (!line) continue;
    std::vector<std::string> picked = readings_.chosen(uids);
    if (!picked.empty()) groups.emplace_back(line, std::move(picked));
  }
  actions_.run([this, groups]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    std::set<std::string> lit;
    std::vector<std::string> lines;
    for (const auto& group : groups) {
      lighting_.insert(group.second.begin(), group.second.end());
      auto lighting = heard_while(held, group.first->identify_unlabelled(group.second));
      std::optional<Heard<tasks::identify::UnlabelledReport>> heard = co_await lighting;
      if (!heard) co_return;
      for (const std::string& uid : group.second)
        if (auto asked = lighting_.find(uid); asked != lighting_.end()) lighting_.erase(asked);
      if (heard->failure) std::rethrow_exception(heard->failure);
      const std::optional<tasks::identify::UnlabelledReport>& report = heard->answer;
      for (const auto& uid : report->lit) lit.insert(uid.to_string());
      for (const auto& failed : report->failed) lines.push_back(failed.problem.text());
    }
    std::set<std::string> now = identifying();
    now.insert(lit.begin(), lit.end());
    set_identifying(now);
    set_unlabelled_lit(lit);
    if (lit.empty())
      lines.insert(lines.begin(),
                   QCoreApplication::translate(
                       "AppModel", "Every fixture on the line has a label; nothing was lit.")
                       .toStdString());
    if (lines.empty()) co_return;
    std::string message;
    for (const auto& text : lines) message += (message.empty() ? "" : "\n") + text;
    actions_.set_error_message(message);
  });
}

}  // namespace veltrix::appmodel
