/*
 * Declares plain data records and, for each, a json_codec overload that hands out its JSON form.
 * They nest from the list inward: a template list holds listings that hold setting rows, and an
 * interrupted list holds runs that hold tasks. Codec is only forward declared, so including this
 * header does not pull in the JSON toolkit.
 */
#pragma once
// The records of `templates` and `interrupted`.
//
// Each record is declared once with the JSON toolkit (descriptions are the
// texts assistants read in the tool schemas).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/state/running/running_file.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::mcp::server {

// An empty uid means the call gave none, which is distinct from an empty string.
struct TemplatesParams {
  std::optional<std::string> uid;
};

struct TemplateSettingRow {
  std::string name;
  std::string reading;
};

struct TemplateListing {
  std::string path;
  std::string uri;
  std::string name;
  std::optional<std::string> manufacturer;
  std::optional<std::string> model;
  std::optional<std::string> software_version;
  std::string model_id;
  std::string software_version_id;
  std::string source;
  std::optional<std::string> source_label;
  std::uint64_t read_at_unix_ms = 0;
  std::string read_at;
  std::vector<TemplateSettingRow> settings;
  std::vector<std::string> problems;
};

struct TemplateList {
  std::vector<TemplateListing> templates;
  std::vector<std::string> notes;
};

struct InterruptedTask {
  std::uint64_t id = 0;
  // The braces value-initialize the kind, so a fresh record never carries an indeterminate one.
  state::running::TaskKind kind{};
  std::optional<rdm::Uid> uid;
  std::string port;
  bool simulated = false;
  std::optional<std::string> file;
  bool holds_output = false;
  std::uint64_t started_at_unix_ms = 0;
};

struct InterruptedRun {
  std::uint32_t pid = 0;
  std::string program;
  std::uint64_t started_at_unix_ms = 0;
  std::vector<InterruptedTask> tasks;
};

struct InterruptedList {
  std::vector<InterruptedRun> runs;
};

// The unnamed pointer serves to pick the overload by record type; a new record here needs its own
// overload beside these.
const json::Codec& json_codec(const TemplatesParams*);
const json::Codec& json_codec(const TemplateSettingRow*);
const json::Codec& json_codec(const TemplateListing*);
const json::Codec& json_codec(const TemplateList*);
const json::Codec& json_codec(const InterruptedTask*);
const json::Codec& json_codec(const InterruptedRun*);
const json::Codec& json_codec(const InterruptedList*);

}  // namespace veltrix::mcp::server
