#pragma once
// Settings templates in the captures store: the folder "templates" beside the
// unit folders holds one "{name}.json" per model and software version, named
// by template_name; a template read again from a unit of the same model and
// version replaces its older file, one of another model whose name folds the
// same goes to "{name}-2.json" and on.
//
//   auto path = save_template(store, t);         // root/templates/example-spot-v1-2.json
//   for (const SavedTemplate& s : templates(store)) show(s.name);

#include <filesystem>
#include <string>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/template/saved_template.hpp"
#include "veltrix/tasks/template/settings_template.hpp"

namespace veltrix::tasks::template_ {

// The file-name stem of a template (never empty): brand, model and software
// version (each its text, else its id in upper-case hex) slugged to ASCII
// lower-case letters and digits joined by single hyphens; when that leaves
// nothing or a name Windows keeps for a device, the ids in lower-case hex
// ("7ff1-0001-00000102").
std::string template_name(const template_::SettingsTemplate& t);

// Saves `t` as "{name}.json" in the templates folder (made when missing): over
// the file of the same manufacturer, model and software version ids, else
// under the first free name of "{name}", "{name}-2", ...; a file that does
// not read as a template is never overwritten. Written whole through an
// atomic replace; the path.
Result<std::filesystem::path, IoError> save_template(const stores::captures::Captures& store,
                                                     const template_::SettingsTemplate& t);
// The template in the file at `path` (any path), read under the document cap;
// a document that does not read is "other" with the JSON reader's message.
Result<template_::SettingsTemplate, IoError> read_template(const std::filesystem::path& path);
// The stored templates, sorted by name byte for byte; files that are not
// "*.json" or do not read are left out. Never fails.
std::vector<SavedTemplate> templates(const stores::captures::Captures& store);
// Removes a "*.json" file directly in the templates folder; any other path is
// refused untouched ("{path}: not a template in {folder}").
Status<IoError> delete_template(const stores::captures::Captures& store,
                                const std::filesystem::path& path);

}  // namespace veltrix::tasks::template_
