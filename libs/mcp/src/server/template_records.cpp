/*
 * Describes the JSON form of the answers about filed templates and interrupted runs, along with
 * the parameters for asking after templates. Each json_codec overload is picked by its pointer
 * type alone; the pointer has no name and is never read, so a null one will do. Each codec is
 * built on the first call and kept in a function static, which lets callers hold the returned
 * reference.
 */
#include "veltrix/mcp/server/template_records.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::mcp::server {

// The field name here is the key a caller sends, and the tool description for templates speaks of
// `uid` too, so the two have to change together.
const json::Codec& json_codec(const TemplatesParams*) {
  static const auto codec =
      json::Record<TemplatesParams>("TemplatesParams")
          .field("uid", &TemplatesParams::uid,
                 "Only the template that fits this fixture — same manufacturer, model\nand "
                 "firmware as its latest report on disk. By RDM UID\n(`4D50:0A1B2C3D`).")
          .defaulted();
  return codec;
}

// The reading is kept as the unit's wording, meant for people; the raw SET values are reached
// through the URI of the listing instead.
const json::Codec& json_codec(const TemplateSettingRow*) {
  static const auto codec =
      json::Record<TemplateSettingRow>("TemplateSettingRow", "One setting of a filed template.")
          .field("name", &TemplateSettingRow::name, "The PID's name, e.g. `DMX_PERSONALITY`.")
          .field("reading", &TemplateSettingRow::reading,
                 "What it should be, in the reference unit's own words.");
  return codec;
}

// Some descriptions cover two neighboring fields: the text on model_id also speaks for
// software_version_id, and the one on source for source_label. Keep such pairs side by side, or
// the second field loses its explanation. The two read_at fields carry one instant in two forms
// and must be filled from the same value.
const json::Codec& json_codec(const TemplateListing*) {
  static const auto codec =
      json::Record<TemplateListing>("TemplateListing", "One filed settings template.")
          .field("path", &TemplateListing::path, "The file, by its place in the captures folder.")
          .field("uri", &TemplateListing::uri,
                 "The same file as a resource URI; read it for the raw SET values.")
          .field("name", &TemplateListing::name,
                 "The name it is filed under — brand, model and firmware.")
          .field("manufacturer", &TemplateListing::manufacturer)
          .field("model", &TemplateListing::model)
          .field("software_version", &TemplateListing::software_version)
          .field("model_id", &TemplateListing::model_id,
                 "The model and firmware it fits, as the IDs that gate applying it.")
          .field("software_version_id", &TemplateListing::software_version_id)
          .field("source", &TemplateListing::source,
                 "The unit it was read from, and its label at the time.")
          .field("source_label", &TemplateListing::source_label)
          .field("read_at_unix_ms", &TemplateListing::read_at_unix_ms)
          .field("read_at", &TemplateListing::read_at, "The same instant as ISO 8601 UTC.")
          .field("settings", &TemplateListing::settings,
                 "Each setting in the reference unit's own words — what a unit of\nthis model "
                 "should be on.")
          .field("problems", &TemplateListing::problems,
                 "Settings the reference unit listed and would not read.");
  return codec;
}

// An empty list is a valid answer, so the reason travels in notes and not as an error.
const json::Codec& json_codec(const TemplateList*) {
  static const auto codec =
      json::Record<TemplateList>(
          "TemplateList", "`templates`' answer: what this bench says a model should be set to.")
          .field("templates", &TemplateList::templates, "By name.")
          .field("notes", &TemplateList::notes,
                 "Said when the list is empty, or when a `uid` matched none of it —\n\"no template "
                 "filed for this model\" is an answer, not a failure.");
  return codec;
}

// Each omit call follows the field it qualifies, so a new field must not be put between the two. A
// false simulated leaves no key: a real line that was lit shows holds_output as true and no
// simulated at all, and a reader has to take the missing key as false.
const json::Codec& json_codec(const InterruptedTask*) {
  static const auto codec =
      json::Record<InterruptedTask>(
          "InterruptedTask", "A task of an [`InterruptedRun`]: `running::Task`, its file named.")
          .field("id", &InterruptedTask::id)
          .field("kind", &InterruptedTask::kind)
          .field("uid", &InterruptedTask::uid)
          .omit_when_none()
          .field("port", &InterruptedTask::port, "The line, as the process named it.")
          .field("simulated", &InterruptedTask::simulated,
                 "The simulator: nothing real was lit, whatever `holds_output` says.")
          .omit_when_false()
          .field("file", &InterruptedTask::file,
                 "The task's own file: its capture name (`session_summary` takes\nit), or `~/…` "
                 "outside the roots.")
          .omit_when_none()
          .field("holds_output", &InterruptedTask::holds_output,
                 "DMX was on the line for this task when the run died.")
          .field("started_at_unix_ms", &InterruptedTask::started_at_unix_ms);
  return codec;
}

// The description promises that the hostname and program path are left out, and it holds because
// no field here carries them; adding one would break that promise.
const json::Codec& json_codec(const InterruptedRun*) {
  static const auto codec =
      json::Record<InterruptedRun>(
          "InterruptedRun",
          "One run `interrupted` lists: [`veltrix_diagnostics::Interrupted`]\nwithout what names "
          "this machine — the hostname and the running file's\npath are left out, and each task's "
          "file is a capture name, or `~/…`\nwhen it is not under a root (10-22 L4). The tool is "
          "read-only, so\nnothing here is needed to act on the run.")
          .field("pid", &InterruptedRun::pid)
          .field("program", &InterruptedRun::program, "\"app\", \"cli\", \"mcp\" — who it was.")
          .field("started_at_unix_ms", &InterruptedRun::started_at_unix_ms)
          .field("tasks", &InterruptedRun::tasks);
  return codec;
}

// A caller tells a bench with nothing left over by an empty runs, not by an error.
const json::Codec& json_codec(const InterruptedList*) {
  static const auto codec =
      json::Record<InterruptedList>("InterruptedList", "`interrupted`'s answer.")
          .field("runs", &InterruptedList::runs,
                 "One per process that died with something running, oldest first;\nempty when "
                 "every run ended cleanly.");
  return codec;
}

}  // namespace veltrix::mcp::server
