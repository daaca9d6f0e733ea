#pragma once
// The texts and sizes of the GDTF library sheet and of a unit's GDTF match
// sheet, worked out from the records alone: a profile's firmware cell and
// its note, the RDM cell, the folder's counts, which contents the library
// shows, the lists of files left unread, the match's answer with its note,
// the file line, the not-this-model line and the columns of both tables at a
// text scale.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>
#include <vector>

#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/knowledge/gdtf/match.hpp"
#include "veltrix/ui/toolbox/column_width.hpp"

namespace veltrix::ui {

// The library's table of fixture types and the match's table of modes: 24
// points a row plus 31, up to these heights.
inline constexpr int kGdtfLibraryTableCap = 300;
inline constexpr int kGdtfModesTableCap = 260;

// "—" without an RDM block, "placeholder", the software versions as
// "0x%08X" joined by ", ", or "none listed".
QString gdtf_firmware(const knowledge::gdtf::GdtfProfile& profile);
// What the firmware cell means; empty without an RDM block.
QString gdtf_firmware_help(const knowledge::gdtf::GdtfProfile& profile);
// "0x7FF1:0x0042", or none without an RDM block.
std::optional<QString> gdtf_rdm_ids(const knowledge::gdtf::GdtfProfile& profile);

// Fixture types read and the distinct files they came from.
struct GdtfCounts {
  int types = 0;
  int files = 0;
  friend bool operator==(const GdtfCounts&, const GdtfCounts&) = default;
};
GdtfCounts gdtf_counts(const knowledge::gdtf::GdtfLibrary& library);
// "{types} fixture types in {files} files".
QString gdtf_counts_line(GdtfCounts counts);
// "{count} fixture types".
QString gdtf_types_line(int count);

// What the library sheet shows between its header and the sources line.
enum class GdtfContents {
  Progress,  // the first reading still runs
  Table,     // the fixture types, then the sections of files not read
  Empty,     // nothing readable and nothing to name: the two-line message
  NotRead,   // only the sections of files not read
};
GdtfContents gdtf_contents(bool loading, const knowledge::gdtf::GdtfLibrary& library);
// The file names joined as one and-list, as they are.
QString gdtf_name_list(const std::vector<std::string>& names);
// "{names} describe invented fixtures, so they are left out on a real line. …"
QString gdtf_samples_note(const std::vector<std::string>& names);

// The answer at the right of the match sheet's header and its note.
struct GdtfAnswer {
  QString line;
  QString note;
  friend bool operator==(const GdtfAnswer&, const GdtfAnswer&) = default;
};
// None while the match is unread, or when it names neither a mode nor candidates.
std::optional<GdtfAnswer> gdtf_answer(const std::optional<knowledge::gdtf::GdtfMatch>& match);
// "{name} — {manufacturer}{, revision}".
QString gdtf_file_line(const knowledge::gdtf::GdtfRef& file);
// "Also describes this model: {file}".
QString gdtf_also_line(const knowledge::gdtf::GdtfRef& file);
// "1 fixture type in this folder, none of them this model — …" with the
// noun agreeing with the count; empty for no fixture type.
QString gdtf_not_this_model(int count);

// File, Fixture, Manufacturer, RDM, Firmware, Modes.
std::vector<ColumnWidth> gdtf_library_columns(double scale);
// Current, Personality, Console mode, Slots, Fixture calls it.
std::vector<ColumnWidth> gdtf_mode_columns(double scale);

}  // namespace veltrix::ui
