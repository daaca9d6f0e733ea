#pragma once
// The texts and sizes of the GDTF Share sheet, worked out from the records
// alone: the catalogue's counts and age, the target's brand and model, the
// rows of the entries table (from the shortlist or from a search), each
// row's folder cell, fetch button title, modes and source texts, the height
// of an entries table and its columns at a text scale, and the Share's web
// address.

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <optional>
#include <vector>

#include "veltrix/appmodel/states/share_state.hpp"  // the Share records as the model hands them over
#include "veltrix/knowledge/share/fetch.hpp"
#include "veltrix/knowledge/share/shortlist.hpp"
#include "veltrix/ui/toolbox/column_width.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {

// The sheet's height while signed in; signed out it follows its content.
inline constexpr int kShareSignedInHeight = 620;

// 28 points a row plus 31, up to 220.
constexpr int share_entries_height(int rows) {
  const int height = 28 * (rows < 0 ? 0 : rows) + 31;
  return height < 220 ? height : 220;
}

// "fetched today", "fetched yesterday", "fetched {n} days ago".
QString share_age(std::uint64_t days);
// "{revisions} revisions of {fixtures} fixtures", grouped in the locale's style.
QString share_catalogue_counts(std::uint64_t revisions, std::uint64_t fixtures);

// The first brand name, else the manufacturer id as "0x%04X".
QString share_brand(const knowledge::share::Target& target);
// The model text, else "model 0x%04X".
QString share_model_name(const knowledge::share::Target& target);
// "For {title}", the target's model name without a title.
QString share_headline(const std::optional<std::string>& title, const knowledge::share::Target& target);
// "{brand} · {footprint} ch".
QString share_target_line(const knowledge::share::Target& target);

// One row of an entries table.
struct ShareRow {
  knowledge::share::ShareEntry entry;
  knowledge::share::Held held;
  bool recommended = false;
  std::optional<bool> footprint_agrees;  // none for a search's rows
};
std::vector<ShareRow> shortlist_rows(const knowledge::share::Shortlist& shortlist);
std::vector<ShareRow> search_rows(const std::vector<session::ShareSearchHit>& hits);

// The "In folder" cell: a symbol with a word, or the dash.
struct FolderCell {
  QString symbol;                        // empty: the dash, no symbol
  std::optional<SeverityColour> colour;  // of the symbol; none: secondary
  QString word;
  QString help;
  QString spoken;  // the accessibility label of the dash
  friend bool operator==(const FolderCell&, const FolderCell&) = default;
};
// Discarded just now (the last fetch, of this revision, kept nothing) wins
// over what the folder holds.
FolderCell share_folder_cell(const ShareRow& row, const std::optional<knowledge::share::Fetched>& fetched);
// "Fetch" when the folder holds no revision of it, else "Re-fetch".
QString share_fetch_title(const knowledge::share::Held& held);
// The modes' footprints joined by "/", "—" when none states one.
QString share_widths(const knowledge::share::ShareEntry& entry);
// Who uploaded the revision, in words.
QString share_uploader(const knowledge::share::Uploader& uploader);

// The Share's web address: `site` when it reads as an address, else the
// Share's own root over HTTPS.
QUrl share_site_url(const std::string& site);
// "Make a free one at {host}".
QString share_account_link(const QUrl& site);

// Fixture, [Manufacturer], Revision, Changed, Modes, In folder, Source, Fetch.
std::vector<ColumnWidth> share_columns(double scale, bool show_manufacturer);

}  // namespace veltrix::ui
