#pragma once
// The assistant's resources: the schema documents ("veltrix://schema/{}"),
// the help pages ("veltrix://help/{id}") and every saved capture
// ("veltrix://captures/{name}"), each entry {uri, name, title, description,
// mimeType}. BenchServer answers resources/list and resources/read with them.
//
// template_model: "{model} on firmware {firmware}" of a settings template:
// manufacturer and model joined by a space (else "%04X:%04X" of their ids),
// then the software version label (else "%08X" of its id).

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "veltrix/tasks/template/settings_template.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/mcp/captures/store.hpp"

namespace veltrix::mcp::server {

// The help page entries of `locale`, one per topic in the help's order.
nlohmann::json help_resources(const text::Locale& locale);
// The entry of one capture, opened whole or as a listing gives it (the same
// entry).
nlohmann::json resource_for(const captures::Capture& capture);
nlohmann::json resource_for(const captures::Listed& listed);
// A text resource's contents: {uri, mimeType, text}.
nlohmann::json contents(std::string_view uri, std::string_view mime_type, std::string text);

std::string template_model(const tasks::template_::SettingsTemplate& t);

}  // namespace veltrix::mcp::server
