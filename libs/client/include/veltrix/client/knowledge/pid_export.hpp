#pragma once
// What the application decides about a unit's export of its own
// manufacturer parameters: whether it has anything to say, whether to offer
// it for publishing, whether it only asks questions, the key an answered
// offer is remembered by, and the file name a saved table is proposed under.
//
//   if (is_proposable(e) && !answered.contains(offer_key(e))) offer(e);
//   save_panel.propose(suggested_file_name(e));   // "acme-lighting-s-r-o.json"

#include <string>

#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"

namespace veltrix::client {

// The file describes no parameter and asks about none.
bool is_empty(const knowledge::export_::PidExport& pids);

// The file describes or asks about something and nothing stops publishing
// it; warnings do not count.
bool is_proposable(const knowledge::export_::PidExport& pids);

// The file asks about parameters and describes none.
bool is_questions_only(const knowledge::export_::PidExport& pids);

// The manufacturer id in four upper-case hexadecimal digits, ":" and the
// model line unchanged: "7FF1:Beam 7, software 1.0".
std::string offer_key(const knowledge::export_::PidExport& pids);

// The brand's name slugged (`file_slug`) and ".json"; the manufacturer id in
// four lower-case hexadecimal digits instead when the brand's name begins
// "0x" (the engine's stand-in for a brand it cannot name), slugs to nothing,
// or slugs to a Windows device name. Always a name of one character or more
// before ".json".
std::string suggested_file_name(const knowledge::export_::PidExport& pids);

// A parameter entry's list identity: "0x" and the id in four upper-case
// hexadecimal digits.
std::string id(const findings::manufacturer_pids::PidEntry& entry);

}  // namespace veltrix::client
