// A unit's display name and its live faults, as the handlers show them.

#include "veltrix/mcp/server/issues.hpp"

#include <gtest/gtest.h>

namespace server = veltrix::mcp::server;
namespace snapshot = veltrix::findings::snapshot;
using veltrix::findings::assess::Finding;
using veltrix::findings::assess::Severity;
using veltrix::rdm::pid::text::Text;

namespace issues_test {

// The label is added in quotes after the model. Without a model description the number stands in,
// as four hex digits: 171 becomes 0x00AB. An empty label counts as none, so no empty quotes
// appear.
TEST(UnitName, ModelThenLabel) {
  struct Case {
    std::optional<std::string> model, label;
    std::string name;
  };
  for (const Case& c : std::vector<Case>{
           {std::nullopt, std::nullopt, "model 0x00AB"},
           {std::nullopt, "", "model 0x00AB"},
           {"Spot 300", std::nullopt, "Spot 300"},
           {"Spot 300", "FOH 3", "Spot 300 \"FOH 3\""},
           {std::nullopt, "FOH 3", "model 0x00AB \"FOH 3\""},
       }) {
    snapshot::DiagnosticSnapshot s;
    s.identity.info.model_id = 171;
    if (c.model) s.identity.model_description = Text{*c.model, std::nullopt};
    if (c.label) s.identity.device_label = Text{*c.label, std::nullopt};
    EXPECT_EQ(server::unit_name(s), c.name);
  }
}

// The order is config, extras, self-test, then the sub-devices in turn, with a sub-device's own
// findings before its config. Severity does not reorder: the warning "config-warn" stays ahead of
// the error "extras-error". Findings at Ok are dropped, so the second sub-device adds nothing.
TEST(Issues, FindingsAboveOkInReportOrder) {
  auto f = [](Severity severity, const char* id) { return Finding(severity, id, {}, id); };
  snapshot::DiagnosticSnapshot s;
  s.config.findings = {f(Severity::Ok, "config-ok"), f(Severity::Warning, "config-warn")};
  s.extras.findings = {f(Severity::Error, "extras-error")};
  s.self_test.findings = {f(Severity::Warning, "self-test")};
  snapshot::SubDeviceReport one;
  one.findings = {f(Severity::Error, "sub-1")};
  one.config.findings = {f(Severity::Warning, "sub-1-config")};
  snapshot::SubDeviceReport two;
  two.config.findings = {f(Severity::Ok, "sub-2-ok")};
  s.sub_devices = {one, two};
  std::vector<std::string> ids;
  for (const server::Issue& i : server::issues(s)) ids.push_back(i.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"config-warn", "extras-error", "self-test", "sub-1",
                                           "sub-1-config"}));
  EXPECT_TRUE(server::issues(snapshot::DiagnosticSnapshot{}).empty());
}

// The entry's name serves as the id when it has one, even though 0x21 is set as well; without a
// name the id is built from the number, 1 giving "status-0x0001". The third entry is cleared, so
// three entries leave two, still in their order.
TEST(ActiveStatus, UnclearedEntriesByName) {
  std::vector<snapshot::StatusEntry> entries(3);
  entries[0].id = 1;
  entries[0].severity = Severity::Warning;
  entries[0].text = "lamp hours";
  entries[1].id = 0x21;
  entries[1].name = "STS_OVERTEMP";
  entries[1].severity = Severity::Error;
  entries[1].text = "too hot";
  entries[2].id = 0x22;
  entries[2].cleared = true;
  const auto live = server::active_status(entries);
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].id, "status-0x0001");
  EXPECT_EQ(live[0].text, "lamp hours");
  EXPECT_EQ(live[0].severity, Severity::Warning);
  EXPECT_EQ(live[1].id, "STS_OVERTEMP");
  EXPECT_EQ(live[1].severity, Severity::Error);
}

}  // namespace issues_test
