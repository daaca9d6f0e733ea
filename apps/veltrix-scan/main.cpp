// veltrix-scan: discovers the simulated line (as the VELTRIX_SIM_ variables
// describe it) and prints each unit found: UID, manufacturer, model, DMX
// address and footprint, and label; a unit found but not readable gets its
// row with the reason in place of those columns, and what discovery could
// not settle (a UID two units share) follows with the sentence a saved
// report gives it. `--help` prints the help. A bad variable is reported
// with its sentence and the scan exits with status 2; a failed discovery
// with 1.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace {

using veltrix::rdm::Controller;
using veltrix::rdm::DeviceIdentity;
using veltrix::rdm::SubDevice;
using veltrix::rdm::Uid;

// The scan's own controller UID, in ESTA's prototyping block.
constexpr Uid kScanner{0x7FF0, 0x00005CA0};

using Row = std::vector<std::string>;

std::string shown(const std::optional<veltrix::rdm::pid::text::Text>& text) {
  return text && !text->shown.empty() ? text->shown : "-";
}

Row row_of(const DeviceIdentity& id) {
  std::string maker = shown(id.manufacturer_label);
  if (maker == "-") {
    if (auto registered = id.uid.manufacturer_name()) maker = std::string(*registered);
  }
  const bool has_address = id.info.dmx_footprint > 0 && id.info.dmx_start_address != 0xFFFF;
  return {id.uid.to_string(),
          maker,
          shown(id.model_description),
          has_address ? std::to_string(id.info.dmx_start_address) : "-",
          std::to_string(id.info.dmx_footprint),
          shown(id.device_label)};
}

// The row of a unit that was found but could not be read: its UID, then why.
Row unreadable(const Uid& uid, const std::string& reason) {
  return {uid.to_string(), "not readable: " + reason};
}

// Prints the rows under the first (the header) in aligned columns. A row
// shorter than the header ends in a cell that runs on to the end of the line
// and sets no column's width.
void print_table(const std::vector<Row>& rows) {
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const Row& row : rows) {
    const std::size_t measured = row.size() < widths.size() ? row.size() - 1 : row.size();
    for (std::size_t c = 0; c < measured; ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line;
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const std::string& cell = rows[r][c];
      const bool last = c + 1 == rows[r].size();
      // Numbers (address, footprint) are right-aligned.
      const bool numeric = c == 3 || c == 4;
      const std::string pad(last ? 0 : widths[c] - cell.size(), ' ');
      line += numeric ? pad + cell : (last ? cell : cell + pad);
      if (!last) line += "  ";
    }
    std::printf("%s\n", line.c_str());
    if (r == 0) {
      std::string rule;
      for (std::size_t c = 0; c < widths.size(); ++c) {
        rule += std::string(widths[c], '-');
        if (c + 1 < widths.size()) rule += "  ";
      }
      std::printf("%s\n", rule.c_str());
    }
  }
}

// What `--help` prints.
void print_help() {
  std::printf(
      "Usage: veltrix-scan [--help]\n\n"
      "Discovers the simulated RDM line and prints each unit found: UID, manufacturer, model,\n"
      "DMX address, footprint and label. A unit that answers discovery but cannot be read keeps\n"
      "its row, with the reason in place of those columns; a UID that more than one unit\n"
      "answers to is named.\n\n"
      "The line is the simulated bench, shaped by these environment variables:\n");
  for (const std::string_view name : veltrix::rdm::sim::SimEnv::kVariables)
    std::printf("  %.*s\n", static_cast<int>(name.size()), name.data());
  std::printf(
      "\nExit status: 0 after a scan, 1 when discovery fails, 2 for a bad variable or argument.\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string first = argv[1];
    if ((first == "--help" || first == "-h") && argc == 2) {
      print_help();
      return 0;
    }
    std::fprintf(stderr, "veltrix-scan: unexpected argument \"%s\"; it takes none but --help\n",
                 (first == "--help" || first == "-h") ? argv[2] : argv[1]);
    return 2;
  }
  auto line = veltrix::rdm::sim::bench_from_env();
  if (!line) {
    std::fprintf(stderr, "%s\n", line.error().message().c_str());
    return 2;
  }

  Controller controller(std::make_unique<veltrix::rdm::sim::SimResponder>(std::move(*line)),
                        kScanner);
  auto found = controller.discover();
  if (!found) {
    std::fprintf(stderr, "veltrix-scan: discovery failed: %s\n", found.error().message().c_str());
    return 1;
  }
  std::vector<Uid> uids = *found;
  std::sort(uids.begin(), uids.end());

  std::vector<Row> rows = {{"UID", "Manufacturer", "Model", "Address", "Footprint", "Label"}};
  for (const Uid& uid : uids) {
    auto info = SubDevice(controller, uid).device_info();
    if (!info) {
      rows.push_back(unreadable(uid, info.error().message()));
      continue;
    }
    auto identity = controller.identity_with(uid, *info);
    if (!identity) {
      rows.push_back(unreadable(uid, identity.error().message()));
      continue;
    }
    rows.push_back(row_of(*identity));
  }

  std::printf("Simulated line: %zu unit%s found\n\n", uids.size(), uids.size() == 1 ? "" : "s");
  print_table(rows);
  // Each part of the line discovery could not settle, with the sentence a
  // saved report gives it: a UID two units share is named there.
  std::vector<std::string> problems;
  const auto unresolved = controller.unresolved();
  const auto findings =
      veltrix::findings::assess::unresolved_findings(unresolved, veltrix::text::Locale());
  for (std::size_t i = 0; i < unresolved.size(); ++i) {
    const auto& entry = unresolved[i];
    std::string where = entry.uid.to_string();
    if (entry.through) where += " to " + entry.through->to_string();
    problems.push_back("unresolved " + where + ": " +
                       std::string(veltrix::rdm::json_name(entry.reason)) + "\n  " +
                       findings[i].finding.text);
  }
  if (!problems.empty()) {
    std::printf("\n");
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  }
  return 0;
}
