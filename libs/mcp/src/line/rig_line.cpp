/*
 * Presents a group of lines as one line. Work on a single line goes through `on_sole`, which gets
 * it from `sole` and hands back that method's refusal when the rig has none or several. A call
 * that names a universe finds its line through `on` instead. Questions about abilities are put to
 * the lines in turn, some needing one yes and others a yes from each.
 */
#include "veltrix/mcp/line/rig_line.hpp"

#include <string>

namespace veltrix::mcp::line {

namespace {

// The local `sole` holds its SharedLine until `op` has returned, and the request and the stop
// signal pass through unchanged.
template <class T, class Request, class Op>
Answer<T> on_sole(const RigLine& rig, const Request& request, const Stop& stop, Op op) {
  auto sole = rig.sole();
  if (!sole) return err(std::move(sole).error());
  return op(**sole, request, stop);
}

}  // namespace

// With several lines it refuses rather than take the first, so work never lands on a universe the
// caller did not name.
Result<SharedLine, std::string> RigLine::sole() const {
  if (lines_.empty()) {
    return err(std::string(
        "This rig has no universes open. Ask the technician to connect Veltrix to the rig again."));
  }
  if (lines_.size() == 1) return lines_.front();
  return err("This rig has " + std::to_string(lines_.size()) + " universes (" + numbers() +
             "), and this call names none of them. Pass `universe`: ask the technician which one "
             "the fixture is on when they have not said.");
}

std::string RigLine::numbers() const {
  std::string out;
  for (const auto& line : lines_) {
    auto u = line->universe();
    // Lines without a number are left out, so the list can be shorter than the count printed
    // beside it: universes 1, none and 4 give "1, 4" next to a count of 3.
    if (!u) continue;
    if (!out.empty()) out += ", ";
    out += std::to_string(*u);
  }
  return out;
}

std::string RigLine::describe() const {
  if (lines_.size() == 1) return lines_.front()->describe();
  return "an Art-Net rig of " + std::to_string(lines_.size()) + " universes (" + numbers() + ")";
}

Answer<tasks::scan::ScanReport> RigLine::scan(const tasks::scan::ScanRequest& request,
                                                    const Stop& stop) {
  return on_sole<tasks::scan::ScanReport>(
      *this, request, stop, [](Line& l, const auto& r, const Stop& s) { return l.scan(r, s); });
}

bool RigLine::is_simulated() const {
  // Without this the loop would find no real line in an empty rig and answer true.
  if (lines_.empty()) return false;
  for (const auto& line : lines_) {
    if (!line->is_simulated()) return false;
  }
  return true;
}

// One able line is enough, so true does not mean that `monitor` will run: with two lines it still
// answers with the refusal from `sole`.
bool RigLine::can_monitor() const {
  for (const auto& line : lines_) {
    if (line->can_monitor()) return true;
  }
  return false;
}

Answer<tasks::watch::WatchReport> RigLine::monitor(
    const tasks::watch::WatchRequest& request, const Stop& stop) {
  return on_sole<tasks::watch::WatchReport>(
      *this, request, stop, [](Line& l, const auto& r, const Stop& s) { return l.monitor(r, s); });
}

Answer<tasks::watch::LineWatchReport> RigLine::monitor_line(
    const tasks::watch::LineWatchRequest& request, const Stop& stop) {
  return on_sole<tasks::watch::LineWatchReport>(
      *this, request, stop,
      [](Line& l, const auto& r, const Stop& s) { return l.monitor_line(r, s); });
}

bool RigLine::can_drive() const {
  for (const auto& line : lines_) {
    if (line->can_drive()) return true;
  }
  return false;
}

Answer<tasks::load::LoadReport> RigLine::load(const tasks::load::LoadRequest& request,
                                                    const Stop& stop) {
  return on_sole<tasks::load::LoadReport>(
      *this, request, stop, [](Line& l, const auto& r, const Stop& s) { return l.load(r, s); });
}

Answer<tasks::sweep::SweepRecord> RigLine::sweep(
    const tasks::sweep::SweepRequest& request, const Stop& stop) {
  return on_sole<tasks::sweep::SweepRecord>(
      *this, request, stop, [](Line& l, const auto& r, const Stop& s) { return l.sweep(r, s); });
}

// Several lines have no one number to give, so the answer is empty, as it is for an empty rig.
std::optional<std::uint16_t> RigLine::universe() const {
  if (lines_.size() == 1) return lines_.front()->universe();
  return std::nullopt;
}

OnAnswer RigLine::on(std::uint16_t universe) const {
  for (const auto& line : lines_) {
    // A line without a universe compares unequal to any number, and the first match wins.
    if (line->universe() == universe) return Result<SharedLine, std::string>(line);
  }
  return Result<SharedLine, std::string>(err("This rig has no universe " +
                                             std::to_string(universe) + "; its universes are " +
                                             numbers() + "."));
}

}  // namespace veltrix::mcp::line
